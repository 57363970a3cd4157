// Sample paths: folders by block type, stored names joined to them and kept
// inside them, names in another case found on disk.
#include <gtest/gtest.h>

#include "arrangement/SamplePaths.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace {

using vandrel::FolderForBlockType;

// Clears the block-type folders when the scope ends, so a failed ASSERT still leaves later tests
// without a folder.
struct FolderReset {
  ~FolderReset() { vandrel::ClearBlockTypeFolders(); }
};

// Backslashes become forward slashes and exactly one trailing slash is kept. An empty folder means
// no folder, so BlockTypeFolder answers null.
TEST(SamplePaths, FoldersEndInOneSlash) {
  FolderReset reset;
  const struct {
    const char* given;
    const char* stored;  // null: no folder
  } cases[] = {{"/lib/Samples", "/lib/Samples/"},
               {"/lib/Samples/", "/lib/Samples/"},
               {"C:\\Korvan\\Samples\\", "C:/Korvan/Samples/"},
               {"C:\\Korvan\\Samples", "C:/Korvan/Samples/"},
               {"", nullptr}};
  for (const auto& c : cases) {
    vandrel::SetBlockTypeFolder(3, c.given);
    const std::string* stored = vandrel::BlockTypeFolder(3);
    if (!c.stored) {
      EXPECT_EQ(stored, nullptr) << c.given;
    } else {
      ASSERT_NE(stored, nullptr) << c.given;
      EXPECT_EQ(*stored, c.stored);
    }
  }
}

TEST(SamplePaths, StoredNamesStayInTheirFolder) {
  FolderReset reset;
  // A real file under Drums/ lets the lookup find kick.WAV for a name in another case. Block type
  // 1 gets the temp folder; block type 2 has none here.
  testsupport::TempDir dir("sample-paths");
  testsupport::WriteFile(dir / "Drums/kick.WAV", "RIFF");
  vandrel::SetBlockTypeFolder(1, dir.Path());
  const std::string folder = dir.Folder();
  const struct {
    int32_t blockType;
    const char* file;
    std::optional<std::string> full;
  } cases[] = {
      {1, "snare.wav", folder + "snare.wav"},
      {1, "Loops\\a.wav", folder + "Loops/a.wav"},
      {1, "DRUMS\\KICK.wav", folder + "Drums/kick.WAV"},  // the case found on disk
      {1, "..\\..\\etc\\passwd", std::nullopt},
      {1, "Drums/../../x.wav", std::nullopt},
      {1, "/etc/passwd", std::nullopt},
      {1, "C:\\Samples\\Kick.wav", std::nullopt},
      {2, "C:\\Samples\\Kick.wav", std::string("C:\\Samples\\Kick.wav")},  // kept as a name
      {2, "Samples\\Kick.wav", std::string("Samples/Kick.wav")},
      {2, "/lib/../x.wav", std::string("/lib/../x.wav")},  // the program's own path
  };
  // Under a folder, relative names are joined with forward slashes, and anything absolute or
  // climbing out answers nullopt. Without a folder, relative names only get forward slashes, and
  // absolute names come back unchanged.
  for (const auto& c : cases) EXPECT_EQ(FolderForBlockType(c.blockType, c.file), c.full) << c.file;
}

// Case folding reaches beyond ASCII: the two-byte UTF-8 letters equal their other-case forms. An
// empty name equals only another empty name.
TEST(SamplePaths, NamesEqualWithoutRegardToCase) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {{"Kick", "KICK", true},
               {"Kick", "Kick2", false},
               {"Caf\xc3\xa9", "CAF\xc3\x89", true},  // é, É
               {"\xc5\xa0um", "\xc5\xa1UM", true},    // Š, š
               {"", "", true},
               {"a", "", false}};
  for (const auto& c : cases) EXPECT_EQ(vandrel::EqualNoCase(c.a, c.b), c.equal) << c.a;
}

}  // namespace
