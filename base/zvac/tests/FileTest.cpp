/*
 * Tests ZvFile against real files in temporary folders: how open flags pick access and creation,
 * how two open handles on one file conflict, attributes, seeking and the end-of-file flag, line
 * reading, terminated string writes, copies, sibling files and deletion. Every test runs under the
 * ZvHooksTest fixture, whose reports list collects failed checks and error notices and whose
 * logLines collects log output. Failing system calls surface as CZvSystemException, and
 * SystemError turns one into its text so that the tables can compare errors as strings. Several
 * tests end by requiring that no check report was raised.
 */
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "zvac/files/ZvFile.h"
#include "zvac/tests/ZvTestSupport.h"

namespace zvac {

namespace {

using FileTest = ZvHooksTest;

// The text of the system exception f throws, or "" when it throws none.
template <class F>
std::string SystemError(F&& f) {
  // Only CZvSystemException is caught; any other exception passes through and fails the test, and
  // an empty result cannot tell "no throw" from a throw with empty text.
  try {
    f();
  } catch (const CZvSystemException& e) {
    return e.GetErrorText();
  }
  return "";
}

// Short names for ZvFile's mode bits, combined with | so each table row stays on one line.
constexpr int R = ZvFile::modeRead, W = ZvFile::modeWrite, C = ZvFile::modeCreate,
              SR = ZvFile::modeShareRead, SW = ZvFile::modeShareWrite;

// One row per flag set and prior state of the file. For example, W alone opens an existing "old"
// without truncating it, W | C empties it, and R | C on a missing file still fails: a file is only
// created when write access is asked for.
TEST_F(FileTest, OpenFlagsChooseAccessAndDisposition) {
  struct Case {
    int flags;
    bool exists;
    const char* error;    // "" when Open succeeds
    // A null content means the failed open must not have left a file behind.
    const char* content;  // afterwards, null: no file
    bool canRead, canWrite;
  } cases[] = {
      {W, false, "", "", false, true},
      {W, true, "", "old", false, true},
      {W | C, true, "", "", false, true},
      {W | C, false, "", "", false, true},
      {R, false, "No such file or directory", nullptr, false, false},
      {R, true, "", "old", true, false},
      {R | C, false, "No such file or directory", nullptr, false, false},
      {R | W, false, "No such file or directory", nullptr, false, false},
      {R | W, true, "", "old", true, true},
      {R | W | C, false, "", "", true, true},
      {R | W | C, true, "", "old", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "flags " << c.flags << (c.exists ? " existing" : " missing"));
    TempDir dir;
    std::string path = dir / "f.bin";
    if (c.exists) WriteFile(path, "old");
    ZvFile f;
    EXPECT_EQ(SystemError([&] { f.Open(path.c_str(), c.flags, 0); }), c.error);
    if (c.content)
      EXPECT_EQ(ReadFile(path), c.content);
    else
      EXPECT_FALSE(std::filesystem::exists(path));
    // A failed Open leaves the object in the same state as a closed one: end-of-file reported and
    // no handle.
    if (*c.error) {
      EXPECT_EQ(f.IsEOF(), 1);
      EXPECT_EQ(f.GetHandle(), ZV_INVALID_HANDLE);
      continue;
    }
    EXPECT_EQ(f.IsEOF(), 0);
    EXPECT_EQ(f.GetOpenFlags(), c.flags);
    EXPECT_STREQ(f.GetPath(), path.c_str());
    char b;
    // Read runs before Write at position 0, so an existing "old" gives a byte and a new empty file
    // gives a short read without an error; only missing access throws.
    EXPECT_EQ(SystemError([&] { f.Read(&b, 1); }).empty(), c.canRead);
    EXPECT_EQ(SystemError([&] { f.Write("x", 1); }).empty(), c.canWrite);
    f.Close();
    EXPECT_EQ(f.IsEOF(), 1);
    EXPECT_EQ(f.GetHandle(), ZV_INVALID_HANDLE);
  }
  // None of the eleven cases may raise a check report.
  EXPECT_TRUE(reports.empty());
}

TEST_F(FileTest, OpenRejectsMissingAccessFoldersAndNullNames) {
  TempDir dir;
  std::string path = dir / "f.bin";
  ZvFile f;
  // Three kinds of failure: flags with neither read nor write, a null name, and a folder. Only the
  // first two are also reported as failed checks, which the two reports below pin down in that
  // order.
  EXPECT_EQ(SystemError([&] { f.Open(path.c_str(), C | SR, 0); }), "Invalid argument");
  EXPECT_EQ(SystemError([&] { f.Open(nullptr, R, 0); }), "No such file or directory");
  EXPECT_EQ(SystemError([&] { f.Open(dir.Path().c_str(), R, 0); }), "Is a directory");
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(FirstLine(reports[0].text),
            "(nOpenFlags & modeRead) != 0 || (nOpenFlags & modeWrite) != 0 is not valid.");
  EXPECT_EQ(FirstLine(reports[1].text), "lpszFilename is not valid.");
}

// Calling Open on an already open object releases the first file, and a name written with a
// backslash and the wrong letter case still finds B.txt.
TEST_F(FileTest, ReopenClosesTheOldHandleAndAcceptsBackslashes) {
  TempDir dir;
  WriteFile(dir / "a.txt", "A");
  WriteFile(dir / "B.txt", "B");
  ZvFile f;
  f.Open((dir / "a.txt").c_str(), R, 0);
  f.Open((dir.Path() + "\\b.TXT").c_str(), R, 0);  // wrong case, backslash
  char c = 0;
  EXPECT_EQ(f.Read(&c, 1), 1);
  EXPECT_EQ(c, 'B');
  ZvFile exclusive;
  // Open throws on failure, so this only passes if the read handle on a.txt no longer blocks a
  // writer.
  exclusive.Open((dir / "a.txt").c_str(), W, 0);  // the first handle is gone
}

// Each row opens the file twice; the second open is refused with "Device or resource busy" unless
// the first grants sharing. Two plain readers coexist, while any writer next to an unshared opener
// is refused. The last row shows that the share bits are not matched against each side's access.
TEST_F(FileTest, SharingModes) {
  struct Case {
    int first, second;
    bool ok;
  } cases[] = {
      {W, R, false},
      {W, W, false},
      {R | W | C, R, false},
      {R, R | W | C, false},
      {R, W | C, false},
      {R, R, true},
      {R, R | SR, true},
      {W | SR, R, true},
      {R | SR | SW, W | SW, true},
      {R | W | SR, R | W | SW, true},  // finer denials are not enforced
  };
  TempDir dir;
  std::string path = dir / "s.bin";
  // The file is rewritten for each row, and both handles close when the iteration ends.
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
    WriteFile(path, "data");
    ZvFile a, b;
    a.Open(path.c_str(), c.first, 0);
    EXPECT_EQ(SystemError([&] { b.Open(path.c_str(), c.second, 0); }),
              c.ok ? "" : "Device or resource busy");
    // A refused open that carries modeCreate must not have truncated the file.
    EXPECT_EQ(ReadFile(path), "data");  // a refused create-always truncates nothing
    a.Close();
    // Once the first handle is closed, every second open succeeds.
    EXPECT_EQ(SystemError([&] { b.Open(path.c_str(), c.second, 0); }), "");
  }
}

// attrReadOnly makes the file 0444 on disk once closed, yet the handle that created it can still
// write. Hidden, system and temporary are stored and returned by GetAttributes but leave the
// owner's write bit set.
TEST_F(FileTest, AttributesOnlyReadOnlyHasAnEffect) {
  TempDir dir;
  std::string ro = dir / "ro.bin", other = dir / "other.bin";
  ZvFile f;
  f.Open(ro.c_str(), W, ZvFile::attrReadOnly | ZvFile::attrArchive);
  EXPECT_EQ(f.Write("abc", 3), 3);  // the creating handle may write
  f.Open(other.c_str(), W | C, ZvFile::attrHidden | ZvFile::attrSystem | ZvFile::attrTemporary);
  EXPECT_EQ(f.GetAttributes(), ZvFile::attrHidden | ZvFile::attrSystem | ZvFile::attrTemporary);
  f.Close();
  struct stat st;
  ASSERT_EQ(stat(ro.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_EQ(ReadFile(ro), "abc");
  ASSERT_EQ(stat(other.c_str(), &st), 0);
  EXPECT_NE(st.st_mode & 0200, 0u);
}

// The origin values are 0 start, 1 current and 2 end. The end-of-file flag follows the seek rather
// than the position: from 10, "current -2" reaches 8 and keeps the flag at 1, while "start 20"
// lies past the end with the flag at 0.
TEST_F(FileTest, SeekAndEndOfFile) {
  TempDir dir;
  std::string path = dir / "ten.bin";
  WriteFile(path, "0123456789");
  ZvFile f;
  EXPECT_EQ(f.IsEOF(), 1);  // never opened
  f.Open(path.c_str(), R, 0);
  struct Step {
    const char* what;
    long offset;
    int from;
    int64_t pos;
    int eof;
  } steps[] = {
      {"end", 0, 2, 10, 1},     {"before end", -4, 2, 6, 0}, {"end", 0, 2, 10, 1},
      {"current", -2, 1, 8, 1}, {"start", 3, 0, 3, 0},       {"current", 2, 1, 5, 0},
      {"start", 20, 0, 20, 0},  {"end", -10, 2, 0, 0},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(f.Seek(s.offset, s.from), s.pos) << s.what << " " << s.offset;
    EXPECT_EQ(f.GetPosition(), s.pos);
    EXPECT_EQ(f.IsEOF(), s.eof) << s.what << " " << s.offset;
  }
  EXPECT_EQ(f.SeekToEnd(), 10);
  EXPECT_EQ(f.IsEOF(), 1);
  EXPECT_EQ(f.SeekToBegin(), 0);
  EXPECT_EQ(f.IsEOF(), 0);

  char buf[16];
  EXPECT_EQ(f.Read(buf, 6), 6);
  EXPECT_EQ(f.IsEOF(), 0);
  // From position 6 only 4 of the asked 6 bytes remain; the short read returns 4 and sets the
  // flag.
  EXPECT_EQ(f.Read(buf, 6), 4);  // short read
  EXPECT_EQ(f.IsEOF(), 1);
  EXPECT_EQ(f.Read(buf, 0), 0);
  EXPECT_TRUE(reports.empty());

  // Offsets of the wrong sign are reported, then passed on.
  EXPECT_EQ(f.Seek(2, 2), 12);
  EXPECT_EQ(SystemError([&] { f.Seek(-1, 0); }), "Invalid argument");
  EXPECT_EQ(f.GetPosition(), 12);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(FirstLine(reports[0].text), "lOffset <= 0 is not valid.");
  EXPECT_EQ(FirstLine(reports[1].text), "lOffset >= 0 is not valid.");

  f.Close();
  // On a closed object Seek both reports the handle check and throws "Bad file descriptor".
  EXPECT_EQ(SystemError([&] { f.Seek(0, 0); }), "Bad file descriptor");
  EXPECT_EQ(FirstLine(reports.back().text),
            "mp_pHandle != LPVOID(INVALID_HANDLE_VALUE) is not valid.");
}

// ReadLine ends a line at "\r\n", at a zero byte or at the end of the file; a lone '\r' is dropped
// and a lone '\n' is kept. In "a\r\r\nb\r\n" the first '\r' is dropped and "\r\n" ends "a". The
// flag is 1 only when the end of the file ended the last line.
TEST_F(FileTest, ReadLineEndsAtCrLfZeroOrEnd) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string bytes;
    Lines lines;  // read one after the other
    int eof;      // after the last line
  } cases[] = {
      {"ab\rc\nd\r\nrest", {"abc\nd", "rest"}, 1},
      {std::string("one\0two\0", 8), {"one", "two"}, 0},
      {"a\nb\n", {"a\nb\n"}, 1},
      {"x\r", {"x"}, 1},
      {"a\r\r\nb\r\n", {"a", "b"}, 0},
      {std::string("\r\0z", 3), {"", "z"}, 1},
      {"\r\n\r\n", {"", ""}, 0},
      {"", {""}, 1},
  };
  TempDir dir;
  std::string path = dir / "lines.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    WriteFile(path, c.bytes);
    ZvFile f;
    f.Open(path.c_str(), R, 0);
    // Starting with "stale" shows that ReadLine replaces the string's text rather than appending
    // to it.
    ZvString line("stale");
    Lines got;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      f.ReadLine(line);
      got.emplace_back(line.GetText(), line.GetLength());
    }
    EXPECT_EQ(got, c.lines);
    EXPECT_EQ(f.IsEOF(), c.eof);
  }
  // The next read continues right after the line's end.
  WriteFile(path, "ab\rc\nd\r\nrest");
  ZvFile f;
  f.Open(path.c_str(), R, 0);
  ZvString line;
  f.ReadLine(line);
  // The first line's bytes "ab\rc\nd\r\n" are 8, so the next read starts right after its
  // terminator.
  EXPECT_EQ(f.GetPosition(), 8);
}

