// Reading an MP3 block by block into faded WAV files, on MP3s made here.
#include "tools/Mp3Blocks.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "media/Mp3Decoder.h"
#include "media/fixture/Mp3Fixture.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace zvtool {
namespace {

using platform::media::Mp3Decoder;

// The whole decoded file as the block stream lays it out (mono keeps the
// left channel), without the decoder's start of 1105 frames.
std::vector<int16_t> Reference(const std::string& path, int channels) {
  Mp3Decoder decoder;
  std::vector<int16_t> stereo;
  if (!decoder.OpenFile(path)) return {};
  // Step adds decoded values to stereo until the decoder leaves Running; a file that does not open
  // gives an empty reference.
  while (decoder.Step(stereo) == Mp3Decoder::State::Running) {
  }
  std::vector<int16_t> out;
  // The step is 2 / channels: mono keeps every second value, the left one of each pair, while
  // stereo keeps all of them.
  for (size_t i = 0; i < stereo.size(); i += 2 / channels) out.push_back(stereo[i]);
  // 1105 frames are cut, 1105 values per channel, clamped so a short decode is emptied and never
  // erased past its end.
  out.erase(out.begin(), out.begin() + std::min<size_t>(out.size(), 1105u * channels));
  return out;
}

struct Block {
  int channels = 0;
  uint32_t dataBytes = 0;
  std::vector<int16_t> values;
};

// The channel count comes from byte 22 and the data size from byte 40, and everything behind byte
// 44 is read as values; a file under 44 bytes gives an empty Block.
Block ReadBlock(const std::string& path) {
  const std::string bytes = testsupport::ReadFile(path);
  Block b;
  if (bytes.size() < 44) return b;
  uint16_t channels = 0;
  std::memcpy(&channels, bytes.data() + 22, 2);
  std::memcpy(&b.dataBytes, bytes.data() + 40, 4);
  b.channels = channels;
  // An odd last byte is left out of values.
  b.values.resize((bytes.size() - 44) / 2);
  std::memcpy(b.values.data(), bytes.data() + 44, b.values.size() * 2);
  return b;
}

// What a block of these source values must hold after the fades.
std::vector<int16_t> Faded(std::vector<int16_t> values) {
  // The expected blocks go through FadeBlockEnds itself, so the block tests check the stream's
  // order and not the fade formula.
  FadeBlockEnds(values.data(), values.size());
  return values;
}

TEST(Mp3Blocks, FadesTouchOnlyTheFirstAndLast128Values) {
  const struct {
    size_t count;
    size_t index;
    int16_t expected;  // from a block of 1000s (and -1000s for the sign case)
  } cases[] = {
      {1000, 0, 0},     {1000, 1, 7},   {1000, 127, 992}, {1000, 128, 1000}, {1000, 871, 1000},
      {1000, 872, 992}, {1000, 999, 0}, {100, 50, 234},  // both fades on one value: (1000 * 50 >>
                                                         // 7) * 77 >> 7
  };
  // From 1000s: index 1 is 1000 × 1 >> 7 = 7, index 127 is 1000 × 127 >> 7 = 992, and the last 128
  // of 1000 values start at 872, so 871 is untouched.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " values, index " << c.index);
    std::vector<int16_t> v(c.count, 1000);
    FadeBlockEnds(v.data(), v.size());
    EXPECT_EQ(v[c.index], c.expected);
  }
  std::vector<int16_t> negative(300, -1000);
  FadeBlockEnds(negative.data(), negative.size());
  // −1000 >> 7 is −8, where division toward zero would give −7.
  EXPECT_EQ(negative[1], (-1000 * 1) >> 7);  // rounds down, as a shift does
  FadeBlockEnds(nullptr, 0);                 // an empty block is left alone
}

