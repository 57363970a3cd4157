// The voice source: the WAV reader on well-formed and hostile files, the
// player's reads, rates and loads, and the segment analysis.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"
#include "voicefx/Array.h"
#include "voicefx/Report.h"
#include "voicefx/SourcePlayer.h"
#include "voicefx/WAVReader.h"

namespace {

// Little-endian: the low byte comes first, so 0x0102 becomes the bytes 0x02, 0x01.
std::string U16(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
std::string U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }
// The explicit size lets a chunk header claim a length other than its body's.
std::string Chunk(const std::string& id, const std::string& body, uint32_t size) {
  return id + U32(size) + body;
}
std::string Chunk(const std::string& id, const std::string& body) {
  return Chunk(id, body, static_cast<uint32_t>(body.size()));
}
// The bytes-per-second and block-align fields assume 2 bytes per sample whatever `bits` says. The
// body is cut or zero-padded to `size`, so 12 or 14 bytes drop trailing fields (14 loses the bits
// field) and 18 or 40 add zeros.
std::string Fmt(uint16_t tag, uint16_t channels, uint16_t bits, size_t size = 16,
                uint32_t rate = 44100) {
  std::string body = U16(tag) + U16(channels) + U32(rate) + U32(rate * channels * 2) +
                     U16(static_cast<uint16_t>(channels * 2)) + U16(bits);
  body.resize(size, '\0');
  return Chunk("fmt ", body);
}
std::string Samples(const std::vector<int16_t>& values) {
  std::string s;
  for (int16_t v : values) s += U16(static_cast<uint16_t>(v));
  return s;
}
std::string Riff(const std::string& chunks) {
  // The RIFF size counts the 4-byte "WAVE" tag plus all the chunks.
  return "RIFF" + U32(static_cast<uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

class SourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tuvix::SetReporter([this](const std::string& text) { reports.push_back(text); });
  }
  void TearDown() override { tuvix::SetReporter(nullptr); }
  std::string Write(const std::string& name, const std::string& bytes) {
    testsupport::WriteFile(dir / name, bytes);
    return dir / name;
  }
  std::vector<int16_t> ReadAll(tuvix::SourcePlayer& player, int32_t n = 1 << 20) {
    // Reads up to `n` values (about a million by default) and shrinks the vector to the count
    // returned.
    std::vector<int16_t> out(static_cast<size_t>(n));
    out.resize(static_cast<size_t>(player.Read(out.data(), n)));
    return out;
  }

  testsupport::TempDir dir{"voicefx"};
  std::vector<std::string> reports;
};

TEST(ArrayTest, ResizeKeepsValuesZeroesNewAndFreesAtZero) {
  tuvix::Array<int16_t> a(3);
  a[0] = 7;
  a[2] = -4;
  a.Resize(5);
  EXPECT_EQ(a.Count(), 5u);
  EXPECT_EQ(a[0], 7);
  EXPECT_EQ(a[2], -4);
  EXPECT_EQ(a[4], 0);
  a.Resize(1);
  EXPECT_EQ(a[0], 7);
  a.Resize(0);
  // Resizing to zero frees the storage, leaving no data pointer.
  EXPECT_EQ(a.Data(), nullptr);
}

TEST_F(SourceTest, ReaderAcceptsOrRefusesFilesAsATable) {
  const std::vector<int16_t> four{100, -200, 300, -400};
  struct Case {
    const char* name;
    std::string bytes;
    size_t values;  // expected after the load (mono, stereo mixed)
    std::vector<int16_t> first;
  };
  // Accepted cases need tag 1, at least one channel, 16 bits, a rate in a sane range and both
  // chunks in either order. Stereo is averaged: (100 + 300) / 2 = 200 and (-1000 + 0) / 2 = -500.
  const Case cases[] = {
      {"plain", testsupport::WaveBytes(four), 4, {100, -200}},
      {"fmt of 18 bytes", Riff(Fmt(1, 1, 16, 18) + Chunk("data", Samples(four))), 4, {100}},
      {"fmt of 40 bytes, tag 3", Riff(Fmt(3, 1, 16, 40) + Chunk("data", Samples(four))), 0, {}},
      {"8-bit", Riff(Fmt(1, 1, 8) + Chunk("data", Samples(four))), 0, {}},
      {"fmt of 14 bytes (8-bit)", Riff(Fmt(1, 1, 16, 14) + Chunk("data", Samples(four))), 0, {}},
      {"fmt too small", Riff(Fmt(1, 1, 16, 12) + Chunk("data", Samples(four))), 0, {}},
      {"no data", Riff(Fmt(1, 1, 16)), 0, {}},
      {"no fmt", Riff(Chunk("data", Samples(four))), 0, {}},
      {"no channels", Riff(Fmt(1, 0, 16) + Chunk("data", Samples(four))), 0, {}},
      {"rate 0", Riff(Fmt(1, 1, 16, 16, 0) + Chunk("data", Samples(four))), 0, {}},
      {"rate 2 GHz", Riff(Fmt(1, 1, 16, 16, 2000000000) + Chunk("data", Samples(four))), 0, {}},
      {"rate 96 kHz", Riff(Fmt(1, 1, 16, 16, 96000) + Chunk("data", Samples(four))), 4, {100}},
      {"not RIFF", "RIFX" + Riff(Fmt(1, 1, 16)).substr(4), 0, {}},
      {"not WAVE", Riff("").substr(0, 8) + "AVI " + Fmt(1, 1, 16), 0, {}},
      {"header cut short", std::string("RIFF\x10\0\0\0WA", 10), 0, {}},
      {"stereo mixed to mono",
       Riff(Fmt(1, 2, 16) + Chunk("data", Samples({100, 300, -1000, 0}))),
       2,
       {200, -500}},
      // The data chunk claims more than the file holds: the frames there.
      {"data past the end",
       Riff(Fmt(1, 1, 16) + Chunk("data", Samples({1, 2, 3}), 4000)),
       3,
       {1, 2, 3}},
      // An odd-sized chunk before the format is followed by a pad byte.
      {"odd chunk padded",
       Riff(Chunk("LIST", "abc") + std::string(1, '\0') + Fmt(1, 1, 16) +
            Chunk("data", Samples({5, 6}))),
       2,
       {5, 6}},
      {"data before fmt", Riff(Chunk("data", Samples({9, 8})) + Fmt(1, 1, 16)), 2, {9, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tuvix::SourcePlayer player;
    const std::vector<int16_t> before{1, 1, 1};
    // The player starts with three ones, so a refused file must empty it rather than keep the old
    // sound.
    player.SetSamples(before.data(), 3);
    // Cleared after the preset, so only the load's reports count.
    reports.clear();
    player.Load(Write("in.wav", c.bytes));
    EXPECT_EQ(player.FrameCount(), static_cast<int32_t>(c.values));
    const std::vector<int16_t> got = ReadAll(player);
    ASSERT_EQ(got.size(), c.values);
    for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(got[i], c.first[i]);
    // A refused file reports its reason, and an accepted one reports nothing.
    EXPECT_EQ(reports.empty(), c.values > 0);
  }
}

TEST_F(SourceTest, MissingFileKeepsThePreviousSoundRewound) {
  tuvix::SourcePlayer player;
  player.Load(Write("a.wav", testsupport::WaveBytes({10, 20, 30}, 1, 22050)));
  EXPECT_EQ(player.SampleRate(), 22050);
  int16_t one[1];
  // One value is read first, so the load must rewind the kept sound as well as keep it.
  ASSERT_EQ(player.Read(one, 1), 1);
  player.Load(dir / "missing.wav");
  EXPECT_EQ(ReadAll(player), (std::vector<int16_t>{10, 20, 30}));
  // The failed open is reported with exactly this text and nothing else.
  EXPECT_EQ(reports, std::vector<std::string>{"WAVReader: fopen"});
}

TEST_F(SourceTest, ReadsStopAtTheEndAndRewind) {
  tuvix::SourcePlayer player;
  const std::vector<int16_t> values{1, 2, 3, 4, 5};
  player.SetSamples(values.data(), 5);
  int16_t area[4];
  EXPECT_EQ(player.Read(area, 4), 4);
  // Only one value is left, and it lands at the front of the area.
  EXPECT_EQ(player.Read(area, 4), 1);
  EXPECT_EQ(area[0], 5);
  // At the end, reads return 0 until a rewind.
  EXPECT_EQ(player.Read(area, 4), 0);
  player.Rewind();
  EXPECT_EQ(player.Read(area, 2), 2);
  EXPECT_EQ(area[1], 2);
}

// The same 16-bit sine helper as in the module tests.
std::vector<int16_t> Sine(double hz, int count, double level = 12000.0) {
  std::vector<int16_t> v(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    v[static_cast<size_t>(i)] =
        static_cast<int16_t>(std::lround(level * std::sin(2.0 * M_PI * hz * i / 44100.0)));
  return v;
}

// Rising zero crossings per second of the values.
double CrossingRate(const std::vector<int16_t>& v) {
  int crossings = 0;
  for (size_t i = 1; i < v.size(); ++i)
    if (v[i] >= 0 && v[i - 1] < 0) ++crossings;
  return crossings * 44100.0 / static_cast<double>(v.size());
}

TEST_F(SourceTest, RateOneOnAFreshSourceBuildsNoReaderAndHalfRateHalvesThePitch) {
  tuvix::SourcePlayer player;
  const std::vector<int16_t> sine = Sine(440.0, 44100);
  player.SetSamples(sine.data(), 44100);
  player.SetRate(1.0);
  // A rate of 1.0 on a fresh source builds no rate reader.
  EXPECT_FALSE(player.HasReader());
  player.SetRate(0.5);
  ASSERT_TRUE(player.HasReader());
  EXPECT_DOUBLE_EQ(player.Rate(), 0.5);
  // Segments of whole periods, 200 to 2000 values long, over the whole voice.
  const std::vector<int32_t>& segments = *player.Segments();
  ASSERT_GT(segments.size(), 22u);
  for (size_t i = 1; i < segments.size(); ++i) {
    EXPECT_GE(segments[i] - segments[i - 1], 200);
    EXPECT_LT(segments[i] - segments[i - 1], 2000);
  }
  const std::vector<int16_t> out = ReadAll(player, 22050);
  ASSERT_EQ(out.size(), 22050u);
  // At half rate, 22050 values of a 440 Hz tone cross about 220 times per second.
  EXPECT_NEAR(CrossingRate(out), 220.0, 10.0);
  // The reader stays; a load drops it.
  player.SetRate(1.0);
  // Once built, the reader survives a return to rate 1.0.
  EXPECT_TRUE(player.HasReader());
  player.Load(Write("s.wav", testsupport::WaveBytes(sine)));
  EXPECT_FALSE(player.HasReader());
}

TEST(SegmentTest, AnalysisCases) {
  // Crossings every 100 values, all within 200 of the first one.
  std::vector<int16_t> shortRun = Sine(441.0, 250);
  EXPECT_TRUE(tuvix::AnalyseSegments(shortRun.data(), 250).empty());
  // No crossing at all.
  const std::vector<int16_t> flat(3000, 500);
  EXPECT_TRUE(tuvix::AnalyseSegments(flat.data(), 3000).empty());
  // Sparse crossings with flat stretches between them.
  std::vector<int16_t> gaps(20000, 0);
  // Each -1000 is followed by a 0, a rising crossing every 300 values, which is over the 200
  // minimum.
  for (size_t i = 0; i < gaps.size(); i += 300) gaps[i] = -1000;
  const std::vector<int32_t> segments = tuvix::AnalyseSegments(gaps.data(), 20000);
  ASSERT_GT(segments.size(), 10u);
  for (size_t i = 1; i < segments.size(); ++i) EXPECT_GE(segments[i] - segments[i - 1], 200);
  // A periodic wave: every segment a whole number of periods (100 values).
  const std::vector<int16_t> sine = Sine(441.0, 20000);
  // Every segment boundary is a multiple of 100.
  for (int32_t s : tuvix::AnalyseSegments(sine.data(), 20000)) EXPECT_EQ(s % 100, 0) << s;
}

}  // namespace