TEST_F(FileTest, WriteStringWritesTheTerminator) {
  TempDir dir;
  std::string path = dir / "w.bin";
  ZvFile f;
  f.Open(path.c_str(), W | C, 0);
  // Each WriteString returns 1 and writes the text plus a zero byte; "" and nullptr each write one
  // zero, so "abc\0", "\0" and "\0" give 6 bytes before "xy", 8 in all.
  EXPECT_EQ(f.WriteString("abc"), 1);
  EXPECT_EQ(f.WriteString(""), 1);
  EXPECT_EQ(f.WriteString(nullptr), 1);
  EXPECT_EQ(f.Write("xy", 2), 2);
  EXPECT_EQ(f.GetPosition(), 8);
  f.Close();
  EXPECT_EQ(ReadFile(path), std::string("abc\0\0\0xy", 8));
}

// Copy construction and assignment give each copy its own handle that stays open after the source
// closes. The copies still share a position: b reads 'a', then c reads 'b'.
TEST_F(FileTest, CopiesShareTheFileButOwnTheirHandles) {
  TempDir dir;
  std::string path = dir / "c.bin";
  WriteFile(path, "abcd");
  ZvFile a;
  a.Open(path.c_str(), R, 0);
  ZvFile b(a);
  ZvFile c;
  c = a;
  EXPECT_NE(b.GetHandle(), a.GetHandle());
  EXPECT_STREQ(c.GetPath(), path.c_str());
  a.Close();
  char ch;
  EXPECT_EQ(b.Read(&ch, 1), 1);
  EXPECT_EQ(c.Read(&ch, 1), 1);  // one shared position, as with a duplicated handle
  EXPECT_EQ(ch, 'b');
  // Assigning a default-constructed ZvFile leaves c closed.
  c = ZvFile();
  EXPECT_EQ(c.GetHandle(), ZV_INVALID_HANDLE);
  EXPECT_EQ(c.IsEOF(), 1);
}

