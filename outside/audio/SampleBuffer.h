// Sample data shared by the facets that name a sound and by every render
// snapshot that plays it: a counted buffer, freed on the user-interface
// thread when the last holder lets go. A WAV file is mapped as it stands; a
// pxd sound is decoded once, when it is set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/WaveFile.h"

namespace audioengine {

class SampleBuffer {
 public:
  // 16-bit frames, interleaved when stereo; null and 0 frames when empty.
  const int16_t* Data() const { return m_data; }
  int32_t Frames() const { return m_frames; }
  int Channels() const { return m_channels; }
  double Rate() const { return m_rate; }
  bool Empty() const { return m_frames <= 0 || m_data == nullptr; }

  // Backslashes count as folder separators; a missing or unusable file
  // gives null.
  static std::shared_ptr<const SampleBuffer> FromWave(const std::string& path);
  // The blocks of a pxd file, decoded up to `bytes` bytes per channel.
  static std::shared_ptr<const SampleBuffer> FromPxd(const std::string& path, int32_t leftOffset,
                                                     int32_t leftSize, int32_t rightOffset,
                                                     int32_t rightSize, int32_t bytes);
  // Frames given in memory (tools and tests).
  static std::shared_ptr<const SampleBuffer> FromFrames(std::vector<int16_t> frames, int channels,
                                                        double rate = 44100.0);

 private:
  vandrel::WaveFile m_wave;
  std::vector<int16_t> m_decoded;
  const int16_t* m_data = nullptr;
  int32_t m_frames = 0;
  int m_channels = 1;
  double m_rate = 44100.0;
};

// One interpolated frame of a sample at a fractional frame position; silence
// outside the sample. The one place a voice reads sample data.
inline void ReadFrame(const SampleBuffer& s, double pos, float& left, float& right) {
  constexpr float kScale = 1.0f / 32768.0f;
  const int32_t frames = s.Frames();
  if (!(pos >= 0.0) || pos >= static_cast<double>(frames)) {
    left = right = 0.0f;
    return;
  }
  const auto i = static_cast<int32_t>(pos);
  const auto frac = static_cast<float>(pos - i);
  const int32_t j = i + 1 < frames ? i + 1 : i;
  const int16_t* d = s.Data();
  if (s.Channels() == 2) {
    left = (d[2 * i] + (d[2 * j] - d[2 * i]) * frac) * kScale;
    right = (d[2 * i + 1] + (d[2 * j + 1] - d[2 * i + 1]) * frac) * kScale;
  } else {
    left = right = (d[i] + (d[j] - d[i]) * frac) * kScale;
  }
}

}  // namespace audioengine
