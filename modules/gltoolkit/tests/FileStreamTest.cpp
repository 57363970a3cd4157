/*
 * Tests the file stream and the file-name helpers against real files in a temporary folder.
 * Opening accepts only regular files below 2 GiB. Written and appended bytes read back by line, by
 * seek and as a whole buffer, and relative names resolve against a base path that can be pushed
 * and popped. Free functions split names at either kind of separator and find the folder of the
 * loaded library holding an address.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "gltoolkit/resources/FileStream.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "zvac/ZvClock.h"

namespace plivor {
namespace {

class FileStreamTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Pops as many times as the test pushed, then clears the base path, so no test inherits
    // another's base path.
    for (; m_pushed > 0; --m_pushed) PopBasePath();
    SetBasePath("");
  }
  testsupport::TempDir m_dir{"filestream"};
  int m_pushed = 0;
};

TEST_F(FileStreamTest, OpensRegularFilesOnly) {
  testsupport::WriteFile(m_dir / "file.bin", "abc");
  // A named pipe and a folder sit beside a regular file, and only the regular file may open.
  ASSERT_EQ(::mkfifo((m_dir / "pipe").c_str(), 0600), 0);
  ::mkdir((m_dir / "folder").c_str(), 0700);

  CFileStream stream;
  EXPECT_TRUE(stream.Open(m_dir / "file.bin", CFileStream::kRead, true));
  EXPECT_EQ(stream.GetSize(), 3);
  stream.Close();
  // A pipe would block the reader forever; a folder is no file.
  EXPECT_FALSE(stream.Open(m_dir / "pipe", CFileStream::kRead, true));
  EXPECT_FALSE(stream.Open(m_dir / "pipe", CFileStream::kWrite, true));
  EXPECT_FALSE(stream.Open(m_dir / "folder", CFileStream::kRead, true));
  EXPECT_FALSE(stream.Open(m_dir / "missing", CFileStream::kRead, true));
  // A closed stream reads nothing.
  char byte = 0;
  // After Close and the failed opens, the stream reads 0 bytes and reports its end.
  EXPECT_EQ(stream.Read(&byte, 1), 0);
  EXPECT_EQ(stream.ReadAll(), 0);
  EXPECT_TRUE(stream.AtEnd());
}

TEST_F(FileStreamTest, FilesOfTwoGibibytesAreRefused) {
  const std::string path = m_dir / "huge.bin";
  testsupport::WriteFile(path, "");
  // 2^31 bytes is one more than INT32_MAX and is refused. One byte less opens with exactly that
  // size.
  ASSERT_EQ(::truncate(path.c_str(), int64_t{1} << 31), 0);  // sparse: no disk used
  CFileStream stream;
  EXPECT_FALSE(stream.Open(path, CFileStream::kRead, true));
  ASSERT_EQ(::truncate(path.c_str(), (int64_t{1} << 31) - 1), 0);
  EXPECT_TRUE(stream.Open(path, CFileStream::kRead, true));
  EXPECT_EQ(stream.GetSize(), INT32_MAX);
}

TEST_F(FileStreamTest, WritesAppendsAndReadsBack) {
  const std::string path = m_dir / "out.bin";
  {
    CFileStream out;
    ASSERT_TRUE(out.Open(path, CFileStream::kWrite, true));
    EXPECT_EQ(out.Write("one\r\ntwo", 8), 8);
    out.Close();
    ASSERT_TRUE(out.Open(path, CFileStream::kAppend, true));
    // Eleven bytes, including the embedded NUL, make the file 8 + 11 = 19 bytes.
    EXPECT_EQ(out.Write("\rthree\0four", 11), 11);
    // Left open: the destructor closes it.
  }
  CFileStream in;
  ASSERT_TRUE(in.Open(path, CFileStream::kRead, false));
  EXPECT_EQ(in.GetSize(), 19);
  std::string line;
  const char* expected[] = {"one", "two", "three", "four"};
  for (const char* e : expected) {
    // Lines end at CR LF, a lone CR or a NUL, which gives the four words.
    in.ReadLine(line);
    EXPECT_EQ(line, e);
  }
  EXPECT_TRUE(in.AtEnd());
  // Bytes 0..4 are "one\r\n", so stepping back from 5 reads the '\n' at 4.
  in.Seek(5);
  EXPECT_EQ(in.Tell(), 5);
  in.SeekRelative(-1);
  char c = 0;
  EXPECT_EQ(in.Read(&c, 1), 1);
  EXPECT_EQ(c, '\n');
  // That read leaves the stream at 5 again, so ReadAll loads the last 14 bytes and the buffer
  // starts with "two".
  EXPECT_EQ(in.ReadAll(), 19 - 5);  // from where the stream stands
  ASSERT_NE(in.GetBuffer(), nullptr);
  EXPECT_EQ(in.GetBuffer()[0], 't');
}

TEST_F(FileStreamTest, BasePathBackslashesAndLetterCase) {
  testsupport::WriteFile(m_dir / "Res/Config.TXT", "k = v\r\n");
  SetBasePath(m_dir.Folder());
  CFileStream stream;
  // The file exists as Res/Config.TXT, yet the name with backslashes and other letter case still
  // finds it. GetPath keeps the name as given, after the base.
  EXPECT_TRUE(stream.Open("res\\config.txt", CFileStream::kRead, true));
  EXPECT_EQ(stream.GetPath(), m_dir.Folder() + "res\\config.txt");
  stream.Close();

  // Pushing saves the base path and leaves it empty until the matching pop.
  PushBasePath();
  ++m_pushed;
  EXPECT_EQ(GetBasePath(), "");
  EXPECT_TRUE(stream.Open(m_dir / "Res/Config.TXT", CFileStream::kRead, true));
  stream.Close();
  PopBasePath();
  --m_pushed;
  EXPECT_EQ(GetBasePath(), m_dir.Folder());
  PopBasePath();  // nothing was pushed: no change
  EXPECT_EQ(GetBasePath(), m_dir.Folder());
}

TEST(FileNames, FolderOfTheLibraryHoldingAnAddress) {
  // This program and the base library it links lie in folders of their own.
  const std::string program = LibraryFolderOf(reinterpret_cast<const void*>(&SplitFileName));
  const std::string base = LibraryFolderOf(reinterpret_cast<const void*>(&zvac::TimeGetTime));
  ASSERT_FALSE(program.empty());
  // A folder ends with a separator, so a file name can be appended directly.
  EXPECT_EQ(program.back(), '/');
  EXPECT_TRUE(testsupport::Exists(program + "gltoolkit_tests"));
  EXPECT_TRUE(testsupport::Exists(base + "libzvac.so"));
  EXPECT_EQ(LibraryFolderOf(nullptr), "");
}

TEST(FileNames, SplitAtTheLastSeparatorOfEitherKind) {
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
    const char* folderWithSeparator;
  };
  // The last separator of either kind splits the path. With the separator kept, its own kind is
  // kept, so "a/b\\c.bmp" gives "a/b\\".
  const Case cases[] = {
      {"name.bmp", "name.bmp", "", ""},       {"a\\b\\c.bmp", "c.bmp", "a\\b", "a\\b\\"},
      {"a/b/c.bmp", "c.bmp", "a/b", "a/b/"},  {"a/b\\c.bmp", "c.bmp", "a/b", "a/b\\"},
      {"folder\\", "", "folder", "folder\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(SplitFileName(c.path), c.name);
    EXPECT_EQ(SplitFolder(c.path, false), c.folder);
    EXPECT_EQ(SplitFolder(c.path, true), c.folderWithSeparator);
  }
}

TEST_F(FileStreamTest, TokensFollowTheLineRules) {
  const char bytes[] = "  a\tb\"c d\"e\r\n\"\"x\0y\rz";
  // sizeof - 1 drops only the literal's terminator and keeps the NUL inside the text.
  testsupport::WriteFile(m_dir / "tokens.txt", std::string(bytes, sizeof bytes - 1));
  CFileStream stream;
  ASSERT_TRUE(stream.Open(m_dir / "tokens.txt", CFileStream::kRead, true));
  std::string token;
  bool end = false;
  std::string seen;
  for (;;) {
    // Blanks, tabs, line ends and NUL separate tokens, and an empty pair of quotes still gives an
    // empty token.
    stream.ReadToken(token, end);
    if (end) break;
    seen += "[" + token + "]";
  }
  // The quote ends its token at once: "e" is a token of its own. A quote in
  // the middle of a token opens quoting there.
  EXPECT_EQ(seen, "[a][bc d][e][][x][y]");
  EXPECT_TRUE(end);  // "z" was cut by the end of the file
}

}  // namespace
}  // namespace plivor