TEST(Mp3Blocks, BlocksFollowEachOtherFromTheLeadIn) {
  testsupport::TempDir dir("zvtool-mp3blocks");
  const struct {
    const char* name;
    int channels;
    int32_t leadIn;
    int32_t block;
  } cases[] = {
      {"stereo, no lead-in", 2, 0, 44100 * 2},
      {"stereo, half a second in", 2, 88200, 10000},
      {"mono", 1, 1000, 44100},
      {"mono, odd block", 1, 0, 4097},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string mp3 = dir / "in.mp3";
    ASSERT_TRUE(
        mp3fixture::WriteMp3(mp3, mp3fixture::Sine(2.0, 44100, c.channels), c.channels, 44100));
    const std::vector<int16_t> all = Reference(mp3, c.channels);
    ASSERT_GT(all.size(), 44100u * c.channels);
    Mp3BlockStream stream;
    ASSERT_EQ(stream.Open(mp3, c.leadIn), 0);
    EXPECT_EQ(stream.Channels(), c.channels);
    // leadIn counts bytes, so the 88200-byte case starts at value 44100.
    size_t at = static_cast<size_t>(c.leadIn) / 2;
    for (int n = 0; n < 3; ++n) {
      ASSERT_EQ(stream.Read(dir / "block.wav", c.block), 0);
      const Block b = ReadBlock(dir / "block.wav");
      EXPECT_EQ(b.channels, c.channels);
      EXPECT_EQ(b.dataBytes, static_cast<uint32_t>(c.block));
      // For the odd block, 4097 bytes hold 2048 whole values, while the header still states 4097
      // data bytes.
      const size_t values = static_cast<size_t>(c.block) / 2;
      ASSERT_EQ(b.values.size(), values);
      // This keeps each expected block inside the reference before it is sliced.
      ASSERT_LE(at + values, all.size());
      const std::vector<int16_t> expected =
          Faded(std::vector<int16_t>(all.begin() + at, all.begin() + at + values));
      size_t differ = 0;
      while (differ < values && b.values[differ] == expected[differ]) ++differ;
      EXPECT_EQ(differ, values) << "block " << n << " differs first at value " << differ;
      // Each block must begin where the last one ended, with no gap or overlap.
      at += values;
    }
    EXPECT_EQ(stream.Close(), 0);
  }
}

TEST(Mp3Blocks, TheEndOfTheFileIsFilledWithSilence) {
  testsupport::TempDir dir("zvtool-mp3blocks");
  const std::string mp3 = dir / "in.mp3";
  ASSERT_TRUE(mp3fixture::WriteMp3(mp3, mp3fixture::Sine(0.5, 44100, 2), 2, 44100));
  const std::vector<int16_t> all = Reference(mp3, 2);
  Mp3BlockStream stream;
  ASSERT_EQ(stream.Open(mp3, 0), 0);
  // The block asks for 4000 bytes, 2000 values, beyond the decoded end.
  const int32_t block = static_cast<int32_t>(all.size() * 2 + 4000);
  ASSERT_EQ(stream.Read(dir / "a.wav", block), 0);
  const Block a = ReadBlock(dir / "a.wav");
  ASSERT_EQ(a.values.size(), all.size() + 2000);
  std::vector<int16_t> expected = all;
  expected.resize(all.size() + 2000, 0);
  // The fades cover the whole block, so the end fade falls on the trailing zeros only.
  EXPECT_EQ(a.values, Faded(expected));
  // Past the end every block is silence, still of the asked size.
  ASSERT_EQ(stream.Read(dir / "b.wav", 1000), 0);
  const Block b = ReadBlock(dir / "b.wav");
  EXPECT_EQ(b.dataBytes, 1000u);
  EXPECT_EQ(b.values, std::vector<int16_t>(500, 0));
}

