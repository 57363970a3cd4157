/*
 * Drives WaveFile through files built byte by byte with the shared WAV builders, each written to
 * its own temporary folder. The table-driven test checks, for each file, whether Open succeeds,
 * the reported length, channels and rate, and the first sample. The other tests check the refusal
 * message, an odd-offset data chunk too short for one value, sample values after Close, refusal of
 * anything but a regular file, and backslash paths. On refusal the object reports length 0, one
 * channel and 44100, whatever the file declared. Every Open, good or bad, leaves IsChanged set.
 */
#include <sys/stat.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "sound/WaveFile.h"
#include "sound/tests/TestFiles.h"

namespace vandrel {

namespace {

using testsupport::TempDir;
using vandrel::test::Bytes;
using vandrel::test::Ramp;
using vandrel::test::WavBuilder;
using vandrel::test::WriteBytes;

// Takes the bytes by value and shortens the copy, so a test can cut one built file at several
// points without touching it.
Bytes Truncated(Bytes b, size_t size) {
  b.resize(size);
  return b;
}

// A 40-byte extensible "fmt " body naming `subTag` as its sub-format.
Bytes ExtensibleFmt(uint16_t channels, uint16_t bits, uint16_t subTag, bool knownTail = true) {
  // Bytes per frame. For example, 2 channels of 16 bits give 2 * 2 = 4.
  const uint16_t align = static_cast<uint16_t>(channels * ((bits + 7) / 8));
  Bytes f;
  auto u16 = [&f](uint32_t v) {
    f.push_back(static_cast<uint8_t>(v));
    f.push_back(static_cast<uint8_t>(v >> 8));
  };
  // The extensible format tag; the reader must look further, at the sub-format tag, to learn the
  // sample type.
  u16(0xFFFE);
  u16(channels);
  // The 32-bit rate and byte-rate fields go out as two 16-bit halves, low half first, as the
  // little-endian layout needs. For stereo 16-bit that is 96000 * 4 = 384000 bytes per second.
  u16(96000 & 0xFFFF);
  u16(96000 >> 16);
  u16((96000 * align) & 0xFFFF);
  u16((96000 * align) >> 16);
  u16(align);
  u16(bits);
  // 22 is the byte count that follows: valid bits (2), channel mask (4), sub-format tag (2) and
  // the 14-byte tail. With the 16 bytes before, that makes the 40-byte body.
  u16(22);    // extra bytes
  u16(bits);  // valid bits
  u16(3);     // channel mask, low half
  u16(0);
  u16(subTag);
  const Bytes tail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  f.insert(f.end(), tail.begin(), tail.end());
  // Zeroing the last tail byte makes the sub-format unrecognised, so the reader must refuse it as
  // compressed even though the tag says PCM.
  if (!knownTail) f.back() = 0;
  return f;
}

// One row of the table: the file's bytes and what WaveFile must report after Open. A length of 0
// also means Open must fail.
struct WavCase {
  const char* name;
  Bytes file;
  int32_t length;    // 0: refused
  int32_t channels;  // as reported
  double rate;
  int16_t first;  // first value when length > 0
};

TEST(WaveFile, ReadsWhatIsUsableAndRefusesTheRest) {
  const Bytes mono = WavBuilder().Fmt(1).Data(Ramp(100, 7)).Build();
  // A few worked lengths. 500 stereo values are 1000 bytes, and 1000 / 4 gives 250 frames. Cutting
  // 51 bytes from the 244-byte mono file leaves 149 data bytes, which is 74 whole values. Cutting
  // it to 30 bytes ends inside the 16-byte fmt body, which runs to byte 36.
  const WavCase cases[] = {
      {"mono", mono, 100, 1, 44100, 7},
      {"stereo with 1000 data bytes", WavBuilder().Fmt(2, 22050).Data(Ramp(500, 3)).Build(), 250, 2,
       22050, 3},
      {"data before fmt", WavBuilder().Data(Ramp(10, 5)).Fmt(1).Build(), 10, 1, 44100, 5},
      {"fmt of 18 bytes", WavBuilder().Fmt(1, 44100, 16, 1, 2).Data(Ramp(20, 9)).Build(), 20, 1,
       44100, 9},
      {"fmt of 40 bytes", WavBuilder().Fmt(2, 48000, 16, 1, 24).Data(Ramp(8, 1)).Build(), 4, 2,
       48000, 1},
      {"other chunks skipped",
       WavBuilder()
           .Chunk("LIST", Bytes(6, 'x'))
           .Fmt(1)
           .Chunk("fact", {1, 2, 3, 4})
           .Data(Ramp(4, 2))
           .Build(),
       4, 1, 44100, 2},
      {"odd chunk with its pad byte",
       WavBuilder().Fmt(1).Chunk("LIST", Bytes(5, 'x')).Raw({0}).Data(Ramp(6, 4)).Build(), 6, 1,
       44100, 4},
      {"odd chunk without pad byte",
       WavBuilder().Fmt(1).Chunk("LIST", Bytes(5, 'x')).Data(Ramp(6, 4)).Build(), 6, 1, 44100, 4},
      {"the last data chunk counts", WavBuilder().Fmt(1).Data(Ramp(3, 1)).Data(Ramp(5, 50)).Build(),
       5, 1, 44100, 50},
      {"data size past the end of the file", WavBuilder().Fmt(1).Data(Ramp(100, 7), 100000).Build(),
       100, 1, 44100, 7},
      {"extensible 16-bit PCM",
       WavBuilder().Chunk("fmt ", ExtensibleFmt(2, 16, 1)).Data(Ramp(8, 6)).Build(), 4, 2, 96000,
       6},
      {"file cut inside the data", Truncated(mono, mono.size() - 51), 74, 1, 44100, 7},
      {"8-bit", WavBuilder().Fmt(1, 44100, 8).Data(Ramp(10)).Build(), 0, 1, 44100, 0},
      {"24-bit", WavBuilder().Fmt(1, 44100, 24).Data(Ramp(30)).Build(), 0, 1, 44100, 0},
      {"3 channels", WavBuilder().Fmt(3).Data(Ramp(30)).Build(), 0, 1, 44100, 0},
      {"float samples", WavBuilder().Fmt(1, 44100, 16, 3).Data(Ramp(10)).Build(), 0, 1, 44100, 0},
      {"stereo with a mono block align",
       WavBuilder().Fmt(2, 44100, 16, 1, 0, 2).Data(Ramp(10)).Build(), 0, 1, 44100, 0},
      {"rate 0", WavBuilder().Fmt(1, 0).Data(Ramp(10)).Build(), 0, 1, 44100, 0},
      {"fmt of 14 bytes has no sample size",
       WavBuilder()
           .Chunk("fmt ", {1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0})
           .Data(Ramp(4))
           .Build(),
       0, 1, 44100, 0},
      {"fmt shorter than 14 bytes", WavBuilder().Chunk("fmt ", Bytes(12, 1)).Data(Ramp(4)).Build(),
       0, 1, 44100, 0},
      {"no data chunk", WavBuilder().Fmt(1).Build(), 0, 1, 44100, 0},
      {"no fmt chunk", WavBuilder().Data(Ramp(4)).Build(), 0, 1, 44100, 0},
      {"file cut inside fmt", Truncated(mono, 30), 0, 1, 44100, 0},
      {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, 0, 1, 44100, 0},
      {"not WAVE", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, 0, 1, 44100, 0},
      {"shorter than a RIFF header", Bytes{'R', 'I', 'F', 'F', 0}, 0, 1, 44100, 0},
      {"empty file", Bytes{}, 0, 1, 44100, 0},
  };
  TempDir dir;
  int n = 0;
  for (const WavCase& c : cases) {
    // Each case gets its own file name so that no case reads a file left by an earlier one.
    const std::string path = WriteBytes(dir / ("case" + std::to_string(n++) + ".wav"), c.file);
    WaveFile wave;
    EXPECT_EQ(wave.Open(path), c.length > 0) << c.name;
    EXPECT_EQ(wave.GetLength(), c.length) << c.name;
    EXPECT_EQ(wave.GetChannels(), c.channels) << c.name;
    EXPECT_EQ(wave.GetRate(), c.rate) << c.name;
    EXPECT_TRUE(wave.IsChanged()) << c.name;
    if (c.length > 0) {
      ASSERT_NE(wave.GetData(), nullptr) << c.name;
      // The samples must sit at an even address even when the data chunk starts at an odd file
      // offset, as in the unpadded odd-chunk case.
      EXPECT_EQ(reinterpret_cast<uintptr_t>(wave.GetData()) % 2, 0u) << c.name;
      EXPECT_EQ(wave.GetData()[0], c.first) << c.name;
      // The last value of the last frame is readable (sanitizers watch).
      volatile int16_t last = wave.GetData()[c.length * c.channels - 1];
      (void)last;
    } else {
      // A refused file must leave no mapping behind.
      EXPECT_FALSE(wave.IsMapped()) << c.name;
    }
  }
}

// A data chunk at an odd offset (after a 15-byte "fmt ") too short for one
// value leaves nothing to copy: the file opens with no frames. Found by
// fuzzing; the copy of nothing used to be made to a null buffer.
// What is refused says why, in words the caller can show.
TEST(WaveFile, RefusalsGiveAReason) {
  // Each row pairs a file with the exact message GetError must hold after the failed Open.
  const struct {
    Bytes file;
    const char* error;
  } cases[] = {
      {WavBuilder().Fmt(1, 44100, 24).Data(Ramp(30)).Build(), "24-bit WAV files are not supported"},
      {WavBuilder().Fmt(1, 44100, 8).Data(Ramp(30)).Build(), "8-bit WAV files are not supported"},
      {WavBuilder().Chunk("fmt ", ExtensibleFmt(2, 24, 1)).Data(Ramp(30)).Build(),
       "24-bit WAV files are not supported"},
      {WavBuilder().Fmt(1, 44100, 32, 3).Data(Ramp(30)).Build(),
       "Floating-point WAV files are not supported"},
      {WavBuilder().Chunk("fmt ", ExtensibleFmt(1, 32, 3)).Data(Ramp(30)).Build(),
       "Floating-point WAV files are not supported"},
      {WavBuilder().Fmt(1, 44100, 4, 0x11).Data(Ramp(30)).Build(),
       "Compressed WAV files are not supported"},
      {WavBuilder().Chunk("fmt ", ExtensibleFmt(2, 16, 1, false)).Data(Ramp(30)).Build(),
       "Compressed WAV files are not supported"},
      {WavBuilder().Fmt(3).Data(Ramp(30)).Build(), "WAV files with 3 channels are not supported"},
      {WavBuilder().Fmt(1).Build(), "The WAV file holds no sound data"},
      {Bytes{'R', 'I', 'F', 'F', 0}, "The file is not a WAV file"},
  };
  TempDir dir;
  int n = 0;
  for (const auto& c : cases) {
    const std::string path = WriteBytes(dir / ("r" + std::to_string(n++) + ".wav"), c.file);
    WaveFile wave;
    EXPECT_FALSE(wave.Open(path)) << c.error;
    EXPECT_EQ(wave.GetError(), c.error);
  }
  // One object is reused: a missing file sets some message, and the later successful Open must
  // clear it back to empty.
  WaveFile wave;
  EXPECT_FALSE(wave.Open(dir / "missing.wav"));
  EXPECT_FALSE(wave.GetError().empty());
  EXPECT_TRUE(wave.Open(WriteBytes(dir / "good.wav", WavBuilder().Fmt(1).Data(Ramp(4)).Build())));
  EXPECT_EQ(wave.GetError(), "");
}

// The 15-byte fmt leaves that chunk odd-sized, and the builder writes no pad byte, so the one-byte
// data body begins at an odd offset. It holds less than one 16-bit value, so there are no frames
// to read.
TEST(WaveFile, DataShorterThanAValueAtAnOddOffsetOpensEmpty) {
  TempDir dir;
  const Bytes fmt15 = {1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16};
  const std::string path =
      WriteBytes(dir / "odd.wav", WavBuilder().Chunk("fmt ", fmt15).Chunk("data", {7}).Build());
  WaveFile wave;
  EXPECT_TRUE(wave.Open(path));
  EXPECT_EQ(wave.GetLength(), 0);
}

TEST(WaveFile, ReadsSamplesInPlace) {
  TempDir dir;
  const std::string path = WriteBytes(
      dir / "s.wav", WavBuilder().Fmt(2).Data({1, -1, 300, -300, 32767, -32768}).Build());
  WaveFile wave;
  ASSERT_TRUE(wave.Open(path));
  ASSERT_EQ(wave.GetLength(), 3);
  // With 3 frames of 2 channels, six values follow in file order and keep their sign.
  const int16_t* d = wave.GetData();
  EXPECT_EQ(std::vector<int16_t>(d, d + 6),
            (std::vector<int16_t>{1, -1, 300, -300, 32767, -32768}));
  // After Close, length and data are reset, so no pointer into a closed file can be handed out.
  wave.Close();
  EXPECT_EQ(wave.GetLength(), 0);
  EXPECT_EQ(wave.GetData(), nullptr);
}

TEST(WaveFile, OpensOnlyRegularFiles) {
  TempDir dir;
  const std::string fifo = dir / "pipe.wav";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string good = WriteBytes(dir / "good.wav", WavBuilder().Fmt(1).Data(Ramp(10)).Build());
  // A FIFO, a directory, a missing file, a character device and an empty path. Each is tried right
  // after a good Open, so the checks below also show that a failed Open drops the earlier file's
  // state.
  for (const std::string& path :
       {fifo, dir.Folder(), dir / "missing.wav", std::string("/dev/zero"), std::string()}) {
    WaveFile wave;
    ASSERT_TRUE(wave.Open(good));
    EXPECT_FALSE(wave.Open(path)) << path;  // a FIFO must not block here
    EXPECT_EQ(wave.GetLength(), 0) << path;
    EXPECT_EQ(wave.GetChannels(), 1) << path;
  }
}

TEST(WaveFile, BackslashPathsAreAccepted) {
  TempDir dir;
  std::string path = WriteBytes(dir / "b.wav", WavBuilder().Fmt(1).Data(Ramp(10)).Build());
  // Every '/' becomes '\\', and Open must still find the same file.
  std::replace(path.begin(), path.end(), '/', '\\');
  WaveFile wave;
  EXPECT_TRUE(wave.Open(path));
  EXPECT_EQ(wave.GetLength(), 10);
}

}  // namespace

}  // namespace vandrel
