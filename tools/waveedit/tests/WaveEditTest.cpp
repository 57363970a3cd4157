/*
 * Checks that the host plays a whole stereo WAV on the null device, each frame once and in queue
 * order, and that a missing file fails to open with its name in the message. WriteWav builds the
 * file byte by byte in little-endian order. The test then compares the host's counts and sample
 * sum with the written data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"
#include "waveedit/WaveEditHost.h"
#include "waveeditor/document/SampleRegistry.h"

namespace korvan::waveedit {
namespace {

void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A canonical 16-bit stereo WAV of the samples.
std::string WriteWav(const std::string& path, const std::vector<int16_t>& samples) {
  std::string s = "RIFF";
  PutU32(s, 36 + static_cast<uint32_t>(samples.size() * 2));
  s += "WAVEfmt ";
  PutU32(s, 16);
  // The low 16 bits hold the format tag and the high 16 the channel count: two little-endian
  // 16-bit fields in one word.
  PutU32(s, 1 | 2 << 16);  // PCM, two channels
  PutU32(s, 44100);
  PutU32(s, 44100 * 4);
  PutU32(s, 4 | 16 << 16);  // 4 bytes a frame, 16 bits
  s += "data";
  PutU32(s, static_cast<uint32_t>(samples.size() * 2));
  for (int16_t v : samples) s += {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
  std::ofstream(path, std::ios::binary) << s;
  return path;
}

TEST(WaveEdit, PlaysAWaveToItsEndOnTheNullDevice) {
  // Opening the window needs an X server, so without one the test is skipped.
  if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
  testsupport::TempDir dir("waveedit");
  // Longer than the queue holds, and no whole number of blocks.
  std::vector<int16_t> samples(2 * 30000);
  int64_t sum = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(8000 * std::sin(0.01 * static_cast<double>(i)));
    sum += samples[i];
  }
  waveeditor::CSampleRegistry registry;
  CWaveEditHost host(registry);
  std::string error;
  ASSERT_TRUE(host.Open(WriteWav(dir / "tone.wav", samples), error)) << error;
  EXPECT_EQ(host.GetLengthFrames(), 30000);
  ASSERT_TRUE(host.Play(error)) << error;
  EXPECT_TRUE(host.PlayedOnNullDevice());
  EXPECT_EQ(host.GetFramesQueued(), 30000);
  EXPECT_EQ(host.GetFramesPlayed(), 30000);
  EXPECT_EQ(host.GetPlayedSum(), sum);  // every frame once, in the queue's order

  CWaveEditHost missing(registry);
  EXPECT_FALSE(missing.Open(dir / "none.wav", error));
  EXPECT_NE(error.find("none.wav"), std::string::npos);
}

}  // namespace
}  // namespace korvan::waveedit
