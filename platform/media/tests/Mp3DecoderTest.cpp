#include "media/Mp3Decoder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "media/fixture/Mp3Fixture.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

using platform::media::Mp3Decoder;

namespace {

struct Decoded {
  Mp3Decoder::State state = Mp3Decoder::State::Closed;
  std::vector<int16_t> samples;
  std::vector<int32_t> progress;  // after every step
  std::string error;
};

Decoded DecodeAll(Mp3Decoder& d, size_t stepBytes = Mp3Decoder::kStepBytes) {
  Decoded r;
  while (d.GetState() == Mp3Decoder::State::Running) {
    d.Step(r.samples, stepBytes);
    r.progress.push_back(d.Progress());
  }
  r.state = d.GetState();
  r.error = d.Error();
  return r;
}

double Rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(Mp3Decoder, EverySourceBecomes44100HzStereo) {
  struct Case {
    int rate, channels;
    double seconds;
  } cases[] = {{48000, 1, 2.0}, {44100, 2, 1.0}, {22050, 1, 1.0}, {32000, 2, 0.5}};
  testsupport::TempDir dir("mp3dec");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
    const std::string path = dir / "tone.mp3";
    ASSERT_TRUE(mp3fixture::WriteMp3(path, mp3fixture::Sine(c.seconds, c.rate, c.channels),
                                     c.channels, c.rate));
    Mp3Decoder d;
    ASSERT_TRUE(d.OpenFile(path));
    const Decoded r = DecodeAll(d);
    ASSERT_EQ(r.state, Mp3Decoder::State::Done) << r.error;
    const double expected = c.seconds * 44100;
    EXPECT_NEAR(static_cast<double>(d.FramesDecoded()), expected, 1152);
    EXPECT_EQ(r.samples.size(), d.FramesDecoded() * 2);
    EXPECT_EQ(d.SourceRate(), c.rate);
    EXPECT_EQ(d.SourceChannels(), c.channels);
    EXPECT_GT(Rms(r.samples), 3000.0);  // the tone, not silence
    EXPECT_EQ(r.progress.back(), 1000);
  }
}

TEST(Mp3Decoder, MemoryStepsReportProgressInThousandths) {
  testsupport::TempDir dir("mp3dec");
  const std::string path = dir / "tone.mp3";
  ASSERT_TRUE(mp3fixture::WriteMp3(path, mp3fixture::Sine(1.0, 44100, 2), 2, 44100));
  const std::string bytes = testsupport::ReadFile(path);
  Mp3Decoder d;
  ASSERT_TRUE(d.OpenMemory(bytes.data(), bytes.size()));
  EXPECT_EQ(d.Size(), bytes.size());
  const Decoded r = DecodeAll(d, 1000);
  ASSERT_EQ(r.state, Mp3Decoder::State::Done) << r.error;
  // One step per 1000 bytes; each reports bytes read x 1000 / size.
  ASSERT_EQ(r.progress.size(), (bytes.size() + 999) / 1000);
  EXPECT_EQ(r.progress[0], static_cast<int32_t>(1000 * 1000 / bytes.size()));
  EXPECT_TRUE(std::is_sorted(r.progress.begin(), r.progress.end()));
  EXPECT_NEAR(static_cast<double>(d.FramesDecoded()), 44100, 1152);

  // The first half of the file still gives its frames.
  Mp3Decoder half;
  ASSERT_TRUE(half.OpenMemory(bytes.data(), bytes.size() / 2));
  const Decoded h = DecodeAll(half);
  ASSERT_EQ(h.state, Mp3Decoder::State::Done) << h.error;
  EXPECT_NEAR(static_cast<double>(half.FramesDecoded()), 22050, 2 * 1152);
}

TEST(Mp3Decoder, InputWithoutAudioFailsWithAReason) {
  testsupport::TempDir dir("mp3dec");
  std::string noise(20000, '\0');
  uint32_t x = 12345;
  for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  testsupport::WriteFile(dir / "noise.mp3", noise);
  testsupport::WriteFile(dir / "empty.mp3", "");
  testsupport::WriteFile(dir / "text.mp3", "not an mp3 at all");
  for (const char* name : {"noise.mp3", "empty.mp3", "text.mp3"}) {
    SCOPED_TRACE(name);
    Mp3Decoder d;
    ASSERT_TRUE(d.OpenFile(dir / name));
    const Decoded r = DecodeAll(d);
    EXPECT_EQ(r.state, Mp3Decoder::State::Failed);
    EXPECT_FALSE(r.error.empty());
    std::vector<int16_t> more;
    EXPECT_EQ(d.Step(more), Mp3Decoder::State::Failed);  // stays failed, reads nothing
    EXPECT_TRUE(more.empty());
  }
  for (const std::string& path : {dir / "missing.mp3", dir.Path()}) {
    Mp3Decoder d;
    EXPECT_FALSE(d.OpenFile(path));
    EXPECT_EQ(d.GetState(), Mp3Decoder::State::Failed);
    EXPECT_NE(d.Error().find(path), std::string::npos);
  }
}

TEST(Mp3Decoder, WaveHeaderDescribes16BitPcm) {
  uint8_t h[44];
  platform::media::PcmWaveHeader(h, 1000, 2, 44100);
  const std::string bytes(reinterpret_cast<const char*>(h), 44);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(bytes.substr(36, 4), "data");
  auto u32 = [&](int at) {
    return static_cast<uint32_t>(h[at] | h[at + 1] << 8 | h[at + 2] << 16 | h[at + 3] << 24);
  };
  EXPECT_EQ(u32(4), 1036u);
  EXPECT_EQ(u32(24), 44100u);
  EXPECT_EQ(u32(28), 176400u);
  EXPECT_EQ(h[22], 2);
  EXPECT_EQ(h[32], 4);
  EXPECT_EQ(h[34], 16);
  EXPECT_EQ(u32(40), 1000u);
}

}  // namespace
