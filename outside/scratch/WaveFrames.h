// A stereo frame of a 16-bit wave at a fractional frame position, straight
// between the frames around it; positions run around the wave's end in both
// directions. Shared by the rendering of the scratch library and the live
// playback of Fimbrel. Never allocates, so a sound thread may call it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sound/WaveFile.h"

namespace scratch {

inline int64_t WrapFrame(int64_t value, int64_t length) {
  const int64_t r = value % length;
  return r < 0 ? r + length : r;
}

inline void FrameAt(const int16_t* data, int64_t length, int32_t channels, double position,
                    double& left, double& right) noexcept {
  left = right = 0.0;
  if (length <= 0 || channels <= 0 || data == nullptr || !std::isfinite(position)) return;
  const double whole = std::floor(position);
  const double f = position - whole;
  const int64_t a = WrapFrame(int64_t(std::fmod(whole, double(length))), length);
  const int64_t b = (a + 1) % length;
  const int32_t second = channels > 1 ? 1 : 0;
  const auto sample = [&](int64_t frame, int32_t channel) {
    return double(data[frame * channels + channel]);
  };
  left = sample(a, 0) + (sample(b, 0) - sample(a, 0)) * f;
  right = sample(a, second) + (sample(b, second) - sample(a, second)) * f;
}

inline int16_t Clip16(double value) noexcept {
  return int16_t(std::clamp(std::lround(value), long(-32768), long(32767)));
}

}  // namespace scratch
