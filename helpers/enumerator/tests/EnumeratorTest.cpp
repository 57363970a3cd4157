// The filter enumerator as its callers reach it: the library registered,
// then the class made by ProgID through the component layer.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "enumerator/Iaufzahlen.h"

namespace zvenumerator {
namespace {

namespace pc = platform::component;

class EnumeratorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("KORVAN_AUDIO", "null", 1);  // no device probing
    // RTLD_NOW resolves every symbol at load. The handle is shared by all tests, and each test
    // checks it with dlerror.
    library = dlopen(ZV_ENUMERATOR_PATH, RTLD_NOW | RTLD_LOCAL);
  }
  template <class Fn>
  Fn* Routine(const char* name) {
    // Null when the library exports no routine of that name.
    return reinterpret_cast<Fn*>(dlsym(library, name));
  }
  // Goes through the component layer by the version-independent ProgID, so DllRegisterServer must
  // have run. Null, with a failed expectation, otherwise.
  Iaufzahlen* Make() {
    void* out = nullptr;
    EXPECT_EQ(pc::CreateInProcess(kPlainProgId, kInterfaceId, &out), pc::kOk);
    return static_cast<Iaufzahlen*>(out);
  }
  std::string Name(Iaufzahlen& e, int32_t index, pc::HResult expect = pc::kOk) {
    char16_t* text = nullptr;
    EXPECT_EQ(e.GetFilter(index, &text), expect) << index;
    // "(none)" marks a call that left the pointer null, as GetFilter does on every failure.
    const std::string name = text != nullptr ? pc::WideToUtf8(text) : "(none)";
    pc::FreeWideText(text);
    return name;
  }
  static inline void* library = nullptr;
};

TEST_F(EnumeratorTest, MadeByProgIdAfterRegistrationOnly) {
  ASSERT_NE(library, nullptr) << dlerror();
  void* out = nullptr;
  // Cleared first so a registration from another test cannot make creation succeed.
  pc::ClassRegistry::Instance().Clear();
  EXPECT_EQ(pc::CreateInProcess(kProgId, kInterfaceId, &out), pc::kClassNotAvailable);
  ASSERT_EQ(Routine<pc::HResult()>("DllRegisterServer")(), pc::kOk);
  const pc::ClassEntry* entry = pc::ClassRegistry::Instance().FindByProgId(kProgId);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->values.at("ThreadingModel"), "Apartment");
  // InprocServer32 holds an absolute path.
  EXPECT_EQ(entry->values.at("InprocServer32").front(), '/');
  EXPECT_TRUE(pc::ClassRegistry::Instance().HasTypeLibrary(kLibraryId));

  auto* canUnload = Routine<pc::HResult()>("DllCanUnloadNow");
  ASSERT_EQ(pc::CreateInProcess(kProgId, kInterfaceId, &out), pc::kOk);
  // A live object keeps the library busy, and releasing it makes the library idle again.
  EXPECT_EQ(canUnload(), pc::kFalse);
  static_cast<Iaufzahlen*>(out)->Release();
  EXPECT_EQ(canUnload(), pc::kOk);
  // An unknown interface makes CreateInstance's query fail, and the new object is freed.
  EXPECT_EQ(pc::CreateInProcess(kProgId, "{00000000-0000-0000-0000-0000000000AA}", &out),
            pc::kNoInterface);

  // Other classes have no factory here.
  auto* getClass = Routine<pc::HResult(const char*, const char*, void**)>("DllGetClassObject");
  EXPECT_EQ(getClass("{B2CD91BD-506B-4647-BEDB-B022FB777A0F}", pc::kIidClassFactory, &out),
            pc::kClassNotAvailable);
  EXPECT_EQ(out, nullptr);
  // The factory obtained here is released so the module count returns to idle.
  EXPECT_EQ(getClass(kClassId, pc::kIidClassFactory, &out), pc::kOk);
  static_cast<pc::IClassFactory*>(out)->Release();

  ASSERT_EQ(Routine<pc::HResult()>("DllUnregisterServer")(), pc::kOk);
  EXPECT_EQ(pc::CreateInProcess(kProgId, kInterfaceId, &out), pc::kClassNotAvailable);
  EXPECT_FALSE(pc::ClassRegistry::Instance().HasTypeLibrary(kLibraryId));
}

