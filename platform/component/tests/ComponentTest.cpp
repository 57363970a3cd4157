/*
 * Tests the component layer: Variant conversions, name lookup and calls through IDispatch, event
 * connections, the class registry and the buffer table. ClassRegistry and BufferTable are
 * process-wide instances. The registry test clears the registry at its start and end, and the
 * buffer test unregisters its handle, so no state leaks between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component/Component.h"

namespace platform::component {
namespace {

TEST(Variant, ConvertsAsLateBindingDoes) {
  struct Case {
    Variant value;
    bool i4ok;
    int32_t i4;
    std::string text;
  };
  // The expected results show that 2.5 and 3.5 round to the even neighbours 2 and 4, and that true
  // converts to -1. They also show that 1e12, beyond int32, and an empty or non-numeric text fail,
  // while an empty Variant gives 0 and empty text.
  const std::vector<Case> cases = {
      {Variant::I2(-7), true, -7, "-7"},
      {Variant::I4(123456), true, 123456, "123456"},
      {Variant::R4(2.5f), true, 2, "2.5"},  // banker's rounding
      {Variant::R8(3.5), true, 4, "3.5"},
      {Variant::Bool(true), true, -1, "-1"},
      {Variant::Text("42"), true, 42, "42"},
      {Variant::Text("4x"), false, 0, "4x"},
      {Variant::Text(""), false, 0, ""},
      {Variant::R8(1e12), false, 0, "1000000000000"},
      {Variant(), true, 0, ""},
  };
  for (const Case& c : cases) {
    int32_t v = 0;
    // The converted value is checked only when conversion succeeds, while the text is checked for
    // every case. The streamed text labels a failing case.
    EXPECT_EQ(c.value.ToI4(v), c.i4ok) << c.text;
    if (c.i4ok) {
      EXPECT_EQ(v, c.i4) << c.text;
    }
    EXPECT_EQ(c.value.AsText(), c.text);
  }
  int32_t target = 5;
  // I4Ref keeps the address of target and AsI4 reads through it, while a by-value I4 has no
  // reference.
  EXPECT_EQ(Variant::I4Ref(&target).Ref(), &target);
  EXPECT_EQ(Variant::I4Ref(&target).AsI4(), 5);
  EXPECT_EQ(Variant::I4(1).Ref(), nullptr);
}

// Echo records each id that Invoke receives and returns its first argument as the result, so the
// tests can see which calls reached it.
class Echo : public IDispatch {
 public:
  const std::vector<MethodInfo>& Methods() const override { return methods; }
  HResult Invoke(int32_t id, std::vector<Variant>& arguments, Variant* result) override {
    calls.push_back(id);
    if (result && !arguments.empty()) *result = arguments[0];
    return kOk;
  }
  std::vector<MethodInfo> methods = {{1, "First", {VarType::I4}, VarType::I4},
                                     {-552, "AboutBox", {}, VarType::Empty}};
  std::vector<int32_t> calls;
};

TEST(Dispatch, FindsNamesWithoutCaseAndCallsById) {
  Echo echo;
  int32_t id = 0;
  // Name lookup ignores case.
  EXPECT_EQ(echo.GetIdOfName("aboutbox", id), kOk);
  EXPECT_EQ(id, -552);
  EXPECT_EQ(echo.GetIdOfName("Second", id), kUnknownName);
  Variant result;
  EXPECT_EQ(echo.Call("FIRST", {Variant::I4(9)}, &result), kOk);
  EXPECT_EQ(result, Variant::I4(9));
  // An unknown name never reaches Invoke, so calls holds only the id of the one successful call.
  EXPECT_EQ(echo.Call("none", {}), kUnknownName);
  EXPECT_EQ(echo.calls, (std::vector<int32_t>{1}));
  // No method has id 2.
  EXPECT_EQ(echo.FindMethod(2), nullptr);
}

TEST(Events, ReachEveryConnectedHandlerUntilDisconnected) {
  EventSource source;
  std::vector<std::string> seen;
  const int32_t a = source.Connect([&](int32_t id, const std::vector<Variant>& args) {
    seen.push_back("a" + std::to_string(id) + args.at(0).AsText());
  });
  int32_t b = 0;
  // The handler captures b by reference, so it reads the id assigned after Connect returns.
  b = source.Connect([&](int32_t id, const std::vector<Variant>&) {
    seen.push_back("b" + std::to_string(id));
    source.Disconnect(b);  // a handler may leave while being called
  });
  EXPECT_NE(a, 0);
  // Both handlers run on this first raise, and b disconnects itself. Once a is disconnected too,
  // the second raise reaches no one, so seen holds only "a1x" and "b1".
  source.Raise(1, {Variant::Text("x")});
  source.Disconnect(a);
  source.Raise(2, {Variant::Text("y")});
  EXPECT_EQ(seen, (std::vector<std::string>{"a1x", "b1"}));
}

TEST(ClassRegistry, CreatesByClassIdOrProgIdAndRefusesOnRequest) {
  ClassRegistry& registry = ClassRegistry::Instance();
  registry.Clear();
  // Lookups by class id and by ProgID both ignore case, as the lower-case calls below show.
  ClassEntry entry{"{AAAA}", "Lib.Echo.1", "Echo", {}, [] { return std::make_unique<Echo>(); }};
  ASSERT_EQ(registry.Register(entry), kOk);
  EXPECT_NE(registry.Create("{aaaa}"), nullptr);
  EXPECT_NE(registry.Create("lib.echo.1"), nullptr);
  EXPECT_EQ(registry.Create("Lib.Other.1"), nullptr);
  // While classes are refused, both Register and Unregister fail with kFail, and the entry stays
  // registered.
  registry.SetRefuseClasses(true);
  EXPECT_EQ(registry.Register(entry), kFail);
  EXPECT_EQ(registry.Unregister("{AAAA}"), kFail);
  registry.SetRefuseClasses(false);
  EXPECT_EQ(registry.Unregister("{AAAA}"), kOk);
  EXPECT_EQ(registry.Create("Lib.Echo.1"), nullptr);

  EXPECT_EQ(registry.RegisterTypeLibrary("{LIB}", "1.0"), kOk);
  EXPECT_TRUE(registry.HasTypeLibrary("{LIB}"));
  registry.SetRefuseTypeLibraries(true);
  EXPECT_EQ(registry.UnregisterTypeLibrary("{LIB}", "1.0"), kFail);
  // Clear also removes type libraries, even while their removal is being refused.
  registry.Clear();
  EXPECT_FALSE(registry.HasTypeLibrary("{LIB}"));
}

TEST(BufferTable, GivesABufferOnlyForWhatFits) {
  BufferTable& table = BufferTable::Instance();
  char buffer[16];
  const int32_t handle = table.Register(buffer, sizeof buffer);
  ASSERT_NE(handle, 0);
  // The buffer is given back only for a size from 0 up to the registered 16 bytes. A wrong handle,
  // a null buffer or an unregistered handle gives nothing.
  EXPECT_EQ(table.Lookup(handle, 16), buffer);
  EXPECT_EQ(table.Lookup(handle, 17), nullptr);
  EXPECT_EQ(table.Lookup(handle, -1), nullptr);
  EXPECT_EQ(table.Lookup(handle + 1, 0), nullptr);
  EXPECT_EQ(table.Register(nullptr, 4), 0);
  table.Unregister(handle);
  EXPECT_EQ(table.Lookup(handle, 0), nullptr);
}

}  // namespace
}  // namespace platform::component
