// The module factory against real module libraries loaded by path.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "document/Doc.h"
#include "modules/ModuleFactory.h"
#include "testkit/FakeModule.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "zvac/ZvException.h"

namespace quillet {

namespace {

using testkit::FakeModuleId;
using testkit::Stats;

// This is the identifier registered by the second fake library; it differs from FakeModuleId so
// the two libraries can be told apart.
constexpr ZVGUID FakeModuleBId{0x464b0002, 0x1, 0x2, 0x3};

// A factory of its own for each test; the constructors are protected.
class TestFactory : public CModuleFactory {};

// Live-object counts of the copy of the fake inside a loaded library.
Stats LibraryStats(const char* path) {
  // RTLD_NOLOAD returns a handle only if the library is already loaded and never loads it, so the
  // counts come from the copy the factory loaded.
  void* library = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(library, nullptr) << path << " is not loaded";
  // If the library is not loaded, a default Stats is returned after the failed expectation.
  if (!library) return {};
  using StatsProc = void (*)(Stats*);
  // If the counting function is not exported, stats keeps its default values.
  auto proc = reinterpret_cast<StatsProc>(dlsym(library, "FakeModuleLibraryStats"));
  Stats stats;
  if (proc) proc(&stats);
  dlclose(library);  // only drops the reference RTLD_NOLOAD added
  return stats;
}

// This uses the same no-load probe, so asking about a library never loads it.
bool IsLoaded(const char* path) {
  void* library = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (library) dlclose(library);
  return library != nullptr;
}

std::string ModuleName(IModule* module) {
  // The fake writes its name (the library's) into every log line.
  module->Empty();
  UNIPARAM log;
  module->GetParam(testkit::FakeLogParam, log);
  std::string text = log.text ? log.text : "";
  // For example, a line "FakeModuleA.x" gives "FakeModuleA"; with no '.', find returns npos and
  // the whole text is kept.
  return text.substr(0, text.find('.'));
}

// A factory with FakeModuleA loaded, the library's counts before anything
// was made, and one module made from it.
struct WithModuleA {
  WithModuleA() {
    factory.Load(FAKE_MODULE_A_PATH);
    // The counts are taken after loading but before any module is made, so tests can compare
    // against them.
    before = LibraryStats(FAKE_MODULE_A_PATH);
    module = factory.CreateModule(FakeModuleId);
  }
  TestFactory factory;
  Stats before;
  IModule* module = nullptr;
};

TEST(ModuleFactory, LoadsByPathAndCreatesAndDestroysThroughTheLibrary) {
  WithModuleA a;
  // The bindings refer to a's members, so anything done through them acts on the same factory and
  // module.
  auto& [factory, before, module] = a;
  ASSERT_NE(module, nullptr);
  ZVGUID id;
  module->GetGUID(id);
  EXPECT_EQ(id, FakeModuleId);
  EXPECT_EQ(ModuleName(module), "FakeModuleA");
  EXPECT_EQ(LibraryStats(FAKE_MODULE_A_PATH).modulesLive, before.modulesLive + 1);
  // The test program links its own copy of the fake, whose counters stay at zero only if the
  // module came from the library.
  EXPECT_EQ(testkit::GetStats().modulesLive, 0) << "not made by the test program's own copy";

  factory.DestroyModule(module);
  EXPECT_EQ(LibraryStats(FAKE_MODULE_A_PATH).modulesLive, before.modulesLive);
}

TEST(ModuleFactory, BackslashesInThePathAreFolderSeparators) {
  std::string path = FAKE_MODULE_B_PATH;
  // Every '/' becomes '\\', and loading still has to find the file.
  for (char& c : path)
    if (c == '/') c = '\\';
  TestFactory factory;
  factory.Load(path.c_str());
  IModule* module = factory.CreateModule(FakeModuleBId);
  ASSERT_NE(module, nullptr);
  factory.DestroyModule(module);
}

TEST(ModuleFactory, SecondRegistrationOfAnIdentifierIsRefused) {
  TestFactory factory;
  factory.Load(FAKE_MODULE_A_PATH);
  factory.Load(FAKE_MODULE_A_TWIN_PATH);  // same identifier, other library
  // The twin library is unloaded again, so the no-load probe finds nothing.
  EXPECT_FALSE(IsLoaded(FAKE_MODULE_A_TWIN_PATH)) << "the second library is released again";

  IModule* module = factory.CreateModule(FakeModuleId);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(ModuleName(module), "FakeModuleA") << "the first registration stays in force";
  factory.DestroyModule(module);

  // Loading the same library again changes nothing either.
  factory.Load(FAKE_MODULE_A_PATH);
  module = factory.CreateModule(FakeModuleId);
  ASSERT_NE(module, nullptr);
  factory.DestroyModule(module);
}

TEST(ModuleFactory, RegistrationsBelongToTheInstance) {
  TestFactory loader, other;
  loader.Load(FAKE_MODULE_B_PATH);
  EXPECT_EQ(other.CreateModule(FakeModuleBId), nullptr) << "nothing registered there";
  // A copy constructed from a factory that has registrations still registers nothing.
  TestFactory copy(loader);
  EXPECT_EQ(copy.CreateModule(FakeModuleBId), nullptr) << "a copy starts empty";

  IModule* module = loader.CreateModule(FakeModuleBId);
  ASSERT_NE(module, nullptr);
  const int live = LibraryStats(FAKE_MODULE_B_PATH).modulesLive;
  // This factory has no registration for the module's identifier, so it leaves the module alone
  // and the count stays the same.
  other.DestroyModule(module);  // no registration for its identifier there
  EXPECT_EQ(LibraryStats(FAKE_MODULE_B_PATH).modulesLive, live) << "the module stays alive";
  loader.DestroyModule(module);
  EXPECT_EQ(LibraryStats(FAKE_MODULE_B_PATH).modulesLive, live - 1);

  // An in-process module whose identifier has no registration survives too.
  testkit::FakeModule own(testkit::StandardConfig("own", ZVGUID{0x464b0ff0, 0, 0, 0}));
  const int ownLive = testkit::GetStats().modulesLive;
  // The factory leaves an object it has no registration for alone, so the test program's own
  // counter is unchanged.
  loader.DestroyModule(&own);
  EXPECT_EQ(testkit::GetStats().modulesLive, ownLive);
}

TEST(ModuleFactory, LoadFailuresThrowSystemExceptions) {
  const testsupport::TempDir folder("modules");
  const std::string notLibrary = folder / "not-a-library.so";
  testsupport::WriteFile(notLibrary, "plain text");
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"bare name (would search the library path)", "FakeModuleA.so"},
      {"relative path", "test-modules/FakeModuleA.so"},
      {"empty path", ""},
      {"missing file", std::string(FAKE_MODULE_A_PATH) + ".missing"},
      {"not a library", notLibrary},
      {"library without GetDLLGUID", FAKE_MODULE_NO_GUID_PATH},
  };
  // Each case gets a new factory, so a registration left by one case cannot affect the next.
  for (const auto& c : cases) {
    TestFactory factory;
    try {
      factory.Load(c.path.c_str());
      ADD_FAILURE() << c.what << ": no exception";
    } catch (const zvac::CZvSystemException& e) {
      EXPECT_STREQ(e.GetErrorName(), "SYSTEMERROR") << c.what;
      EXPECT_NE(std::string(e.GetErrorText()), "") << c.what;
    }
  }
  TestFactory factory;
  // A null path throws as well, and the factory is left with no registrations.
  EXPECT_THROW(factory.Load(nullptr), zvac::CZvSystemException);
  EXPECT_EQ(factory.CreateModule(FakeModuleId), nullptr) << "an empty factory creates nothing";
}