TEST_F(EnumeratorTest, CategoriesAndTheirLists) {
  ASSERT_NE(library, nullptr) << dlerror();
  ASSERT_EQ(Routine<pc::HResult()>("DllRegisterServer")(), pc::kOk);
  Iaufzahlen* e = Make();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Initialize(), pc::kOk);

  // -5 shows whether a call wrote the count.
  int32_t count = -5;
  // Video encoders, the ones the export knows among them.
  ASSERT_EQ(e->EnumerateFilters(1, &count), pc::kOk);
  ASSERT_GT(count, 0);
  bool mjpeg = false;
  for (int32_t i = 0; i < count; ++i) mjpeg = mjpeg || Name(*e, i) == "mjpeg";
  EXPECT_TRUE(mjpeg);
  // One past the end and below zero are both rejected.
  EXPECT_EQ(Name(*e, count, pc::kInvalidArg), "(none)");
  EXPECT_EQ(Name(*e, -1, pc::kInvalidArg), "(none)");
  // Again: the list holds the second enumeration only.
  int32_t again = 0;
  ASSERT_EQ(e->EnumerateFilters(1, &again), pc::kOk);
  EXPECT_EQ(again, count);

  // entries: 0 means an empty list, 1 means the single empty placeholder, -1 means real names.
  const struct {
    int32_t category;
    pc::HResult result;
    bool counted;     // the count is set
    int32_t entries;  // -1: some
  } cases[] = {
      {9, pc::kFalse, false, 0},  {-1, pc::kFalse, false, 0}, {0, pc::kFalse, false, 1},
      {8, pc::kFalse, false, 1},  {4, pc::kFalse, false, 1},  {6, pc::kFalse, false, 1},
      {5, pc::kOk, true, -1},     {2, pc::kOk, true, -1},     {3, pc::kOk, true, -1},
      {7, pc::kFalse, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    count = -5;
    EXPECT_EQ(e->EnumerateFilters(c.category, &count), c.result);
    if (!c.counted) {
      EXPECT_EQ(count, -5);
    }
    if (c.entries == 0) {
      EXPECT_EQ(Name(*e, 0, pc::kInvalidArg), "(none)");
    }
    if (c.entries == 1) {
      EXPECT_EQ(Name(*e, 0), "");  // a category without filters: one empty name
      EXPECT_EQ(Name(*e, 1, pc::kInvalidArg), "(none)");
    }
    if (c.entries == -1) {
      EXPECT_NE(Name(*e, 0), "");
    }
  }
  // The audio filters are there to read after category 7.
  bool volume = false;
  // Category 7 gives no count, so names are read until GetFilter fails, with 1000 bounding the
  // loop.
  for (int32_t i = 0; i < 1000 && !volume; ++i) {
    char16_t* text = nullptr;
    if (e->GetFilter(i, &text) != pc::kOk) break;
    volume = pc::WideToUtf8(text) == "volume";
    pc::FreeWideText(text);
  }
  EXPECT_TRUE(volume);
  EXPECT_EQ(e->Unload(), pc::kOk);
  e->Release();
}

TEST(WideTexts, CarryTheirLengthAndConvertBothWays) {
  // Empty, plain and multi-byte UTF-8 texts must each round-trip exactly.
  const std::string texts[] = {"", "plain", "H\xC3\xA4ndel \xE2\x82\xAC \xF0\x9F\x8E\xB5"};
  for (const std::string& t : texts) {
    char16_t* wide = pc::AllocWideText(pc::Utf8ToWide(t));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(pc::WideToUtf8(std::u16string_view(wide, pc::WideTextLength(wide))), t);
    // The stored length ends at a zero terminator.
    EXPECT_EQ(wide[pc::WideTextLength(wide)], 0);
    pc::FreeWideText(wide);
  }
  EXPECT_EQ(pc::Utf8ToWide("\xF0\x9F\x8E\xB5").size(), 2u);  // a surrogate pair
}

}  // namespace
}  // namespace zvenumerator
