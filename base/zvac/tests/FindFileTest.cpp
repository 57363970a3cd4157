/*
 * Tests ZvMatchPattern and the folder search of ZvFindFile. FindFileFolder builds a folder with
 * names in both letter cases, a dot file, a read-only file and a subfolder. FindAll calls
 * FindFirst and then FindNext until one returns 0, and records each entry's directory, dots and
 * attribute values. The results are kept in a std::map, so Names lists them in byte order: dots
 * first, then upper case before lower case.
 */
#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "zvac/files/ZvFile.h"
#include "zvac/files/ZvFindFile.h"
#include "zvac/files/ZvPath.h"
#include "zvac/tests/ZvTestSupport.h"

namespace zvac {

namespace {

using FindFileTest = ZvHooksTest;

// Matching ignores letter case and must cover the whole name: '*' matches any run including none,
// and '?' exactly one character.
TEST(ZvMatchPattern, WildcardsAndCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", "anything", true},   {"*", "", true},
      {"?", "", false},          {"?", "a", true},
      {"a?c", "abc", true},      {"a?c", "ac", false},
      {"*.txt", "a.TXT", true},  {"*.txt", "a.txt.bak", false},
      {"a*b?c", "aXXbYc", true}, {"*a*a", "banana", true},
      {"*a*a", "banan", false},  {"A*", "b", false},
      {"name", "NAME", true},    {"na", "name", false},
  };
  for (auto c : cases)
    EXPECT_EQ(ZvMatchPattern(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

class FindFileFolder : public FindFileTest {
 protected:
  void SetUp() override {
    FindFileTest::SetUp();
    for (const char* name : {"a.txt", "B.TXT", "c.wav", "ro.txt", ".hidden", "long name.txt"})
      WriteFile(dir / name, "x");
    chmod((dir / "ro.txt").c_str(), 0444);
    mkdir((dir / "Sub").c_str(), 0755);
  }

  // Every entry found for pattern, with its flags.
  struct Entry {
    int dir, dots, attributes;
  };
  std::map<std::string, Entry> FindAll(const std::string& pattern) {
    std::map<std::string, Entry> found;
    ZvFindFile find;
    // While the search runs, GetDirectory must equal the folder part of the pattern.
    for (int more = find.FindFirst(pattern.c_str()); more; more = find.FindNext()) {
      EXPECT_STREQ(find.GetDirectory(), GetPathDirectory(pattern.c_str()).GetText());
      found[find.GetName()] = {find.IsDirectory(), find.IsDots(), find.GetAttributes()};
    }
    // Once FindNext has returned 0, the name is empty again.
    EXPECT_STREQ(find.GetName(), "");  // the search closed itself
    return found;
  }

  static std::vector<std::string> Names(const std::map<std::string, Entry>& m) {
    std::vector<std::string> names;
    for (auto& [name, e] : m) names.push_back(name);
    return names;
  }

  TempDir dir;
};

// "*.*" returns the same entries as "*", including "Sub", "." and "..", which have no extension.
// Each pattern is tried after both '/' and '\\'.
TEST_F(FindFileFolder, PatternsOverBothSeparators) {
  using Names_ = std::vector<std::string>;
  const Names_ all = {".",     "..",    ".hidden",       "B.TXT", "Sub",
                      "a.txt", "c.wav", "long name.txt", "ro.txt"};
  struct Case {
    const char* pattern;
    Names_ names;
  } cases[] = {
      {"*.txt", {"B.TXT", "a.txt", "long name.txt", "ro.txt"}},
      {"?.txt", {"B.TXT", "a.txt"}},
      {"*", all},
      {"*.*", all},
      {"C.WAV", {"c.wav"}},
      {"sub", {"Sub"}},
      {"nothing*", {}},
  };
  for (const Case& c : cases) {
    for (char sep : {'/', '\\'}) {
      std::string pattern = dir.Path() + sep + c.pattern;
      EXPECT_EQ(Names(FindAll(pattern)), c.names) << pattern;
    }
  }
}

// "." and ".." count as both directory and dots with no attributes. A leading dot gives
// attrHidden, and the 0444 mode set in SetUp gives attrReadOnly.
TEST_F(FindFileFolder, EntryFlags) {
  auto found = FindAll(dir / "*");
  struct Case {
    const char* name;
    int dir, dots, attributes;
  } cases[] = {
      {".", 1, 1, 0},
      {"..", 1, 1, 0},
      {"Sub", 1, 0, 0},
      {"a.txt", 0, 0, 0},
      {".hidden", 0, 0, ZvFile::attrHidden},
      {"ro.txt", 0, 0, ZvFile::attrReadOnly},
  };
  for (auto c : cases) {
    ASSERT_TRUE(found.count(c.name)) << c.name;
    const Entry& e = found[c.name];
    EXPECT_EQ(e.dir, c.dir) << c.name;
    EXPECT_EQ(e.dots, c.dots) << c.name;
    EXPECT_EQ(e.attributes, c.attributes) << c.name;
  }
}

// A pattern without wildcards finds that one entry, folder or file. A missing folder, a file used
// as a folder or a null pattern give 0 without a report; only FindNext with no open search fails a
// check.
TEST_F(FindFileFolder, FolderExistenceAndFailures) {
  ZvFindFile find;
  ASSERT_EQ(find.FindFirst(dir.Path().c_str()), 1);  // the folder's own entry
  EXPECT_EQ(find.IsDirectory(), 1);
  EXPECT_EQ(find.FindFirst((dir / "a.txt").c_str()), 1);
  EXPECT_EQ(find.IsDirectory(), 0);
  EXPECT_EQ(find.FindFirst((dir / "missing/*").c_str()), 0);
  EXPECT_EQ(find.FindFirst((dir / "a.txt/*").c_str()), 0);
  EXPECT_EQ(find.FindFirst(nullptr), 0);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(find.FindNext(), 0);  // no search open: a failed check
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(FirstLine(reports[0].text), "mp_pHandle != INVALID_HANDLE_VALUE is not valid.");
}

// Close also clears the current entry's name, directory and directory flag.
TEST_F(FindFileFolder, CloseClearsTheEntry) {
  ZvFindFile find;
  ASSERT_EQ(find.FindFirst((dir / "Sub").c_str()), 1);
  find.Close();
  EXPECT_STREQ(find.GetName(), "");
  EXPECT_STREQ(find.GetDirectory(), "");
  EXPECT_EQ(find.IsDirectory(), 0);
}

}  // namespace

}  // namespace zvac
