// The sample editor's effect chain: a stream node that pulls its upstream
// (the limiter in front of the voices) and applies six effects in a fixed
// order, each with its own switch: equaliser, power sweep, overdrive,
// chorus, echo and reverb. The routines' slider values (mostly 0..1) are
// mapped here to the values the effects use.
//
// Threads: the setters run on the user-interface thread, Process on the
// sound output's feeder. Every setting reaches the feeder as a single atomic
// value or, where several values belong together (an equaliser band's
// design, the reverb's settings), as one record published whole; the feeder
// reads them once per block. The effects' memories belong to the feeder.
#pragma once

#include <atomic>
#include <cstdint>

#include "dsp/effects/Chorus.h"
#include "dsp/effects/Echo.h"
#include "dsp/effects/EqualizerBand.h"
#include "dsp/effects/Reverb.h"
#include "dsp/graph/StreamGraph.h"
#include "editor/MasterTempo.h"
#include "editor/PowerSweep.h"
#include "zvac/handoff/AtomicCell.h"

namespace vandrel {

class EffectChainNode final : public StreamNode {
 public:
  static constexpr int kFaders = 21;
  static constexpr float kSampleRate = 44100.0f;

  // Every effect off. `masterTempo` (beats per minute) is read once per block.
  explicit EffectChainNode(const zvac::AtomicCell<double>& masterTempo = MasterTempo());
  EffectChainNode(const EffectChainNode&) = delete;
  EffectChainNode& operator=(const EffectChainNode&) = delete;

  // While nothing pulls.
  void Connect(StreamNode* upstream) { m_input.Connect(upstream); }
  // Sets the block's time factor to the master tempo / 60, pulls the
  // upstream, then runs each effect that is on. A block with the restart mark
  // first clears the memory of each effect that is on.
  void Process(StreamBlock& block) override;

  // ---- user-interface thread ----
  // Switches: any non-zero flag is on.
  void EQUse(int flag) { m_eqOn.store(flag != 0, std::memory_order_relaxed); }
  void PowerSweepUse(int flag) { m_sweepOn.store(flag != 0, std::memory_order_relaxed); }
  void OverdriveUse(int flag) { m_overdriveOn.store(flag != 0, std::memory_order_relaxed); }
  void ChorusUse(int flag) { m_chorusOn.store(flag != 0, std::memory_order_relaxed); }
  void EchoUse(int flag) { m_echoOn.store(flag != 0, std::memory_order_relaxed); }
  void ReverbUse(int flag) { m_reverbOn.store(flag != 0, std::memory_order_relaxed); }

  // Equaliser: 21 faders feed 10 bands, faders 2b and 2b + 1 band b (b < 9),
  // faders 18, 19 and 20 band 9. The band's gain is the mean of its faders
  // mapped to -12 .. +12 dB, and the fader keeps that mean. A fader outside
  // 0..20 or a value outside 0..1 changes nothing.
  void EQSetFader(int fader, double value);
  // Every band to 0 dB; fader values and band memories stay.
  void EQReset();
  double GetEQFader(int fader) const;
  float GetEQBandGain(int band) const;

  void PowerSweepSetCutOff(double cutoff) { m_sweep.SetCutOff(cutoff); }
  void PowerSweepSetResonance(double resonance) { m_sweep.SetResonance(resonance); }
  void PowerSweepSetDirection(double direction) { m_sweep.SetDirection(direction); }
  // Envelope half-life in bars of four beats at the master tempo.
  void PowerSweepSetTime(double bars) { m_sweep.SetTime(bars, m_masterTempo.Load()); }
  // Height 0..1 of the sweep display at x; `played` is the played part of
  // the edit sample (0 when not playing). The count of the routine is unused.
  double GetSweepSliderValue(double x, double played = 0.0) {
    return m_sweep.DisplayValue(x, played);
  }
  PowerSweep& Sweep() { return m_sweep; }

  // Overdrive: y = sin(pi/2 x clamp(g x, -1, 1)), divided by g when g < 1,
  // with g = 10 x drive (a drive of 0 counts as 1e-34).
  void OverdriveSetDrive(double drive);
  float GetOverdriveGain() const { return m_overdriveGain.load(std::memory_order_relaxed); }

  void ChorusSetSpeed(double speed) { m_chorus.SetSpeed(speed); }
  void ChorusSetDrive(double drive) { m_chorus.SetDrive(static_cast<float>(drive)); }
  const Chorus& GetChorus() const { return m_chorus; }

  // Type 0..4, else -1 and nothing changes.
  int EchoSetType(int type) { return m_echo.SetType(type); }
  // Slider 0..1: trunc(value x 8) / 4 beats.
  void EchoSetTime(double value) { m_echo.SetTime(Echo::BeatsFromSlider(value)); }
  void EchoSetFeedback(double feedback) { m_echo.SetFeedback(static_cast<float>(feedback)); }
  void EchoSetVolume(double volume) { m_echo.SetVolume(static_cast<float>(volume)); }
  const Echo& GetEcho() const { return m_echo; }

  // Room size.
  void ReverbSetTime(double time);
  // Type 0..4 picks damping and width, else -1 and nothing changes.
  int ReverbSetType(int type);
  // Predelay trunc(value x 32765 + 1) frames, kept within the 32-bit range.
  void ReverbSetPredelay(double value);
  // Wet level.
  void ReverbSetVolume(double volume);

  // The reverb's settings as last set: the setters' arguments.
  struct ReverbSettings {
    float roomSize = 0.5f;
    float damp = 0.5f;
    float width = 1.0f;
    float wet = 0.0f;
    int32_t predelay = 0;
    bool operator==(const ReverbSettings&) const = default;
  };
  const ReverbSettings& GetReverbSettings() const { return m_reverbWriter; }

  // While nothing pulls (before play): mutes the reverb and fills the echo and
  // chorus lines with silence.
  void ClearTails();

 private:
  void ApplyReverbSettings();
  void PublishReverb() { m_reverbPublished.Store(m_reverbWriter); }
  void Overdrive(StereoFrame* begin, StereoFrame* end) const;

  const zvac::AtomicCell<double>& m_masterTempo;
  StreamInput m_input;

  std::atomic<bool> m_eqOn{false};
  std::atomic<bool> m_sweepOn{false};
  std::atomic<bool> m_overdriveOn{false};
  std::atomic<bool> m_chorusOn{false};
  std::atomic<bool> m_echoOn{false};
  std::atomic<bool> m_reverbOn{false};

  // Equaliser.
  double m_faders[kFaders];  // user-interface thread
  EqualizerBand m_bands[kEqualizerBands];
  float m_quality = 1.0f;

  PowerSweep m_sweep;
  std::atomic<float> m_overdriveGain{0.001f};
  Chorus m_chorus;
  Echo m_echo;

  // Reverb: settings published by the user-interface thread, applied by the feeder.
  ReverbSettings m_reverbWriter;
  zvac::LatestValue<ReverbSettings> m_reverbPublished;
  ReverbSettings m_reverbApplied;
  Reverb m_reverb;
};

}  // namespace vandrel
