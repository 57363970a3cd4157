// The voice effects and their building blocks. An effect works in place on
// mono floats at 44100 Hz (full scale 1.0). Every line lives inside the
// effect object: creating one is one allocation, processing allocates nothing.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <memory>

#include "dsp/effects/Biquad.h"
#include "dsp/effects/Reverb.h"
#include "voicefx/TuvixDSP.h"
#include "zvac/ZvRand15.h"

namespace tuvix {

// A tiny value (about 1.6e-34) that fills delay lines: audible as silence,
// yet never a denormal.
inline const float kGuardValue = std::bit_cast<float>(0x0704EC3Du);

// One second-order section: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.
struct Biquad {
  vandrel::BiquadCoefficients c;
  float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;

  float Process(float x) {
    const float y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
  void Reset() { x1 = x2 = y1 = y2 = 0.0f; }
  // The designs at 44100 Hz with the library's pi (3.141592).
  void LowShelf(float frequency, float gainDb);
  void Peak(float frequency, float gainDb, float bandwidth);  // bandwidth = 1 / Q
  void HighShelf(float frequency, float gainDb);
};

// A low shelf, a peak and a high shelf, each bypassed while its gain is 0.
class ShelfFilterSet {
 public:
  void SetLowShelf(float frequency, float gainDb);
  void SetPeak(float frequency, float gainDb, float bandwidth);
  void SetHighShelf(float frequency, float gainDb);
  void Process(float* values, int32_t count);
  void Reset();

 private:
  // A filter coming out of bypass starts from a clear state.
  static void Enable(Biquad& filter, bool& bypass, float gainDb);

  Biquad m_low, m_peak, m_high;
  bool m_lowBypass = true, m_peakBypass = true, m_highBypass = true;
};

// A 512-value delay line read at two LFO-swept taps (integer arithmetic).
class ModDelay {
 public:
  ModDelay(uint32_t increment, uint16_t depth, uint16_t baseDelay);
  // Writes `x` at the position and answers the mean of the two taps.
  float Step(float x);
  void Reset();

 private:
  float Tap(uint32_t t) const;

  uint32_t m_phase = 0;
  uint32_t m_increment;
  std::array<float, 512> m_line;
  uint32_t m_position = 0;
  uint16_t m_depth;
  uint16_t m_baseDelay;
};

// A feedback echo on a line of Size values (a power of two).
template <int32_t Size>
class EchoLine {
  static_assert((Size & (Size - 1)) == 0, "the line wraps by masking");

 public:
  EchoLine(int32_t delay, float feedback, float mix)
      : m_delay(delay), m_feedback(feedback), m_mix(mix) {
    Reset();
  }
  void Process(float* values, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      m_line[static_cast<size_t>(m_position)] = m_feedback * m_last + values[i];
      m_last = m_line[static_cast<size_t>((m_position - m_delay) & (Size - 1))];
      values[i] += m_mix * m_last;
      m_position = (m_position + 1) & (Size - 1);
    }
  }
  void Reset() {
    m_line.fill(kGuardValue);
    m_last = 0.0f;
    m_position = 0;
  }

 private:
  std::array<float, Size> m_line;
  int32_t m_position = 0;
  float m_last = 0.0f;
  int32_t m_delay;
  float m_feedback;
  float m_mix;
};

// x (2 - x) above 0, x (x + 2) otherwise, applied min(mode, 4) times.
float SaturationFold(float x, int32_t mode);

// The engine reverb's combs and allpasses on one channel, lines inside.
class MonoReverb {
 public:
  // Wet 1/3, room 0.5, dry 0, damping 0.5.
  MonoReverb();
  void SetRoomSize(float value);  // comb feedback 0.28 r + 0.7
  void SetDamping(float value);   // 0.4 d
  void SetWet(float value) { m_wet = 3.0f * value; }
  void SetDry(float value) { m_dry = 2.0f * value; }
  void Process(float* values, int32_t count);
  void Reset();

 private:
  static constexpr int32_t kLineTotal =
      1116 + 1188 + 1277 + 1356 + 1422 + 1491 + 1557 + 1617 + 556 + 441 + 341 + 225;
  std::array<vandrel::ReverbComb, vandrel::Reverb::kCombs> m_combs;
  std::array<vandrel::ReverbAllpass, vandrel::Reverb::kAllpasses> m_allpasses;
  std::array<float, kLineTotal> m_lines;
  float m_wet = 1.0f;
  float m_dry = 0.0f;
};

class VoiceEffect {
 public:
  virtual ~VoiceEffect() = default;
  virtual void Process(float* values, int32_t count) = 0;
  // Clears lines (to the guard value) and filter states.
  virtual void Reset() = 0;
};

// The effect of `fx` (1-8); none for 0 and for unknown numbers.
std::unique_ptr<VoiceEffect> CreateEffect(int32_t fx, uint32_t seed = 1);

// At most one effect; without one, process and reset do nothing.
class EffectSlot {
 public:
  void Process(float* values, int32_t count) {
    if (m_effect) m_effect->Process(values, count);
  }
  void Reset() {
    if (m_effect) m_effect->Reset();
  }
  // Answers the effect it replaces (to be freed by the caller's thread).
  std::unique_ptr<VoiceEffect> Replace(std::unique_ptr<VoiceEffect> effect) {
    std::swap(effect, m_effect);
    return effect;
  }
  bool Empty() const { return m_effect == nullptr; }

 private:
  std::unique_ptr<VoiceEffect> m_effect;
};

}  // namespace tuvix
