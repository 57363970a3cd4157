/*
 * Tests the file helpers: the extension functions and folded byte compare, CMemoryStream's growing
 * buffer and clamped positions, CResultFile reporting success as 1 and failure as 0 rather than
 * throwing, and CMappedFile's view of a whole file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "WaveSupport.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "waveeditor/document/FileNames.h"
#include "waveeditor/document/MemoryStream.h"
#include "waveeditor/document/ResultFile.h"

namespace waveeditor {
namespace {

TEST(FileNames, ExtensionsAndFoldedCompare) {
  const struct {
    const char* path;
    const char* extension;
  } extensions[] = {{"take.w2v", "w2v"}, {"take.", ""}, {"take", ""}, {"a.b.wav", "wav"}};
  for (const auto& c : extensions) EXPECT_EQ(FileExtension(c.path), c.extension) << c.path;

  const struct {
    const char* name;
    const char* dotted;
  } dotted[] = {{"song.mp3", ".mp3"}, {"x.mpeg3", ".mpe"}, {"take", ""}, {"SONG.MP3", ".MP3"}};
  for (const auto& c : dotted) EXPECT_EQ(DottedExtension(c.name), c.dotted) << c.name;

  // Windows-1252 bytes: 0xE9 é, 0xC9 É, 0xE4 ä, 0xC4 Ä, 0xE1 á.
  const struct {
    unsigned char a, b;
    int result;
  } folded[] = {{'W', 'w', 0},   {0xE9, 'e', 0}, {0xE4, 'a', 1}, {'a', 'b', -1},  {'a', 0xE4, -1},
                {0xC9, 0xE9, 0}, {0xC4, 'a', 1}, {0xE1, 'A', 0}, {0xE4, 'b', -1}, {'z', 'A', 1}};
  for (const auto& c : folded)
    EXPECT_EQ(FoldedCompare(c.a, c.b), c.result) << int(c.a) << " " << int(c.b);
}

TEST(MemoryStream, GrowsKeepsItsContentAndLimitsPositions) {
  CMemoryStream s;
  ASSERT_TRUE(s.Reserve(10));
  const char bytes[] = "0123456789abcdef";
  EXPECT_EQ(s.Write(bytes, 16), 16);
  // Reserving 10 and then writing 16 grows the capacity past the size, here to 20.
  EXPECT_EQ(s.GetCapacity(), 20);
  EXPECT_EQ(s.GetSize(), 16);
  EXPECT_TRUE(s.AtEnd());

  s.Seek(4);
  char out[32] = {};
  EXPECT_EQ(s.Read(out, 32), 12);
  EXPECT_EQ(std::string(out, 12), "456789abcdef");
  EXPECT_EQ(s.Read(out, 1), 0);
  // Positions clamp to 0..size: Seek(-3) stops at 0, and +100 from 0 stops at 16.
  s.Seek(-3);
  EXPECT_EQ(s.Tell(), 0);
  s.SeekRelative(100);
  EXPECT_EQ(s.Tell(), 16);
  s.SeekRelative(-20);
  EXPECT_EQ(s.Tell(), 0);

  // Writing in the middle keeps the size; zero-terminated texts read back.
  s.Seek(2);
  EXPECT_EQ(s.Write("xy\0z", 4), 4);
  EXPECT_EQ(s.GetSize(), 16);
  s.Seek(0);
  std::string text;
  // ReadLine stops at a zero byte and consumes it.
  s.ReadLine(text);
  EXPECT_EQ(text, "01xy");
  s.ReadLine(text);
  EXPECT_EQ(text, "z6789abcdef");  // no terminator: up to the end
  EXPECT_TRUE(s.AtEnd());

  // A write that would pass 2 GiB fails without touching anything.
  EXPECT_EQ(s.Write(bytes, INT32_MAX), 0);
  EXPECT_EQ(s.GetSize(), 16);
  EXPECT_EQ(s.ReadAll(), 16);
}

TEST(ResultFile, AnswersWithResultsInsteadOfExceptions) {
  testsupport::TempDir dir("waveeditor");
  const std::string path = dir / "f";
  // Ten bytes: "ab", CR, "c", CR LF, "rest".
  testsupport::WriteFile(path, std::string("ab\rc\r\nrest"));
  CResultFile f;
  std::string line;
  f.ReadLine(line);  // closed: nothing, end of file
  EXPECT_TRUE(f.IsEOF());
  ASSERT_EQ(f.Open(path.c_str(), CResultFile::modeRead, CResultFile::attrNormal), 1);
  EXPECT_FALSE(f.IsEOF());
  f.ReadLine(line);
  // A lone CR is dropped and CR LF ends the line, leaving 4 bytes.
  EXPECT_EQ(line, "abc");
  char buffer[16];
  EXPECT_EQ(f.Read(buffer, 16), 4);
  EXPECT_TRUE(f.IsEOF());
  f.SeekToBegin();
  EXPECT_FALSE(f.IsEOF());
  EXPECT_EQ(f.GetPosition(), 0u);
  // Origin 2 counts from the end: 10 - 2 = 8.
  EXPECT_EQ(f.Seek(-2, 2), 8);
  EXPECT_EQ(f.Write("x", 1), 0);  // opened for reading only
  EXPECT_EQ(f.Close(), 1);
  EXPECT_TRUE(f.IsEOF());

  // Writing with create truncates; without create the content stays and
  // writing starts at the beginning.
  ASSERT_EQ(f.Open(path.c_str(), CResultFile::modeWrite, 0), 1);
  EXPECT_EQ(f.Write("XY", 2), 2);
  f.Close();
  // Without create only the first two bytes are overwritten.
  EXPECT_EQ(testsupport::ReadFile(path), "XY\rc\r\nrest");
  ASSERT_EQ(f.Open(path.c_str(), CResultFile::modeWrite | CResultFile::modeCreate, 0), 1);
  EXPECT_EQ(f.WriteString("t"), 1);
  f.Close();
  // WriteString also wrote the terminating zero, so the file is 2 bytes long.
  EXPECT_EQ(testsupport::ReadFile(path), std::string("t\0", 2));

  // Failures are 0 results; the path is kept.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  for (const auto& [p, mode] :
       {std::pair{dir / "missing", int{CResultFile::modeRead}},
        std::pair{dir / "fifo", int{CResultFile::modeRead}}, std::pair{path, 0}}) {
    // A missing file, a FIFO and mode 0 all fail, yet the path is kept and reads give nothing at
    // position 0.
    EXPECT_EQ(f.Open(p.c_str(), mode, 0), 0) << p;
    EXPECT_EQ(f.GetPath(), p);
    EXPECT_EQ(f.Read(buffer, 1), 0);
    EXPECT_EQ(f.GetPosition(), 0u);
  }
}

TEST(MappedFile, ViewsTheWholeFile) {
  testsupport::TempDir dir("waveeditor");
  testsupport::WriteFile(dir / "m", "mapped bytes");
  testsupport::WriteFile(dir / "empty", "");
  CMappedFile f;
  ASSERT_EQ(f.Open((dir / "m").c_str(), CResultFile::modeRead | CResultFile::modeShareRead,
                   CResultFile::attrArchive),
            1);
  ASSERT_EQ(f.Map(), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.GetView()), f.GetViewSize()),
            "mapped bytes");
  EXPECT_EQ(f.Close(), 1);
  EXPECT_EQ(f.GetView(), nullptr);
  ASSERT_EQ(f.Open((dir / "empty").c_str(), CResultFile::modeRead, 0), 1);
  // An empty file opens but gives no view.
  EXPECT_EQ(f.Map(), 0);
}

}  // namespace
}  // namespace waveeditor
