#include "foundation/toolbox/RQToolBox2.h"

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "zvac/ZvClock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>

namespace korvan {
namespace {

using testsupport::TempDir;
using testsupport::WriteFile;

// A trailing separator on the first part and a leading one on the second are each dropped once, so
// a doubled backslash leaves //; an empty first part still gives a leading /.
TEST(RQToolBox2, AddPathsPutsExactlyOneSeparator) {
  const RQToolBox2 tb;
  struct Case {
    const char* a;
    const char* b;
    const char* out;
  } cases[] = {
      {"C:\\a", "b", "C:/a/b"},
      {"C:\\a\\", "\\b", "C:/a/b"},
      {"", "b", "/b"},
      {"C:\\a\\", "\\\\b", "C:/a//b"},
      {"/opt/k", "db\\xml", "/opt/k/db/xml"},
      {"/opt/k/", "/x", "/opt/k/x"},
      {"/opt/k", "", "/opt/k/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tb.AddPaths(c.a, c.b), c.out) << c.a << " + " << c.b;
  }
}

// Each result ends in /; a relative path that folds to nothing becomes ./, and an empty one
// becomes /.
TEST(RQToolBox2, NormalizePathFoldsParentSteps) {
  const RQToolBox2 tb;
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"db\\xml", "db/xml/"},
      {"C:\\a\\b\\..\\c\\", "C:/a/c/"},
      {"C:\\a\\b\\..\\..\\c", "C:/c/"},
      {"/p/Prog/Main/../../RECSAV", "/p/RECSAV/"},
      {"/p/Prog/Main/..\\..\\RECSAV", "/p/RECSAV/"},  // both separators
      {"a\\..\\b", "b/"},
      {"..\\x", "../x/"},             // a relative path keeps a leading parent step
      {"/a/../../x", "/x/"},          // nothing above the root
      {"/a/..foo/b", "/a/..foo/b/"},  // a name that begins with ".." is a name
      {"/a//b/./c", "/a/b/c/"},
      {"", "/"},
      {"a/..", "./"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tb.NormalizePath(c.in), c.out) << c.in;
  }
}

// A leading &H (also &h) or 0x is removed, and the digits are padded on the left to six; longer
// digit runs are kept whole, as &h1234567 shows.
TEST(RQToolBox2, RGBHexen) {
  const RQToolBox2 tb;
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"&HFF", "&H0000FF"},
      {"0x00FF00", "&H00FF00"},
      {"&H8080FF", "&H8080FF"},
      {"&H0x12", "&H&H0x12"},
      {"&h1234567", "&H1234567"},
      {"F", "&H00000F"},
      {"", "&H000000"},
      // Text without a prefix loses its first two characters as well.
      {"FF00", "&H000000"},
      {"12FFEE", "&H00FFEE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tb.RGBHexen(c.in), c.out) << c.in;
  }
}

TEST(RQToolBox2, FindLastFindFileFindPath) {
  const RQToolBox2 tb;
  // FindLast gives the 1-based start of the last match, ignoring letter case and allowing overlap:
  // the last aa in aaa starts at 2; 0 means no match.
  EXPECT_EQ(tb.FindLast("aaa", "aa"), 2);
  EXPECT_EQ(tb.FindLast("abc", "x"), 0);
  EXPECT_EQ(tb.FindLast("C:\\a\\b", "\\"), 5);
  EXPECT_EQ(tb.FindLast("xAbxab", "AB"), 5);

  struct Case {
    const char* in;
    const char* file;
    const char* path;
  } cases[] = {
      {"C:\\x\\y.bmp", "y.bmp", "C:\\x\\"},
      {"/x/y.bmp", "y.bmp", "/x/"},
      {"C:\\data\\data", "data", "C:\\data\\"},  // cut at the last separator
      {"a/b\\c.wav", "c.wav", "a/b\\"},
      {"name.wav", "name.wav", ""},
      {"folder/", "", "folder/"},
  };
  // FindFile takes the text after the last / or \, and FindPath everything up to and including it;
  // with no separator the path is empty.
  for (const auto& c : cases) {
    EXPECT_EQ(tb.FindFile(c.in), c.file) << c.in;
    EXPECT_EQ(tb.FindPath(c.in), c.path) << c.in;
  }
}

