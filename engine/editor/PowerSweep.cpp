/*
 * Implements the power sweep in three parts. The user-interface setters turn slider values into
 * atomic settings (squared cutoff, capped resonance, direction value, per-frame decay), which
 * Process reads once per block and runs through one four-stage ladder per channel. A decaying
 * envelope added to the cutoff opens the filter; Restart sets the envelope back to the depth. The
 * display keeps its own copies of the last cutoff and direction, plus cycles derived from the beat
 * length, so SetBeatLength should come before SetTime or RecomputeSweepCycles.
 */
#include "editor/PowerSweep.h"

#include <algorithm>
#include <cmath>

namespace vandrel {

namespace {
constexpr float kHalfPi = 1.570796f;

float SinSquared(float x) {
  const float s = std::sin(x);
  return s * s;
}
}  // namespace

// ---- settings and display (user-interface thread) ----

void PowerSweep::SetCutOff(double cutoff) {
  m_lastCutoff = cutoff;
  // The filter uses the square of the cutoff, for example 0.5 becomes 0.25, which gives finer
  // control near closed.
  m_cutoffSquared.store(static_cast<float>(cutoff * cutoff), std::memory_order_relaxed);
  UpdateDisplaySweep();
}

void PowerSweep::SetResonance(double resonance) {
  // Only the top is capped, so 0.9 becomes 0.82; values below 0.82 pass unchanged.
  m_resonance.store(static_cast<float>(std::min(resonance, 0.82)), std::memory_order_relaxed);
}

void PowerSweep::SetDirection(double direction) {
  // Slider 0 gives +1, 0.5 gives 0 and 1 gives -1.
  m_directionValue = 1.0 - 2.0 * direction;
  m_direction.store(static_cast<float>(m_directionValue), std::memory_order_relaxed);
  UpdateDisplaySweep();
}

void PowerSweep::UpdateDisplaySweep() {
  // Cutoff 0.5 with direction value 1 and 0.25 cycles gives an end of 1.5 and a start of 1.25.
  m_displayEnd = m_lastCutoff + m_directionValue;
  m_displayStart = m_displayEnd - m_directionValue * m_sweepCycles;
}

void PowerSweep::SetTime(double bars, double masterTempo) {
  // Keeps the two divisions below finite.
  if (bars == 0.0) bars = 1e-34;
  m_sweepTime = bars;
  // While the beat length is still -1, the cycles come out negative.
  m_sweepCycles = m_beatLength / (bars * 8.0);
  // Bars × 4 beats × 60/tempo seconds × 44100 frames. For example, 1 bar at 120 bpm is 88200
  // frames, and the decay is 0.5^(1/88200) per frame.
  const double halfLife = bars * 60.0 / masterTempo * 176400.0;  // frames
  m_decay.store(static_cast<float>(std::pow(0.5, 1.0 / halfLife)), std::memory_order_relaxed);
}

void PowerSweep::RecomputeSweepCycles() {
  // Once a time is set, SetTime has replaced a 0 with 1e-34, so this check only skips the case
  // where no time was ever set.
  if (m_sweepTime != 0.0) m_sweepCycles = m_beatLength / (m_sweepTime * 8.0);
}

void PowerSweep::SetDisplayShape(float level, float width, float height) {
  m_level = level;
  m_width = width;
  m_height = height;
}

float PowerSweep::GetDepth() const {
  return std::fabs(m_direction.load(std::memory_order_relaxed));
}

double PowerSweep::DisplayValue(double x, double played) {
  // The cap on the cycles is stored, so it stays for later calls and for GetSweepCycles.
  if (m_sweepCycles > 1.0) m_sweepCycles = 1.0;
  // The centre moves from the display start to the display end as the played part goes from 0 to
  // 1.
  const float centre = static_cast<float>(
      std::fabs(m_displayStart + played * (m_displayEnd - m_displayStart)) - 0.175);
  // The display runs from the right, so x = 1 is e = 0.
  const float e = static_cast<float>(1.0 - x);
  const float a = m_level;
  const float h = m_height;
  const float w = m_width;
  const float m = w * 0.5f;
  float value;
  // A direction value of exactly 0 takes the high-pass shape here, while the filter stays
  // low-pass.
  if (m_directionValue > 0.0) {  // low-pass shape
    if (e <= centre) {
      value = a;
    } else if (e <= centre + m) {
      // Across the first half width the value rises from a to a + h. Across the second half it
      // falls to 0 at centre + w, so the shape is continuous with the 0 beyond.
      value = a + h * SinSquared(kHalfPi * (e - centre) / m);
    } else if (e <= centre + w) {
      value = (a + h) * (1.0f - SinSquared(kHalfPi * (e - centre - m) / m));
    } else {
      value = 0.0f;
    }
  } else {  // high-pass shape
    if (e <= centre) {
      value = 0.0f;
    } else if (e <= centre + m) {
      // The high-pass mirror: it rises from 0 to a + h, then settles to a at centre + w.
      value = (a + h) * SinSquared(kHalfPi * (e - centre) / m);
    } else if (e <= centre + w) {
      value = a + h - h * SinSquared(kHalfPi * (e - centre - m) / m);
    } else {
      value = a;
    }
  }
  return std::clamp(static_cast<double>(value), 0.0, 1.0);
}

// ---- filter (processing thread) ----

void PowerSweep::Restart() { m_envelope = GetDepth(); }

// Four cascaded one-pole stages, each of the form p·(input + previous input) − k·output. The
// fourth stage's output, scaled by r, is fed back and subtracted at the input, which gives the
// resonance.
float PowerSweep::Stage::Run(float in, float k, float p, float r) {
  const float x = in - r * y4;
  y1 = x * p + oldX * p - k * y1;
  y2 = y1 * p + oldY1 * p - k * y2;
  y3 = y2 * p + oldY2 * p - k * y3;
  y4 = y3 * p + oldY3 * p - k * y4;
  oldX = x;
  oldY1 = y1;
  oldY2 = y2;
  oldY3 = y3;
  return y4;
}

void PowerSweep::Process(StereoFrame* begin, StereoFrame* end) {
  const float cutoffSquared = m_cutoffSquared.load(std::memory_order_relaxed);
  const float resonance = m_resonance.load(std::memory_order_relaxed);
  const float decay = m_decay.load(std::memory_order_relaxed);
  // The mode is read once, so a direction change takes effect at the next block.
  const bool highPass = IsHighPass();
  for (StereoFrame* f = begin; f < end; ++f) {
    // At the start the envelope equals the depth, so a depth of 1 opens the filter fully. The
    // envelope then decays toward the squared cutoff.
    const float cut = std::clamp(cutoffSquared + m_envelope, 0.0f, 1.0f);
    const double fd = cut;
    // A cut of 1 gives k = 1 and p = 1, and a cut of 0 gives k = −1 and p = 0. A cut of 0.5 gives
    // k = 0.4 and p = 0.7.
    m_k = static_cast<float>(3.6 * fd - 1.6 * fd * fd - 1.0);
    m_p = (m_k + 1.0f) * 0.5f;
    // Resonance feedback grows as p falls; at p = 1 it equals the resonance setting.
    m_r = resonance * std::exp((1.0f - m_p) * 1.386249f);
    // The decay is applied after this frame's coefficients, so the first frame uses the full
    // envelope.
    m_envelope *= decay;
    const float left = m_left.Run(f->left, m_k, m_p, m_r);
    const float right = m_right.Run(f->right, m_k, m_p, m_r);
    if (highPass) {
      f->left -= left;
      f->right -= right;
    } else {
      f->left = left;
      f->right = right;
    }
  }
}

}  // namespace vandrel