TEST(Mp3Blocks, RefusalsLeaveNoStreamAndNoFile) {
  testsupport::TempDir dir("zvtool-mp3blocks");
  const std::string mp3 = dir / "in.mp3";
  ASSERT_TRUE(mp3fixture::WriteMp3(mp3, mp3fixture::Sine(0.5, 44100, 2), 2, 44100));
  testsupport::WriteFile(dir / "text.mp3", std::string(20000, 'x'));
  testsupport::WriteFile(dir / "empty.mp3", "");

  Mp3BlockStream stream;
  EXPECT_EQ(stream.Read(dir / "before.wav", 100), 1);  // nothing opened yet
  EXPECT_FALSE(testsupport::Exists(dir / "before.wav"));
  for (const std::string& bad : std::vector<std::string>{dir / "missing.mp3", dir / "text.mp3",
                                                         dir / "empty.mp3", dir / ""}) {
    SCOPED_TRACE(bad);
    // A good stream is opened before each bad one, to show that a failed Open also drops the
    // stream that was open.
    ASSERT_EQ(stream.Open(mp3, 0), 0);
    EXPECT_EQ(stream.Open(bad, 0), 1);  // the good stream is gone as well
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.Read(dir / "out.wav", 100), 1);
    EXPECT_FALSE(testsupport::Exists(dir / "out.wav"));
  }
  ASSERT_EQ(stream.Open(mp3, 0), 0);
  // A negative byte count is refused before any file is made.
  EXPECT_EQ(stream.Read(dir / "negative.wav", -2), 1);
  EXPECT_FALSE(testsupport::Exists(dir / "negative.wav"));
  // A target in a folder that does not exist fails with 1.
  EXPECT_EQ(stream.Read(dir / "no/folder.wav", 100), 1);
  EXPECT_EQ(stream.Read(dir / "zero.wav", 0), 0);  // a header alone
  EXPECT_EQ(testsupport::ReadFile(dir / "zero.wav").size(), 44u);
  EXPECT_EQ(stream.Close(), 0);
  EXPECT_EQ(stream.Read(dir / "closed.wav", 100), 1);
  EXPECT_EQ(stream.Close(), 0);  // closing twice is harmless
}

// The library's routines: Windows paths, the one stream of the process.
TEST(Mp3Blocks, ExportedRoutines) {
  // ZV_TOOL_PATH names the built library; its routines are found by their exported names, and
  // RTLD_LOCAL keeps its symbols out of the global scope.
  void* library = dlopen(ZV_TOOL_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto* open = reinterpret_cast<int32_t (*)(const char*, int32_t)>(dlsym(library, "AOpenMP3Block"));
  auto* read = reinterpret_cast<int32_t (*)(const char*, int32_t)>(dlsym(library, "AReadMenge"));
  auto* close = reinterpret_cast<int32_t (*)()>(dlsym(library, "ACloseMP3Block"));
  ASSERT_TRUE(open != nullptr && read != nullptr && close != nullptr);

  testsupport::TempDir dir("zvtool-mp3blocks");
  // The file is written as In.mp3 and opened below as in.MP3, so the open relies on the routines
  // resolving letter case.
  ASSERT_TRUE(mp3fixture::WriteMp3(dir / "In.mp3", mp3fixture::Sine(0.5, 44100, 1), 1, 44100));
  std::string folder = dir.Path();
  // Backslashes give the Windows form of path the routines take.
  for (char& ch : folder)
    if (ch == '/') ch = '\\';
  EXPECT_EQ(read((folder + "\\a.wav").c_str(), 100), 1);  // before opening
  EXPECT_EQ(open(nullptr, 0), 1);
  ASSERT_EQ(open((folder + "\\in.MP3").c_str(), 0), 0);
  EXPECT_EQ(read((folder + "\\a.wav").c_str(), 1000), 0);
  EXPECT_EQ(ReadBlock(dir / "a.wav").channels, 1);
  // A null target answers 1 even while the stream is open.
  EXPECT_EQ(read(nullptr, 1000), 1);
  EXPECT_EQ(close(), 0);
  // After the close, reading fails again until the next open.
  EXPECT_EQ(read((folder + "\\b.wav").c_str(), 1000), 1);
  dlclose(library);
}

}  // namespace
}  // namespace zvtool
