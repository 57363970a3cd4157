// The sound of the step synthesizer: a voice of two sawtooth oscillators
// bent by a decaying modulation envelope, a mixer of the two saws, a
// three-stage low-pass whose cut-off closes along a decaying envelope and a
// decaying amplitude envelope, all in 32-bit fixed point at 44100 Hz. Two
// voices side by side make the stereo VoicePair the sequencer plays.
//
// Arithmetic wraps around (it runs in uint32_t); a right shift of a signed
// quantity is arithmetic, of an envelope value logical. Setters run on the
// caller's thread while the feeder renders: each is one store of a Shared.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dsp/graph/StreamGraph.h"
#include "synth/Shared.h"
#include "synth/dac/HelperDAC.h"
#include "zvac/files/ZvFile.h"
#include "zvac/files/ZvWaveFile.h"

namespace wendrak {

// value decays as value - value / divisor per step, so its level (high 16
// bits) falls roughly as e^(-t / divisor) from 65535 after a retrigger.
struct DecayEnvelope {
  Shared<uint32_t> divisor{1};
  Shared<uint32_t> value{0};

  // A divisor of 0 would divide by zero: divisors are at least 1.
  void SetDivisor(uint32_t d) { divisor = d == 0 ? 1u : d; }
  uint32_t Step() {
    const uint32_t v = value, d = divisor;
    const uint32_t next = v > d ? v - v / d : 0u;
    value = next;
    return next;
  }
  void Retrigger() { value = 0xFFFFFFFFu; }
};

struct SawOscillator {
  DecayEnvelope modulation;
  Shared<uint32_t> phase{0};
  Shared<uint32_t> increment{0};
  Shared<uint32_t> offset{0};
  Shared<int32_t> intensity{0};

  // Advances the phase and the bend; answers the saw as a signed 16-bit value.
  int32_t Next();
};

struct MixerStage {
  Shared<int16_t> mode{0};
  Shared<uint16_t> balance{0x8000};

  int32_t Mix(int32_t s1, int32_t s2) const;
};

struct CutoffFilter {
  DecayEnvelope envelope;
  Shared<uint16_t> cutoff{0};
  Shared<int32_t> stage[3] = {0, 0, 0};

  int32_t Next(int32_t input);
};

// The sound state of a voice: every setting and every running value. Plain
// copy (the preview takes the live voice's this way).
struct VoiceSound {
  VoiceSound();
  SawOscillator saw1, saw2;
  Shared<int32_t> base1{0}, base2{0};
  Shared<int32_t> detune{0};  // cents
  MixerStage mixer;
  CutoffFilter filter;
  DecayEnvelope amplitude;
};

class SynthVoice : public helpers::DACRenderCallback {
 public:
  SynthVoice() = default;
  ~SynthVoice();
  SynthVoice(const SynthVoice&) = delete;
  SynthVoice& operator=(const SynthVoice&) = delete;

  // Names ending in ".wav" (any case) in an existing folder; the file is
  // created at once. Answers whether it was.
  bool SetOutputFile(const char* name);
  void CloseOutputFile();
  // Renders the sample count's samples after a retrigger into the output
  // file as a mono WAV. False without count or file, or when writing fails.
  bool RenderToFile();
  // Plays the voice alone through its own output (made on first use).
  void PlayAlone();

  int32_t RenderSample();
  // All four envelopes restart at their top; phases are kept.
  void Retrigger();
  void SetSampleCount(int32_t count) { m_sampleCount = count; }
  void SetBase1(int32_t increment);
  void SetBase2(int32_t increment);
  void SetPitchModDecay(uint32_t a);
  void SetPhaseOffset(uint32_t offset) { m_sound.saw2.offset = offset; }
  void SetIntensity(int32_t a);
  void SetDetune(int32_t cents);
  void SetMixerMode(int32_t mode) { m_sound.mixer.mode = static_cast<int16_t>(mode); }
  void SetBalance(uint32_t balance) { m_sound.mixer.balance = static_cast<uint16_t>(balance); }
  void SetCutoff(uint32_t cutoff) { m_sound.filter.cutoff = static_cast<uint16_t>(cutoff); }
  void SetFilterDecay(uint32_t d) { m_sound.filter.envelope.SetDivisor(d); }
  void SetAmplitudeDecay(uint32_t d) { m_sound.amplitude.SetDivisor(d); }
  void Silence() { m_sound.amplitude.value = 0; }

  VoiceSound& Sound() { return m_sound; }
  const VoiceSound& Sound() const { return m_sound; }
  helpers::DAC* SoloOutput() { return m_solo.get(); }

  // Mono 16-bit samples for playing alone.
  int Render(int16_t* out, int frames) override;

 private:
  static uint32_t Tuned(int32_t base, int32_t cents);

  int32_t m_sampleCount = 0;
  VoiceSound m_sound;
  std::unique_ptr<helpers::DAC> m_solo;
  zvac::ZvFile m_file;
  bool m_fileOpen = false;
  zvac::ZvWaveFile m_wave;
  std::string m_fileName;
};

// Two voices as one stereo node: a detuned unison (the first voice +d cents,
// the second -d; opposite modulation intensities).
class VoicePair : public vandrel::StreamNode, public helpers::DACRenderCallback {
 public:
  // Saw pitch before the caller sets one: 110 Hz for step pitch 1.
  static constexpr int32_t kDefaultSawPitch = 4;

  VoicePair();
  void Process(vandrel::StreamBlock& block) override;
  // Left the first voice, right the second.
  int Render(int16_t* out, int frames) override;

  // Pitch 0: nothing. Else both voices restart at p - 1 semitones above the
  // saws' base notes, with filter decay `length` samples. Runs on the feeder.
  void NoteOn(int32_t pitch, int32_t length);
  void Silence();
  // Every sound value of both voices and the saw pitches.
  void CopySoundFrom(const VoicePair& other);

  SynthVoice& First() { return m_first; }
  SynthVoice& Second() { return m_second; }
  Shared<int32_t> sawPitch1{kDefaultSawPitch};
  Shared<int32_t> sawPitch2{kDefaultSawPitch};

 private:
  SynthVoice m_first;
  SynthVoice m_second;
};

// Turns a double into its low 32 bits as the original's truncation would.
uint32_t LowBits32(double value);

}  // namespace wendrak