// OpenSibling opens a name in the same folder with the source's flags and attributes. With W the
// missing side.bin is created. With R it fails, returns null and posts the errno text as an error
// report plus a "zv_Exception handled" log line; a null name returns null with a check report.
TEST_F(FileTest, OpenSibling) {
  TempDir dir;
  ZvFile f;
  f.Open((dir / "main.bin").c_str(), W, ZvFile::attrArchive);
  std::unique_ptr<ZvFile> sib(f.OpenSibling("side.bin"));
  ASSERT_TRUE(sib);
  EXPECT_STREQ(sib->GetPath(), (dir / "side.bin").c_str());
  EXPECT_EQ(sib->GetOpenFlags(), W);
  EXPECT_EQ(sib->GetAttributes(), ZvFile::attrArchive);

  f.Close();
  ZvFile reader;
  reader.Open((dir / "main.bin").c_str(), R | SR | SW, 0);
  EXPECT_EQ(reader.OpenSibling("missing.bin"), nullptr);
  EXPECT_EQ(reader.OpenSibling(nullptr), nullptr);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].kind, zvReportError);
  EXPECT_EQ(reports[0].text, "No such file or directory");
  EXPECT_EQ(reports[1].kind, zvReportCheck);
  EXPECT_NE(std::find(logLines.begin(), logLines.end(), "zv_Exception handled"), logLines.end());
}