TEST(ModuleFactory, DocumentObjectsGoBackToTheLibraryThatMadeThem) {
  WithModuleA a;
  auto& [factory, before, module] = a;
  ASSERT_NE(module, nullptr);
  {
    // This scope ends the document's life before the counts that follow are read.
    CDoc doc;
    doc.AddEngineModule(module);
    void* track = doc.CreateArrangeObj(testkit::FakeTrackType);
    void* clip = doc.CreateArrangeObj(testkit::FakeClipType);
    void* sample = doc.CreatePropertyObj(testkit::FakeSampleType, "/samples/a.wav");
    doc.InsertArrangeObj(track, 0);
    doc.InsertArrangeObj(clip, track, 1.0, 2.0, 0.0);
    doc.SetPropertyObj(clip, testkit::FakeWaveSlot, sample);
    void* copy = doc.CopyArrangeObj(track);
    EXPECT_EQ(doc.GetObjTypeParamCnt(testkit::FakeTrackType), 2);

    const Stats during = LibraryStats(FAKE_MODULE_A_PATH);
    // Four facets: the track, the clip, and what CopyArrangeObj made from the track with its clip.
    EXPECT_EQ(during.arrangeFacetsLive, before.arrangeFacetsLive + 4);
    EXPECT_EQ(during.propertyFacetsLive, before.propertyFacetsLive + 1);

    doc.DestroyArrangeObj(copy);
    doc.EmptyAll();
    doc.RemoveEngineModule(module);
  }
  const Stats after = LibraryStats(FAKE_MODULE_A_PATH);
  EXPECT_EQ(after.arrangeFacetsLive, before.arrangeFacetsLive);
  EXPECT_EQ(after.propertyFacetsLive, before.propertyFacetsLive);
  // Both counters the library keeps of wrong destroys must stay at zero.
  EXPECT_EQ(after.foreignDestroys, 0);
  EXPECT_EQ(after.danglingDestroys, 0);
  EXPECT_EQ(testkit::GetStats().arrangeFacetsLive, 0) << "nothing made by the test program";
  // The module is destroyed only after the document has removed it and been destroyed itself.
  factory.DestroyModule(module);
  EXPECT_EQ(LibraryStats(FAKE_MODULE_A_PATH).modulesLive, before.modulesLive);
}

}  // namespace

}  // namespace quillet