TEST(RQToolBox2, KeyTestsLeaveTheListUnchanged) {
  const RQToolBox2 tb;
  KeyedList<std::string> list;
  list.Add("x", "Scene");
  EXPECT_TRUE(tb.IsKey(list, "SCENE"));
  EXPECT_FALSE(tb.IsKey(&list, "free"));
  EXPECT_TRUE(tb.IsKey2(&list, "scene"));
  EXPECT_EQ(list.Count(), 1);
  // A null list counts as holding every key.
  EXPECT_TRUE(tb.IsKey(static_cast<KeyedList<int>*>(nullptr), "any"));
  list.Add("y");
  // DeleteCollection returns how many items it removed; a null list gives 0.
  EXPECT_EQ(tb.DeleteCollection(&list), 2);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(tb.DeleteCollection(static_cast<KeyedList<int>*>(nullptr)), 0);
}

TEST(RQToolBox2, FileAndFolderTests) {
  const RQToolBox2 tb;
  TempDir dir;
  WriteFile(dir / "Skin/Zorvo_AM.ini", "x");
  WriteFile(dir / "Skin/b.WAV", "x");
  std::filesystem::create_directories(dir / "Skin/sub");

  EXPECT_FALSE(tb.CheckFile(""));
  EXPECT_TRUE(tb.CheckFile(dir / "Skin/Zorvo_AM.ini"));
  EXPECT_TRUE(tb.CheckFile(dir / "skin\\zorvo_am.INI"));  // letter case and "\" as stored in skins
  EXPECT_TRUE(tb.CheckFile(dir / "Skin/Zorvo_AM.ini/"));  // one trailing separator is dropped
  EXPECT_FALSE(tb.CheckFile(dir / "Skin/sub/"));          // a folder is no file
  EXPECT_FALSE(tb.CheckFile(dir / "Skin/missing"));
  // * and ? match against the folder's entries regardless of letter case, so *.wav finds b.WAV.
  EXPECT_TRUE(tb.CheckFile(dir / "Skin/*.wav"));
  EXPECT_TRUE(tb.CheckFile(dir / "Skin/?.wav"));
  EXPECT_FALSE(tb.CheckFile(dir / "Skin/*.mp3"));
  EXPECT_FALSE(tb.CheckFile(dir / "Skin/s*"));  // only a folder matches

  EXPECT_TRUE(tb.CheckDir(dir / "Skin/sub"));
  EXPECT_TRUE(tb.CheckDir(dir / "SKIN/SUB/"));
  EXPECT_TRUE(tb.CheckDir(dir / "Skin/b.wav"));  // any entry counts
  EXPECT_FALSE(tb.CheckDir(dir / "Skin/none"));
  EXPECT_FALSE(tb.CheckDir(""));

  KeyedList<std::string> names;
  // FileScan appends file names without clearing the list, so the second scan raises the count
  // from 2 to 3; items are numbered from 1.
  tb.FileScan(dir / "skin/*", &names);
  ASSERT_EQ(names.Count(), 2);  // folders are not listed
  EXPECT_EQ(*names.At(1), "b.WAV");
  EXPECT_EQ(*names.At(2), "Zorvo_AM.ini");
  tb.FileScan(dir / "Skin/*.wav", &names);
  EXPECT_EQ(names.Count(), 3);
  EXPECT_EQ(tb.FileScan(dir / "Skin/*", nullptr), 0);
}

