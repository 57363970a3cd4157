/*
 * Runs a pulled block through optional effects in a fixed order: equaliser, sweep, overdrive,
 * chorus, echo and reverb. Each is switched by an atomic flag and cleared on a restart. Setters
 * run outside the pull. Equaliser bands are published as designed coefficients. Reverb settings go
 * to a staging copy, are published, and are applied by Process only where a field changed. The
 * reverb works in place on the interleaved frames.
 */
#include "editor/EffectChainNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vandrel {

namespace {

// Damping and width of the five reverb types.
constexpr float kReverbTypes[5][2] = {
    {0.5f, 1.0f}, {0.8f, 1.0f}, {0.5f, 0.5f}, {0.8f, 0.5f}, {1.0f, 1.0f}};

constexpr float kHalfPi = 1.570796f;

}  // namespace

EffectChainNode::EffectChainNode(const zvac::AtomicCell<double>& masterTempo)
    : m_masterTempo(masterTempo) {
  // Fader 0.5 maps to 0 dB, matching the flat bands designed below.
  std::fill(std::begin(m_faders), std::end(m_faders), 0.5);
  for (int b = 0; b < kEqualizerBands; ++b) {
    BiquadCoefficients c;
    DesignEqualizerBand(c, b, 0.0f, m_quality, kSampleRate);
    m_bands[b].Publish(c, c, 0.0f);
  }
  // The reverb passes the dry signal (stored as 2) with no wet part until a volume is published.
  m_reverb.SetDry(1.0f);
  m_reverb.SetWet(0.0f);
}

void EffectChainNode::Process(StreamBlock& block) {
  // Set before the pull so upstream nodes see it: beats per minute over 60 gives beats per second.
  block.SetTimeFactor(m_masterTempo.Load() / 60.0);
  // Read before the pull, which may clear the mark.
  const bool restart = block.restart || m_input.restartPending;
  m_input.Pull(block);
  StereoFrame* begin = block.begin;
  StereoFrame* end = block.end;

  if (m_eqOn.load(std::memory_order_relaxed)) {
    for (EqualizerBand& band : m_bands) {
      if (restart) band.Clear();
      band.Process(begin, end);
    }
  }
  if (m_sweepOn.load(std::memory_order_relaxed)) {
    if (restart) m_sweep.Restart();
    m_sweep.Process(begin, end);
  }
  if (m_overdriveOn.load(std::memory_order_relaxed)) Overdrive(begin, end);
  if (m_chorusOn.load(std::memory_order_relaxed)) {
    if (restart) m_chorus.Clear();
    m_chorus.Process(begin, end);
  }
  if (m_echoOn.load(std::memory_order_relaxed)) {
    if (restart) m_echo.Clear();
    m_echo.Process(begin, end, block.timeFactor, block.sampleRate);
  }
  if (m_reverbOn.load(std::memory_order_relaxed)) {
    ApplyReverbSettings();
    if (restart) m_reverb.Mute();
    const auto count = static_cast<int32_t>(end - begin);
    if (count > 0) {
      // A stride of 2 floats steps over interleaved frames, with input and output coinciding.
      m_reverb.Process(&begin->left, &begin->right, &begin->left, &begin->right, count, 2);
    }
  }
}

// ---- equaliser ----

void EffectChainNode::EQSetFader(int fader, double value) {
  // Out-of-range faders and values outside 0..1, NaN included, are ignored.
  if (fader < 0 || fader >= kFaders || !(value >= 0.0 && value <= 1.0)) return;
  double mean;
  int band;
  // Faders 0 to 17 pair up for bands 0 to 8 (fader ^ 1 is the partner); the others share band 9,
  // summed and divided by 3.
  if (fader < 18) {
    band = fader / 2;
    mean = (value + m_faders[fader ^ 1]) / 2.0;
  } else {
    band = 9;
    double others = 0.0;
    for (int f = 18; f < kFaders; ++f) {
      if (f != fader) others += m_faders[f];
    }
    mean = (value + others) / 3.0;
  }
  // Mean 0..1 maps to -12..+12 dB: value 1 with a partner at 0.5 gives 0.75, that is +6 dB.
  const auto gain = static_cast<float>(mean * 24.0 - 12.0);
  BiquadCoefficients c;
  DesignEqualizerBand(c, band, gain, m_quality, kSampleRate);
  m_bands[band].Publish(c, c, gain);
  // The fader keeps the mean, not the value passed in.
  m_faders[fader] = mean;
}

