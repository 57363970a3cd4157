/*
 * Mixes each stereo frame with two taps of a delay line that holds only the dry input. The phase
 * steps by the stored increment every frame, and its triangle value moves the two taps' delays in
 * opposite directions.
 */
#include "dsp/effects/Chorus.h"

#include <cmath>
#include <limits>

namespace vandrel {

Chorus::Chorus() : m_line(kLineFrames, StereoFrame{kSilenceValue, kSilenceValue}) {}

void Chorus::SetSpeed(double speed) {
  // Example: speed 1 gives 400000, a triangle period of about 10737 frames. The clamps done in
  // double keep the cast from overflowing.
  const double increment = std::trunc(speed * 400000.0);
  constexpr double kLo = std::numeric_limits<int32_t>::min();
  constexpr double kHi = std::numeric_limits<int32_t>::max();
  int32_t value = 0;
  if (increment >= kHi) {
    value = std::numeric_limits<int32_t>::max();
  } else if (increment <= kLo) {
    value = std::numeric_limits<int32_t>::min();
  } else if (!std::isnan(increment)) {
    value = static_cast<int32_t>(increment);
  }
  m_increment.store(value, std::memory_order_relaxed);
}

void Chorus::Process(StereoFrame* begin, StereoFrame* end) {
  // Read once per call, so new settings take effect at the next block. A negative increment
  // becomes a large unsigned step, which runs the triangle backwards.
  const uint32_t increment = static_cast<uint32_t>(m_increment.load(std::memory_order_relaxed));
  const float drive = m_drive.load(std::memory_order_relaxed);
  for (StereoFrame* f = begin; f < end; ++f) {
    const StereoFrame x = *f;
    const uint32_t at = m_write;  // where x goes: 0 frames back
    m_line[at] = x;
    m_write = (m_write + 1) & kLineMask;
    const uint32_t e = Triangle(m_phase);
    // The unsigned subtraction wraps modulo 2^32, which 1024 divides, so masking finds the right
    // slot even when at is small.
    const StereoFrame& tap1 = m_line[(at - (509 + e)) & kLineMask];
    const StereoFrame& tap2 = m_line[(at - (1021 - e)) & kLineMask];
    m_phase += increment;
    f->left = x.left + drive * (tap1.left + tap2.left);
    f->right = x.right + drive * (tap1.right + tap2.right);
  }
}

void Chorus::Clear() { FillFrames(m_line.data(), m_line.data() + m_line.size(), kSilenceValue); }

}  // namespace vandrel