// Sets a file's access and modification times, apart from the tool box.
void SetFileTimes(const std::string& path, time_t seconds, long nanoseconds) {
  // The first timespec sets the access time and the second the modification time; AT_FDCWD
  // resolves relative paths from the working folder.
  const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  // On failure, ASSERT_EQ ends only this helper, not the calling test.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

TEST(RQToolBox2, FileTimes) {
  const RQToolBox2 tb;
  TempDir dir;
  const std::string a = dir / "a.bin";
  const std::string b = dir / "b.bin";
  WriteFile(a, "a");
  WriteFile(b, "b");
  // Whole seconds are compared: two times within one second are equal.
  SetFileTimes(a, 1700000000, 100000000);
  SetFileTimes(b, 1700000000, 900000000);
  EXPECT_EQ(tb.CompareFileTimes(a, b), 0);
  EXPECT_EQ(tb.CompareFileTimes(b, a), 0);

  // SetFileTimeTo takes milliseconds by reference: 1000 comes back as 0, while 500 below is kept.
  int32_t ms = 1000;
  EXPECT_FALSE(tb.SetFileTimeTo(a, DateTime{2001, 2, 3, 4, 5, 6}, ms));
  EXPECT_EQ(ms, 0);
  struct stat st {};
  ASSERT_EQ(::stat(a.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, DateTimeToUnixSeconds(DateTime{2001, 2, 3, 4, 5, 6}));

  ms = 500;
  tb.SetFileTimeTo(b, DateTime{2001, 2, 3, 4, 5, 7}, ms);
  EXPECT_EQ(ms, 500);
  EXPECT_EQ(tb.CompareFileTimes(a, b), -1);
  EXPECT_EQ(tb.CompareFileTimes(b, a), 1);
  EXPECT_EQ(tb.CompareFileTimes(a, dir / "missing"), 1);  // a missing file has the zero time
  EXPECT_EQ(tb.CompareFileTimes(dir / "x", dir / "y"), 0);

  EXPECT_EQ(tb.SetFileTimeEqual(b, a), 1);
  EXPECT_EQ(tb.CompareFileTimes(a, b), 0);
  // SetFileTimeEqual reports 1 even when the target file does not exist.
  EXPECT_EQ(tb.SetFileTimeEqual(dir / "missing", a), 1);
  ms = 0;
  tb.SetFileTimeTo(dir / "missing", DateTime{}, ms);  // nothing to change, nothing created
  EXPECT_FALSE(testsupport::Exists(dir / "missing"));
}

TEST(RQToolBox2, WaitKill) {
  const RQToolBox2 tb;
  TempDir dir;
  WriteFile(dir / "gone.wav", "x");
  ::chmod((dir / "gone.wav").c_str(), 0444);
  EXPECT_TRUE(tb.WaitKill(dir / "GONE.wav"));
  EXPECT_FALSE(testsupport::Exists(dir / "gone.wav"));
  EXPECT_TRUE(tb.WaitKill(dir / "never-there"));

  // A file that cannot be deleted (the kernel's own, also for root): gives up
  // once about 800 ms have passed, on a clock that moves 100 ms at each reading.
  static uint32_t now;
  // now is static so the capture-free lambda can read and advance it; starting at 5000 gives
  // ClockDiff a fixed base.
  now = 5000;
  const zvac::ClockSource old = zvac::SetClockOverride([] { return now += 100; });
  const bool gone = tb.WaitKill("/proc/version");
  // The real clock is restored right after the call, so later readings see real time.
  zvac::SetClockOverride(old);
  EXPECT_FALSE(gone);
  const int32_t passed = ClockDiff(now, 5000);
  EXPECT_GT(passed, 800);
  EXPECT_LE(passed, 1100);
}

TEST(RQToolBox2, AppPathAndPlatformWord) {
  const RQToolBox2 tb;
  const std::string app = tb.FindAppPath();
  ASSERT_FALSE(app.empty());
  EXPECT_NE(app.back(), '/');
  EXPECT_TRUE(tb.CheckDir(app));
  EXPECT_EQ(tb.GetWindowsVersion(), "winxp");

  struct Case {
    uint32_t word;
    const char* out;
  } cases[] = {{0xC0000A04, "win98"},     {0x0A280105, "winxp"}, {0x08930005, "win2000"},
               {0x05650004, "winnt"},     {0xC0000004, "win95"}, {0xC0005A04, "winme"},
               {0x1DB10106, "unknown06"}, {0x00000003, "winnt"}};
  for (const auto& c : cases) {
    EXPECT_EQ(RQToolBox2::WindowsVersionFromWord(c.word), c.out) << std::hex << c.word;
  }
}

}  // namespace
}  // namespace korvan