void EffectChainNode::EQReset() {
  for (int b = 0; b < kEqualizerBands; ++b) {
    BiquadCoefficients c;
    DesignEqualizerBand(c, b, 0.0f, m_quality, kSampleRate);
    m_bands[b].Publish(c, c, 0.0f);
  }
}

double EffectChainNode::GetEQFader(int fader) const {
  return fader >= 0 && fader < kFaders ? m_faders[fader] : 0.0;
}

float EffectChainNode::GetEQBandGain(int band) const {
  return band >= 0 && band < kEqualizerBands ? m_bands[band].GainDb() : 0.0f;
}

// ---- overdrive ----

void EffectChainNode::OverdriveSetDrive(double drive) {
  // Avoids a zero gain, which Overdrive would divide by.
  if (drive == 0.0) drive = 1e-34;
  m_overdriveGain.store(static_cast<float>(10.0 * drive), std::memory_order_relaxed);
}

void EffectChainNode::Overdrive(StereoFrame* begin, StereoFrame* end) const {
  const float g = m_overdriveGain.load(std::memory_order_relaxed);
  const bool divide = g < 1.0f;
  // sin of up to a quarter turn saturates smoothly at plus or minus 1; gains below 1 are then
  // divided out, e.g. g = 0.5, x = 1 gives 0.707 / 0.5 = 1.414.
  auto shape = [g, divide](float x) {
    const float y = std::sin(kHalfPi * std::clamp(g * x, -1.0f, 1.0f));
    return divide ? y / g : y;
  };
  for (StereoFrame* f = begin; f < end; ++f) {
    f->left = shape(f->left);
    f->right = shape(f->right);
  }
}

// ---- reverb ----

void EffectChainNode::ReverbSetTime(double time) {
  m_reverbWriter.roomSize = static_cast<float>(time);
  PublishReverb();
}

int EffectChainNode::ReverbSetType(int type) {
  if (type < 0 || type > 4) return -1;
  m_reverbWriter.damp = kReverbTypes[type][0];
  m_reverbWriter.width = kReverbTypes[type][1];
  PublishReverb();
  return 0;
}

void EffectChainNode::ReverbSetPredelay(double value) {
  // Value 0 gives 1 frame, value 1 gives 32766.
  const float frames = std::trunc(static_cast<float>(value) * 32765.0f + 1.0f);
  int32_t predelay = 1;  // a value that is not a number counts as 0
  // Clamped to the int32 range before converting, since an out-of-range float-to-int conversion is
  // undefined.
  if (frames >= static_cast<float>(std::numeric_limits<int32_t>::max())) {
    predelay = std::numeric_limits<int32_t>::max();
  } else if (frames <= static_cast<float>(std::numeric_limits<int32_t>::min())) {
    predelay = std::numeric_limits<int32_t>::min();
  } else if (!std::isnan(frames)) {
    predelay = static_cast<int32_t>(frames);
  }
  m_reverbWriter.predelay = predelay;
  PublishReverb();
}

void EffectChainNode::ReverbSetVolume(double volume) {
  m_reverbWriter.wet = static_cast<float>(volume);
  PublishReverb();
}

void EffectChainNode::ApplyReverbSettings() {
  const ReverbSettings& s = m_reverbPublished.Load();
  // Each reverb setter calls Update, so only changed fields are passed on.
  if (s == m_reverbApplied) return;
  if (s.roomSize != m_reverbApplied.roomSize) m_reverb.SetRoomSize(s.roomSize);
  if (s.damp != m_reverbApplied.damp) m_reverb.SetDamp(s.damp);
  if (s.width != m_reverbApplied.width) m_reverb.SetWidth(s.width);
  if (s.wet != m_reverbApplied.wet) m_reverb.SetWet(s.wet);
  if (s.predelay != m_reverbApplied.predelay) m_reverb.SetPreDelay(s.predelay);
  m_reverbApplied = s;
}

void EffectChainNode::ClearTails() {
  m_reverb.Mute();
  m_echo.Clear();
  m_chorus.Clear();
}

}  // namespace vandrel
