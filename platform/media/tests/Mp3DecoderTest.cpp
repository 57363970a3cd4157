/*
 * Tests Mp3Decoder, which decodes an MP3 from a file or from memory in steps of a byte count and
 * turns every source into 44100 Hz stereo 16-bit samples. DecodeAll keeps stepping until the state
 * leaves Running and records the progress after each step. The tests then check frame counts,
 * sample levels, progress in thousandths, failure on input that holds no audio, and the 44-byte
 * wave header that PcmWaveHeader writes.
 */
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

// Each Step reads up to stepBytes and appends what it decodes to samples. A decoder that is not
// Running on entry gives an empty progress list.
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

// An information frame that claims 3.2 billion frames, then little else
// (found by mp3_decode_fuzz): the library's own resampler walked every
// claimed frame before answering.
const std::string kClaimsBillionsOfFrames(
    "\x00\x00\x00\x00\x00\x00\x08\xa6\x00\x23\x54\x53\x53\x45\x00\x00\x00\x0f\x00\x00\x03\x4c\x61"
    "\x76"
    "\x66\x35\x39\x2e\x32\x37\x2e\x31\x30\x30\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\xf3"
    "\x80"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x49\x6e\x66\x6f\x00"
    "\x00"
    "\x00\xb5\xbf\xc9\xe6\xfe\x73\x46\x3b\xfc\xac\xc2\x7f\xf5\xb3\x66\xcf\xa7\x67\x9b\xd5\xba\xf8"
    "\x16"
    "\x4c\x41\x64\xca\x67\x17\x65\x34\x41\x4d\x86\x0e\x70\x81\x00\x08\x48\xe2\xf0\x38\xf1\x0a\x16"
    "\x80"
    "\x39\x9b\xf1\x30\xde\x6e\x0c\xa8\xcc\x95\x0c\xdc\x0e\x86\x06\xe6\x08\x00\xff\xf3\x82\x64\xc5"
    "\x10"
    "\x2c\x47\x0e\x00\xaf\x88\x00\x00\x00\x03\x48\x01\x40\x00\x00\x33\xc1\xab\xff\xff\xff\xff\xff"
    "\xff"
    "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"
    "\x83"
    "\x57\x15\xcc\x19\x80\x3a\x63\x8c\x9f\x20\xa3\x1a\x28\x11\x0a\x90\xef\x88\x5c\x64\xc3\xe0\x0c"
    "\x50"
    "\x27\x23\x54\x53\x53\x45\x00\x00\x00\x0f\x00\x00\x03\x4c\x61\x76\x66\x35\x39\x2e\x32\x37\x2e"
    "\x31"
    "\x30\x30\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\xf3\x80\x00\x00\x00\x00\x00\x00\x00"
    "\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x49\x6e\x66\x6f\x00\x00\x00\xb5\xbf\xc9\xe6\xfe\x73"
    "\x46"
    "\x3b\xfc\xac\xc2\x7f\xf5\xb3\x66\xcf\xa7\x67\x9b\xd5\xba\xf8\x16\x4c\x41\x64\xca\x67\x17\x65"
    "\x34"
    "\x41\x4d\x86\x0e\x70\x81\x00\x08\x48\xe2\xf0\x38\xf1\x0a\x16\x80\xde\x30\x6e\xf1\x39\x9b\x0c"
    "\xa8"
    "\xcc\x95\x0c\xdc\x0e\x86\x06\xe6\x08\x00\xff\xf3\x82\x64\xc5\x10\x2c\x47\x0e\x00\xaf\x88\x00"
    "\x00"
    "\x00\x03\x48\x01\x40\x00\x00\x33\xc1\xab\x83\x57\x15\xcc\x19\x80\x3a\x63\x8c\x9f\x20\xa3\x1a"
    "\x28"
    "\x11\x0a\x90\xef\x88\x5c\x64\xc3\xe0\x0c\x50\x27\x00\xf9\x83\x23\x0e\x48\xcc\x8a\xd5\xd4\xcc"
    "\xb4"
    "\xe2\xcb\x00\xf9\x83\x23\x0e\x48\xcc\x8a\xd5\xd4\xcc\xb4\xe2\xcb\x17\x39\x13\x16\x40\xe6\x11"
    "\x01"
    "\x9b\x20\x44\x58\x81\x31\x34\x4f\x14\x7f\xe2\xe7\x20\xe2\xe0\x27\x0d\x0a\xe8\x31\x99\x32\x45"
    "\x4c"
    "\x88\xb1\x16\x31\x22\xa4\x54\xcb\xff\xe4\x5c\xae\x45\x07\x30\x9c\x1c\xf2\x0e\x4f\x90\x42\x28",
    479);

double Rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  // Root mean square of the samples; an empty vector gives 0 instead of dividing by zero.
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
    // For example, 2.0 s at 48000 Hz expects 88200 output frames, within 1152 either way.
    const double expected = c.seconds * 44100;
    EXPECT_NEAR(static_cast<double>(d.FramesDecoded()), expected, 1152);
    // Two interleaved samples per frame, as the output is stereo.
    EXPECT_EQ(r.samples.size(), d.FramesDecoded() * 2);
    EXPECT_EQ(d.SourceRate(), c.rate);
    EXPECT_EQ(d.SourceChannels(), c.channels);
    // An RMS above 3000 shows that the tone came through rather than silence.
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
  // Only the first half of the bytes is given. The decoder must still end in Done, with about
  // 22050 frames, within two times 1152.
  ASSERT_TRUE(half.OpenMemory(bytes.data(), bytes.size() / 2));
  const Decoded h = DecodeAll(half);
  ASSERT_EQ(h.state, Mp3Decoder::State::Done) << h.error;
  EXPECT_NEAR(static_cast<double>(half.FramesDecoded()), 22050, 2 * 1152);
}

TEST(Mp3Decoder, InputWithoutAudioFailsWithAReason) {
  testsupport::TempDir dir("mp3dec");
  std::string noise(20000, '\0');
  uint32_t x = 12345;
  // A fixed seed makes the noise the same on every run; each byte is the top eight bits of the
  // next value.
  for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  testsupport::WriteFile(dir / "noise.mp3", noise);
  testsupport::WriteFile(dir / "empty.mp3", "");
  testsupport::WriteFile(dir / "text.mp3", "not an mp3 at all");
  testsupport::WriteFile(dir / "claims.mp3", kClaimsBillionsOfFrames);
  for (const char* name : {"noise.mp3", "empty.mp3", "text.mp3", "claims.mp3"}) {
    SCOPED_TRACE(name);
    Mp3Decoder d;
    // Opening an existing file succeeds whatever it holds; the failure only shows while stepping.
    ASSERT_TRUE(d.OpenFile(dir / name));
    const Decoded r = DecodeAll(d);
    EXPECT_EQ(r.state, Mp3Decoder::State::Failed);
    EXPECT_FALSE(r.error.empty());
    std::vector<int16_t> more;
    EXPECT_EQ(d.Step(more), Mp3Decoder::State::Failed);  // stays failed, reads nothing
    EXPECT_TRUE(more.empty());
  }
  // A missing file and a folder fail already at OpenFile, leave the state Failed and name the path
  // in the error.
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
  // Reads four bytes little-endian, the byte order in which wave headers store their numbers.
  auto u32 = [&](int at) {
    return static_cast<uint32_t>(h[at] | h[at + 1] << 8 | h[at + 2] << 16 | h[at + 3] << 24);
  };
  // 1036 is the 1000 data bytes plus the 36 header bytes after this field. The byte rate is 44100
  // x 2 channels x 2 bytes = 176400, and one frame takes 4 bytes.
  EXPECT_EQ(u32(4), 1036u);
  EXPECT_EQ(u32(24), 44100u);
  EXPECT_EQ(u32(28), 176400u);
  EXPECT_EQ(h[22], 2);
  EXPECT_EQ(h[32], 4);
  EXPECT_EQ(h[34], 16);
  EXPECT_EQ(u32(40), 1000u);
}

}  // namespace