// A bare name has no folder part, so the sibling keeps a bare name that is resolved against the
// current folder, here the temporary one.
TEST_F(FileTest, OpenSiblingOfABareNameStaysInTheCurrentFolder) {
  TempDir dir;
  std::string old = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  {
    ZvFile f;
    f.Open("bare.bin", W, 0);
    std::unique_ptr<ZvFile> sib(f.OpenSibling("next.bin"));
    ASSERT_TRUE(sib);
    EXPECT_STREQ(sib->GetPath(), "next.bin");
  }
  // The current folder is restored before checking that the sibling was created in the temporary
  // folder.
  std::filesystem::current_path(old);
  EXPECT_TRUE(std::filesystem::exists(dir / "next.bin"));
}

// Delete finds "Gone.bin" from a lower-case name with a backslash and returns 1; it throws on a
// missing name and on a folder.
TEST_F(FileTest, Delete) {
  TempDir dir;
  WriteFile(dir / "Gone.bin", "x");
  EXPECT_EQ(ZvFile::Delete((dir.Path() + "\\gone.bin").c_str()), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "Gone.bin"));
  EXPECT_EQ(SystemError([&] { ZvFile::Delete((dir / "gone.bin").c_str()); }),
            "No such file or directory");
  EXPECT_EQ(SystemError([&] { ZvFile::Delete(dir.Path().c_str()); }), "Is a directory");
}

}  // namespace

}  // namespace zvac
