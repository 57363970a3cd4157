/*
 * Tests the path helpers through tables of expected results. The tables cover splitting a path
 * into directory, file name, title and extension, with each row run once with backslashes and once
 * with slashes, plus a null input. They also cover cleaning a file name, deciding whether a
 * relative name stays inside its folder, the working directory compared with getcwd, and
 * ZvNativePath, which matches existing folder and file names regardless of case inside a temporary
 * folder.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "zvac/files/ZvPath.h"
#include "zvac/tests/ZvTestSupport.h"

namespace zvac {

namespace {

// Rows are written with backslashes and rewritten for each separator. The GetExtension row
// "c:\x.y\name" expects "y\name", so the extension is everything after the last dot even across a
// separator, while GetFileTitle of "c:\a.d\b" expects "b".
TEST(PathFunctions, TableOverBothSeparators) {
  using Fn = ZvString (*)(const char*);
  struct Case {
    const char* fn;
    Fn f;
    const char* in;
    const char* out;
  } cases[] = {
      {"GetPathDirectory", GetPathDirectory, "abc", ""},
      {"GetPathDirectory", GetPathDirectory, "\\abc", ""},
      {"GetPathDirectory", GetPathDirectory, "c:\\a\\b.txt", "c:\\a"},
      {"GetPathDirectory", GetPathDirectory, "a\\b\\", "a\\b"},
      {"GetFileName", GetFileName, "c:\\a\\", ""},
      {"GetFileName", GetFileName, "b.txt", "b.txt"},
      {"GetFileName", GetFileName, "c:\\a\\b.txt", "b.txt"},
      {"GetFileTitle", GetFileTitle, "c:\\a\\b.c.txt", "b.c"},
      {"GetFileTitle", GetFileTitle, "c:\\a\\b.", "b."},
      {"GetFileTitle", GetFileTitle, "c:\\a.d\\b", "b"},
      {"GetExtension", GetExtension, "c:\\x.y\\name", "y\\name"},
      {"GetExtension", GetExtension, "c:\\a\\b.c.wav", "wav"},
      {"GetExtension", GetExtension, "c:\\a\\b.", ""},
      {"GetExtension", GetExtension, "abc", ""},
  };
  for (const Case& c : cases) {
    for (char sep : {'\\', '/'}) {
      std::string in = c.in, out = c.out;
      std::replace(in.begin(), in.end(), '\\', sep);
      std::replace(out.begin(), out.end(), '\\', sep);
      // Streaming the function name and the rewritten input identifies which row and which
      // separator failed.
      EXPECT_STREQ(c.f(in.c_str()).GetText(), out.c_str()) << c.fn << "(" << in << ")";
    }
    // Every function is expected to answer the empty string for a null path.
    EXPECT_STREQ(c.f(nullptr).GetText(), "") << c.fn;
  }
}

TEST(PathFunctions, MakeValidFileName) {
  // The literal is split after \x1f because a hex escape would otherwise take the following c into
  // its value.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a:b?c", "abc"},
      {"a\tb\x1f"
       "c",
       "abc"},
      {"x\\/:*?\"<>|y", "xy"},
      {"caf\xe9 \x80\xff.wav", "caf\xe9 \x80\xff.wav"},
  };
  for (auto c : cases) EXPECT_STREQ(MakeValidFileName(c.in).GetText(), c.out) << c.in;
  EXPECT_STREQ(MakeValidFileName(nullptr).GetText(), "");
}

TEST(PathFunctions, StaysInFolderRefusesWhatReachesOutside) {
  struct Case {
    const char* name;
    bool inside;
  } cases[] = {
      {"a.bmp", true},        {"sub/a.bmp", true},    {"sub\\a.bmp", true},
      {"a..b/c..", true},     {"./a.bmp", true},      {"", false},
      {"/etc/passwd", false}, {"\\a.bmp", false},     {"c:\\a.bmp", false},
      {"c:a.bmp", false},     {"a:b.bmp", false},     {"..", false},
      {"../a.bmp", false},    {"sub/../../a", false}, {"sub\\..\\a", false},
      {"sub/..", false},
  };
  // The table refuses empty names, leading separators, any colon and any ".." component, even one
  // that stays inside as in "sub\..\a". Dots inside a name, as in "a..b/c..", are accepted.
  for (const Case& c : cases) EXPECT_EQ(StaysInFolder(c.name), c.inside) << c.name;
}

TEST(PathFunctions, WorkingDirectory) {
  char cwd[4096];
  // ASSERT stops the test if getcwd fails, for example on a path longer than the 4096-byte buffer.
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_STREQ(GetWorkingDirectory().GetText(), cwd);
}

TEST(PathFunctions, NativePathFindsPartsIgnoringCase) {
  TempDir dir;
  mkdir((dir / "Sub").c_str(), 0755);
  WriteFile(dir / "Sub/File.TXT", "x");
  struct Case {
    std::string in, out;
  } cases[] = {
      {dir.Path() + "\\sub\\file.txt", dir / "Sub/File.TXT"},
      {dir.Path() + "/SUB/new.txt", dir / "Sub/new.txt"},
      {dir.Path() + "/Sub/File.TXT", dir / "Sub/File.TXT"},
      {dir.Path() + "/none/file.txt", dir / "none/file.txt"},
      {"rel\\a.b", "rel/a.b"},
  };
  // Existing parts take their on-disk case. A missing part such as "new.txt" or "none" keeps the
  // case given, and a relative path only has its backslashes turned into slashes.
  for (const Case& c : cases) EXPECT_STREQ(ZvNativePath(c.in.c_str()).GetText(), c.out.c_str());
}

}  // namespace

}  // namespace zvac
