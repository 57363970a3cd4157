// The all-effects bank's file: 777 texts round-trip in storage order, a
// short or damaged file fills what it holds, a longer one is read to its
// 777th text, and a save goes beside and is renamed over.
#include "screens/mixer/FxPresetBank.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace korvan::fxbank::test {
namespace {

Bank Numbered() {
  Bank bank;
  for (int i = 0; i < kTexts; ++i) bank[size_t(i)] = i % 5 == 0 ? "" : "t" + std::to_string(i);
  return bank;
}

std::string Count(uint32_t n) {
  return std::string{char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF),
                     char((n >> 24) & 0xFF)};
}

TEST(FxPresetBank, TextsRoundTripInStorageOrder) {
  EXPECT_EQ(At(3, 2), 45u);  // preset 3, field 2
  const Bank bank = Numbered();
  const std::string bytes = Encode(bank);
  EXPECT_EQ(bytes.substr(0, 4), Count(0));  // text 0 is empty
  EXPECT_EQ(bytes.substr(4, 6), Count(2) + "t1");
  Bank back;
  EXPECT_EQ(Decode(bytes, back), kTexts);
  EXPECT_EQ(back, bank);
  // Bytes after the 777th text are not read.
  Bank longer;
  EXPECT_EQ(Decode(bytes + Count(3) + "xyz", longer), kTexts);
  EXPECT_EQ(longer, bank);
}

TEST(FxPresetBank, AShortOrDamagedFileFillsWhatItHolds) {
  struct Case {
    const char* what;
    std::string bytes;
    int read;
  } cases[] = {
      {"two texts", Count(1) + "a" + Count(2) + "bc", 2},
      {"a count past the end", Count(1) + "a" + Count(9) + "bc", 1},
      {"a count over 64 KiB", Count(1) + "a" + Count(70000) + std::string(70000, 'x'), 1},
      {"a broken count", Count(1) + "a" + "\x01\x00", 1},
      {"nothing", "", 0},
  };
  for (const Case& c : cases) {
    Bank bank;
    EXPECT_EQ(Decode(c.bytes, bank), c.read) << c.what;
    if (c.read >= 1) {
      EXPECT_EQ(bank[0], "a") << c.what;
    }
    EXPECT_EQ(bank[2], "") << c.what;
  }
}

TEST(FxPresetBank, SavesBesideAndRenamesOverAndLoadsFromTheFile) {
  testsupport::TempDir dir("fxbank");
  const std::string path = dir / "AllFXPresets.bin";
  Bank bank = Numbered();
  ASSERT_TRUE(Save(path, bank));
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  Bank back;
  back[7] = "stale";
  ASSERT_TRUE(Load(path, back));
  EXPECT_EQ(back, bank);
  // A file of one text and a damaged count: that text, the rest empty.
  testsupport::WriteFile(path, Count(2) + "ok" + Count(99999999));
  ASSERT_TRUE(Load(path, back));
  EXPECT_EQ(back[0], "ok");
  EXPECT_EQ(back[1], "");
  // No file: the bank stays.
  EXPECT_FALSE(Load(dir / "missing.bin", back));
  EXPECT_EQ(back[0], "ok");
  // A folder that cannot be written: the old file stays as it was.
  EXPECT_FALSE(Save(dir / "no/such/AllFXPresets.bin", bank));
  EXPECT_EQ(testsupport::ReadFile(path), Count(2) + "ok" + Count(99999999));
}

}  // namespace
}  // namespace korvan::fxbank::test
