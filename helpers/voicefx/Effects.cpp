/*
 * Builds voice effects that rewrite blocks of 44.1 kHz float samples in place, each one created by
 * CreateEffect from an effect id. The effects chain a few shared building blocks: Biquad shelf and
 * peak designs, a ShelfFilterSet that runs up to three of them and skips any set to 0 dB, a
 * 512-slot ModDelay read at a modulated fractional delay, a polynomial SaturationFold, and a
 * MonoReverb of eight combs and four allpasses carved from one buffer. Every effect pairs Process
 * with Reset, which clears its delay lines and filter histories so a new stream carries no
 * leftover sound.
 */
#include "voicefx/Effects.h"

#include <algorithm>
#include <cmath>

namespace tuvix {

namespace {

constexpr float kPi = 3.141592f;
constexpr float kRate = 44100.0f;
// Bandwidth for the peak bands; Peak passes its reciprocal, about 1.43, to the designer.
constexpr float kBandwidth = 0.7f;

}  // namespace

void Biquad::LowShelf(float frequency, float gainDb) {
  vandrel::BiquadDesignLowShelf(c, frequency, gainDb, kRate, kPi);
}

void Biquad::Peak(float frequency, float gainDb, float bandwidth) {
  vandrel::BiquadDesignPeaking(c, frequency, gainDb, 1.0f / bandwidth, kRate, kPi);
}

void Biquad::HighShelf(float frequency, float gainDb) {
  vandrel::BiquadDesignHighShelf(c, frequency, gainDb, kRate, kPi);
}

// A 0 dB filter is bypassed rather than run; a filter leaving bypass has its history reset, so
// samples from before the bypass do not leak into the output.
void ShelfFilterSet::Enable(Biquad& filter, bool& bypass, float gainDb) {
  if (gainDb == 0.0f) {
    bypass = true;
    return;
  }
  if (bypass) filter.Reset();
  bypass = false;
}

void ShelfFilterSet::SetLowShelf(float frequency, float gainDb) {
  m_low.LowShelf(frequency, gainDb);
  Enable(m_low, m_lowBypass, gainDb);
}

void ShelfFilterSet::SetPeak(float frequency, float gainDb, float bandwidth) {
  m_peak.Peak(frequency, gainDb, bandwidth);
  Enable(m_peak, m_peakBypass, gainDb);
}

void ShelfFilterSet::SetHighShelf(float frequency, float gainDb) {
  m_high.HighShelf(frequency, gainDb);
  Enable(m_high, m_highBypass, gainDb);
}

// Runs the enabled filters over the whole block in the order low, peak, high.
void ShelfFilterSet::Process(float* values, int32_t count) {
  if (!m_lowBypass)
    for (int32_t i = 0; i < count; ++i) values[i] = m_low.Process(values[i]);
  if (!m_peakBypass)
    for (int32_t i = 0; i < count; ++i) values[i] = m_peak.Process(values[i]);
  if (!m_highBypass)
    for (int32_t i = 0; i < count; ++i) values[i] = m_high.Process(values[i]);
}

void ShelfFilterSet::Reset() {
  m_low.Reset();
  m_peak.Reset();
  m_high.Reset();
}

ModDelay::ModDelay(uint32_t increment, uint16_t depth, uint16_t baseDelay)
    : m_increment(increment), m_depth(depth), m_baseDelay(baseDelay) {
  Reset();
}

void ModDelay::Reset() { m_line.fill(kGuardValue); }

float ModDelay::Tap(uint32_t t) const {
  // d scales baseDelay by the inverted modulation: with depth 0, ~0 >> 16 is 65535, and for
  // RoboVoice 62080 * 65535 >> 16 = 62079; times 511 this is 31722369, giving whole = 484 and frac
  // = 11.
  const uint32_t d = (uint32_t{m_baseDelay} * (~((t >> 15) * m_depth) >> 16)) >> 16;
  const uint32_t s = d * 511u;
  const uint32_t whole = s >> 16;
  const uint32_t frac = (s >> 8) & 0xFFu;
  // Linear interpolation between two neighbouring slots; the indices are masked with & 511, so the
  // unsigned subtraction stays inside the 512-slot ring.
  return (static_cast<float>(frac) * m_line[(m_position - whole - 1) & 511u] +
          static_cast<float>(255u - frac) * m_line[(m_position - whole) & 511u]) /
         256.0f;
}

float ModDelay::Step(float x) {
  // The input is written before the taps read, so a delay of zero whole samples reads the current
  // sample.
  m_line[m_position] = x;
  uint32_t t = m_phase;
  // Folding the upper half of the phase makes t rise to 0x7FFFFFFF and then fall back, giving a
  // triangle sweep.
  if (t & 0x80000000u) t = ~t;
  // The second tap flips bits 15 to 30, so inside Tap t >> 15 becomes 65535 minus itself: the two
  // taps sweep in opposite directions and are averaged.
  const float u = (Tap(t) + Tap(t ^ 0x7FFF8000u)) * 0.5f;
  m_position = (m_position + 1) & 511u;
  m_phase += m_increment;
  return u;
}

// Each pass maps [0, 1] onto itself as x(2 - x), so 0.5 becomes 0.75 and 1 stays 1, with the
// mirror image for negatives; mode is clamped to 0 to 4 passes.
float SaturationFold(float x, int32_t mode) {
  const int32_t times = std::clamp(mode, 0, 4);
  for (int32_t i = 0; i < times; ++i) x = x > 0.0f ? x * (2.0f - x) : x * (x + 2.0f);
  return x;
}

MonoReverb::MonoReverb() {
  static constexpr int32_t kCombTuning[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static constexpr int32_t kAllpassTuning[] = {556, 441, 341, 225};
  // Comb lines and then allpass lines are laid end to end in m_lines, 11024 plus 1563 floats,
  // which m_lines must hold.
  float* next = m_lines.data();
  for (size_t i = 0; i < m_combs.size(); ++i) {
    m_combs[i].buffer = next;
    m_combs[i].bufferSize = kCombTuning[i];
    next += kCombTuning[i];
  }
  for (size_t i = 0; i < m_allpasses.size(); ++i) {
    m_allpasses[i].buffer = next;
    m_allpasses[i].bufferSize = kAllpassTuning[i];
    m_allpasses[i].feedback = 0.5f;
    next += kAllpassTuning[i];
  }
  SetWet(1.0f / 3.0f);
  SetRoomSize(0.5f);
  SetDry(0.0f);
  SetDamping(0.5f);
  Reset();
}

void MonoReverb::SetRoomSize(float value) {
  // A room size of 0.5 gives feedback 0.84, and 0.8 gives 0.924.
  for (vandrel::ReverbComb& comb : m_combs) comb.feedback = 0.28f * value + 0.7f;
}

void MonoReverb::SetDamping(float value) {
  for (vandrel::ReverbComb& comb : m_combs) {
    // Damping 0.5 gives damp1 0.2 and damp2 0.8; the pair always sums to 1.
    comb.damp1 = 0.4f * value;
    comb.damp2 = 1.0f - 0.4f * value;
  }
}

void MonoReverb::Reset() {
  m_lines.fill(0.0f);
  for (vandrel::ReverbComb& comb : m_combs) {
    comb.filterStore = 0.0f;
    comb.bufferIndex = 0;
  }
  for (vandrel::ReverbAllpass& allpass : m_allpasses) allpass.bufferIndex = 0;
}

void MonoReverb::Process(float* values, int32_t count) {
  constexpr int32_t kChunk = 256;
  float input[kChunk];
  float reverb[kChunk];
  // Chunks of 256 keep the stack buffers fixed in size; 600 values run as 256, 256 and 88, and a
  // count of 0 or less does nothing.
  for (int32_t done = 0; done < count; done += kChunk) {
    const int32_t n = std::min(kChunk, count - done);
    for (int32_t i = 0; i < n; ++i) input[i] = values[done + i] * 0.015f;
    vandrel::ReverbRunChannel(m_combs.data(), m_allpasses.data(), input, reverb, n);
    for (int32_t i = 0; i < n; ++i) values[done + i] = m_dry * values[done + i] + m_wet * reverb[i];
  }
}

namespace {

class RoboVoiceEffect : public VoiceEffect {
 public:
  void Process(float* values, int32_t count) override {
    for (int32_t i = 0; i < count; ++i) {
      // 0.88 of the previous output is fed back into a fixed delay of about 484 samples (increment
      // and depth 0), about 11 ms at 44.1 kHz, forming a feedback comb.
      const float u = m_delay.Step(values[i] + 0.88f * m_last);
      m_last = u;
      values[i] = u;
    }
    for (int32_t i = 0; i < count; ++i) values[i] *= 0.7f;
  }
  void Reset() override {
    m_delay.Reset();
    m_last = 0.0f;
  }

 private:
  ModDelay m_delay{0, 0, 62080};  // 484 + 11/256 samples
  float m_last = 0.0f;
};

class HiQEffect : public VoiceEffect {
 public:
  HiQEffect() { m_filters.SetHighShelf(11000.0f, 12.0f); }
  void Process(float* values, int32_t count) override { m_filters.Process(values, count); }
  void Reset() override { m_filters.Reset(); }

 private:
  ShelfFilterSet m_filters;
};

class PhoneEffect : public VoiceEffect {
 public:
  PhoneEffect() {
    // One low and one high shelf are designed once, and their coefficients are copied into four
    // cascaded stages, each with its own history.
    Biquad low, high;
    low.LowShelf(150.0f, -12.0f);
    high.HighShelf(6800.0f, -12.0f);
    for (auto& stage : m_stages) {
      stage[0].c = low.c;
      stage[1].c = high.c;
    }
  }
  void Process(float* values, int32_t count) override {
    // Each stage runs over the whole block before the next, giving four passes of low then high
    // shelf, followed by a 1.2 gain.
    for (auto& stage : m_stages)
      for (int32_t i = 0; i < count; ++i) values[i] = stage[1].Process(stage[0].Process(values[i]));
    for (int32_t i = 0; i < count; ++i) values[i] *= 1.2f;
  }
  void Reset() override {
    for (auto& stage : m_stages) {
      stage[0].Reset();
      stage[1].Reset();
    }
  }

 private:
  std::array<std::array<Biquad, 2>, 4> m_stages;
};

class GramophoneEffect : public VoiceEffect {
 public:
  explicit GramophoneEffect(uint32_t seed) : m_random(seed) {
    m_filters.SetLowShelf(190.0f, -24.0f);
    m_filters.SetPeak(2375.0f, 24.0f, kBandwidth);
    Reset();
  }
  void Process(float* values, int32_t count) override {
    // Wow and hiss.
    for (int32_t i = 0; i < count; ++i) {
      m_wow[m_wowPosition] = values[i];
      m_phase = m_phase + 0.0001f;
      // The read sits d samples behind the write, with d = (sin(phase) + 1) * 100 in 0 to 200,
      // inside the 256-slot ring; at 0.0001 per sample, one cycle takes about 62832 samples (1.42
      // s).
      const auto d = static_cast<uint32_t>((std::sin(static_cast<double>(m_phase)) + 1.0) * 100.0);
      values[i] = m_wow[(m_wowPosition - d) & 255u];
      m_wowPosition = (m_wowPosition + 1) & 255u;
      values[i] += (static_cast<float>(m_random.Next()) * 3.0518509e-5f - 0.5f) * 0.01f;
    }
    // Crackle: short triangular clicks.
    for (int32_t i = 0; i < count; ++i) {
      // A new click starts only while no click is active and Next() % 50000 is below 10; it rises
      // by m_step until it passes m_peak, falls back, and ends when the level drops below zero.
      if (m_random.Next() % 50000 < 10 && !(m_level > 0.0f)) {
        m_step = static_cast<float>(m_random.Next()) * 9.155553e-6f + 0.1f;
        m_peak = static_cast<float>(m_random.Next()) * 6.103702e-6f;
      }
      m_level += m_step;
      if (m_level > m_peak) m_step = -m_step;
      if (m_level < 0.0f) {
        m_level = 0.0f;
        m_step = 0.0f;
      }
      values[i] += m_level;
    }
    m_filters.Process(values, count);
    constexpr float kOnePole = 0.880112f;  // 0.6^0.25
    for (int32_t i = 0; i < count; ++i) {
      // The value is scaled by 0.21, clamped, folded once and scaled back by 4.7619047 (1 / 0.21),
      // then smoothed by the one-pole filter and multiplied by 0.6.
      float x = std::clamp(values[i] * 0.21f, -1.0f, 1.0f);
      x = SaturationFold(x, 1) * 4.7619047f;
      m_pole = m_pole * kOnePole + x * (1.0f - kOnePole);
      values[i] = m_pole * 0.6f;
    }
  }
  void Reset() override {
    m_filters.Reset();
    m_pole = 0.0f;
    m_wow.fill(kGuardValue);
    m_wowPosition = 0;
  }

 private:
  zvac::ZvRand15 m_random;
  ShelfFilterSet m_filters;
  std::array<float, 256> m_wow;
  uint32_t m_wowPosition = 0;
  float m_phase = 0.0f;
  float m_level = 0.0f, m_peak = 0.0f, m_step = 0.0f;
  float m_pole = 0.0f;
};

class BigChoirEffect : public VoiceEffect {
 public:
  BigChoirEffect() {
    m_reverb.SetWet(0.2f);
    m_reverb.SetDry(0.6f);
    m_reverb.SetRoomSize(0.8f);
  }
  void Process(float* values, int32_t count) override {
    for (int32_t i = 0; i < count; ++i)
      values[i] = 0.5f * values[i] + 0.5f * m_delay.Step(values[i]);
    m_reverb.Process(values, count);
  }
  void Reset() override {
    m_delay.Reset();
    m_reverb.Reset();
  }

 private:
  ModDelay m_delay{68000, 0x8000, 0xFFFF};  // a sweep of 1.43 s
  MonoReverb m_reverb;
};

class ZeusEffect : public VoiceEffect {
 public:
  ZeusEffect() {
    m_filters.SetLowShelf(50.0f, 12.0f);
    m_reverb.SetWet(0.5f);
    m_reverb.SetDry(0.5f);
  }
  void Process(float* values, int32_t count) override {
    m_filters.Process(values, count);
    m_reverb.Process(values, count);
  }
  void Reset() override {
    m_filters.Reset();
    m_reverb.Reset();
  }

 private:
  ShelfFilterSet m_filters;
  MonoReverb m_reverb;
};

class DanceHallEffect : public VoiceEffect {
 public:
  void Process(float* values, int32_t count) override { m_echo.Process(values, count); }
  void Reset() override { m_echo.Reset(); }

 private:
  EchoLine<32768> m_echo{29370, 0.25f, 0.25f};  // 0.666 s
};

class MegaphoneEffect : public VoiceEffect {
 public:
  MegaphoneEffect() {
    for (size_t i = 0; i < m_bands.size(); ++i) {
      // Since 128 = 2^7, the band frequencies are 100 * 2^i: 100, 200, 400 and so on up to 12800
      // Hz.
      const float frequency = 100.0f * std::pow(128.0f, static_cast<float>(i) / 7.0f);
      // The two outer bands cut 24 dB and the next two 12 dB; the middle four are peaks at 0 dB,
      // so ShelfFilterSet bypasses them.
      const float gain = i == 0 || i == 7 ? -24.0f : i == 1 || i == 6 ? -12.0f : 0.0f;
      if (i == 0)
        m_bands[i].SetLowShelf(frequency, gain);
      else if (i == 7)
        m_bands[i].SetHighShelf(frequency, gain);
      else
        m_bands[i].SetPeak(frequency, gain, kBandwidth);
    }
  }
  void Process(float* values, int32_t count) override {
    for (int32_t i = 0; i < count; ++i)
      values[i] = SaturationFold(std::clamp(values[i] * 1.01f, -1.0f, 1.0f), 4);
    for (ShelfFilterSet& band : m_bands) band.Process(values, count);
    m_echo.Process(values, count);
  }
  void Reset() override {
    for (ShelfFilterSet& band : m_bands) band.Reset();
    m_echo.Reset();
  }

 private:
  std::array<ShelfFilterSet, 8> m_bands;
  EchoLine<4096> m_echo{4095, 0.25f, 0.25f};
};

}  // namespace

// Unknown ids return nullptr; seed is used only by the gramophone's noise generator.
std::unique_ptr<VoiceEffect> CreateEffect(int32_t fx, uint32_t seed) {
  switch (fx) {
    case RoboVoice:
      return std::make_unique<RoboVoiceEffect>();
    case HiQ:
      return std::make_unique<HiQEffect>();
    case Phone:
      return std::make_unique<PhoneEffect>();
    case Gramophone:
      return std::make_unique<GramophoneEffect>(seed);
    case BigChoir:
      return std::make_unique<BigChoirEffect>();
    case Zeus:
      return std::make_unique<ZeusEffect>();
    case DanceHall:
      return std::make_unique<DanceHallEffect>();
    case Megaphone:
      return std::make_unique<MegaphoneEffect>();
    default:
      return nullptr;
  }
}

}  // namespace tuvix
