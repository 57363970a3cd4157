// 16-bit PCM WAV files as bytes, for tests that hand the system a wave or
// read one it wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A whole WAV file: a 44-byte header and the interleaved samples.
std::string WaveBytes(const std::vector<int16_t>& samples, int channels = 1, int rate = 44100);

struct WaveData {
  int channels = 0;
  int rate = 0;
  std::vector<int16_t> samples;  // interleaved
  size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// The samples of a 16-bit PCM file with a 44-byte header ("RIFF", "fmt ",
// "data"); channels 0 when the bytes are not such a file.
WaveData ReadWaveBytes(const std::string& bytes);

}  // namespace testsupport
