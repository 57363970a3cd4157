/*
 * Implements a fixed-point voice: two sawtooth oscillators with pitch modulation, a mixer with
 * several ways of combining them, a chain of smoothing stages whose cutoff follows an envelope,
 * and an amplitude envelope. All of it runs in wrapping 32-bit arithmetic, with 16-bit shifts
 * scaling products back. SynthVoice renders one sample at a time for a solo output, a WAV file or
 * VoicePair, which runs two voices and mixes them into stereo blocks for the step graph.
 * Parameters sit in Shared fields, so the caller can change them while a feeder renders.
 */
#include "synth/SynthVoice.h"

#include <cmath>
#include <cstring>

#include "synth/WaveOutput.h"

namespace wendrak {

namespace {

// Arithmetic shift of a wrapped 32-bit value.
inline int32_t Sar(uint32_t v, int n) { return static_cast<int32_t>(v) >> n; }

}  // namespace

// Truncates toward zero and keeps the value modulo 2^32, so negatives wrap like a two's-complement
// cast. Example: -1.5 becomes -1, then 4294967295. NaN and infinity give 0.
uint32_t LowBits32(double value) {
  if (!std::isfinite(value)) return 0;
  const double t = std::trunc(value);
  const double wrapped = std::fmod(t, 4294967296.0);
  const double positive = wrapped < 0 ? wrapped + 4294967296.0 : wrapped;
  return static_cast<uint32_t>(static_cast<uint64_t>(positive));
}

int32_t SawOscillator::Next() {
  // The phase wraps freely. The top 16 bits of the modulation step, times the intensity, bend it,
  // and the constructor gives the two saws opposite signs.
  phase = phase + increment;
  const uint32_t bend = modulation.Step() >> 16;
  const uint32_t at = offset + phase - bend * static_cast<uint32_t>(intensity.Get());
  return Sar(at, 16);
}

int32_t MixerStage::Mix(int32_t s1, int32_t s2) const {
  // The two weights sum to 65535. Example: balance 0 gives a = 65535 * s1 and b = 0.
  const uint32_t h = balance, k = 65535u - h;
  const uint32_t a = k * static_cast<uint32_t>(s1), b = h * static_cast<uint32_t>(s2);
  switch (mode.Get()) {
    case 0:
      return static_cast<int32_t>(a - b);
    case 1:
      return static_cast<int32_t>(a ^ b);
    case 2:
      return static_cast<int32_t>(a & b);
    case 3:
      // Each product is shifted down 14 bits before multiplying.
      return static_cast<int32_t>(static_cast<uint32_t>(Sar(a, 14)) *
                                  static_cast<uint32_t>(Sar(b, 14)));
    default:
      return static_cast<int32_t>(a + b);
  }
}

int32_t CutoffFilter::Next(int32_t input) {
  // The cutoff is scaled by the top 16 bits of the envelope and kept to 16 bits. Each stage blends
  // its input with its previous output and feeds the next stage. Example: f = 65535 passes the
  // input almost unchanged, and f = 0 holds the previous output.
  const uint32_t f =
      ((static_cast<uint32_t>(cutoff.Get()) * (envelope.Step() >> 16)) >> 16) & 0xFFFF;
  const uint32_t q = 65535u - f;
  int32_t x = input;
  for (auto& y : stage) {
    const uint32_t next =
        static_cast<uint32_t>(x >> 16) * f + static_cast<uint32_t>(y.Get() >> 16) * q;
    y = static_cast<int32_t>(next);
    x = static_cast<int32_t>(next);
  }
  return x;
}

VoiceSound::VoiceSound() {
  saw1.intensity = -22800;
  saw2.intensity = 22800;
}

SynthVoice::~SynthVoice() {
  // The solo output stops before the voice it reads goes.
  if (m_solo) m_solo->Shutdown();
}

int32_t SynthVoice::RenderSample() {
  VoiceSound& s = m_sound;
  const int32_t s2 = s.saw2.Next();
  const int32_t s1 = s.saw1.Next();
  const int32_t filtered = s.filter.Next(s.mixer.Mix(s1, s2));
  const uint32_t level = s.amplitude.Step() >> 16;
  // The top 16 bits of the amplitude level scale the top 16 bits of the filtered value into a
  // sample of about 16 bits.
  return Sar(level * static_cast<uint32_t>(filtered >> 16), 16);
}

void SynthVoice::Retrigger() {
  m_sound.saw1.modulation.Retrigger();
  m_sound.saw2.modulation.Retrigger();
  m_sound.filter.envelope.Retrigger();
  m_sound.amplitude.Retrigger();
}

uint32_t SynthVoice::Tuned(int32_t base, int32_t cents) {
  // 1200 cents per octave. Example: base 1000 at 1200 cents gives 2000, and at 0 cents it stays
  // 1000.
  return LowBits32(std::exp2(static_cast<double>(cents) / 1200.0) * base);
}

void SynthVoice::SetBase1(int32_t increment) {
  // The untuned base is kept so SetDetune can tune it again.
  m_sound.base1 = increment;
  m_sound.saw1.increment = Tuned(increment, m_sound.detune);
}

void SynthVoice::SetBase2(int32_t increment) {
  m_sound.base2 = increment;
  m_sound.saw2.increment = Tuned(increment, m_sound.detune);
}

void SynthVoice::SetPitchModDecay(uint32_t a) {
  // a + 1 wraps to 0 for the largest a; SetDivisor keeps it at least 1.
  m_sound.saw1.modulation.SetDivisor(a + 1);
  m_sound.saw2.modulation.SetDivisor((a >> 1) + 1);
}

void SynthVoice::SetIntensity(int32_t a) {
  // The negation runs in unsigned arithmetic, so the most negative int32 wraps instead of
  // overflowing.
  m_sound.saw1.intensity = static_cast<int32_t>(0u - static_cast<uint32_t>(a));
  m_sound.saw2.intensity = a;
}

void SynthVoice::SetDetune(int32_t cents) {
  m_sound.detune = cents;
  SetBase1(m_sound.base1);
  SetBase2(m_sound.base2);
}

int SynthVoice::Render(int16_t* out, int frames) {
  for (int i = 0; i < frames; ++i) out[i] = static_cast<int16_t>(RenderSample());
  return frames;
}

bool SynthVoice::SetOutputFile(const char* name) {
  // The name is checked before anything is closed, so a rejected name leaves the current file
  // open.
  if (!IsWaveNameInExistingFolder(name)) return false;
  CloseOutputFile();
  try {
    m_file.Open(name, zvac::ZvFile::modeWrite | zvac::ZvFile::modeCreate,
                zvac::ZvFile::attrArchive);
  } catch (...) {
    return false;  // not reported: the answer tells the caller
  }
  m_fileOpen = true;
  m_fileName = name;
  return true;
}

void SynthVoice::CloseOutputFile() {
  if (m_fileOpen) m_file.Close();
  m_fileOpen = false;
}

bool SynthVoice::RenderToFile() {
  // Two bytes per sample: the count is bounded before the byte size is computed.
  if (m_sampleCount <= 0 || !m_fileOpen || m_sampleCount > 0x7FFFFFEE / 2) return false;
  if (!m_wave.SetSize(static_cast<uint32_t>(m_sampleCount) * 2)) return false;
  m_wave.SetFormat(16, 0, 1, 44100);
  // The envelopes restart so the file begins at a note start.
  Retrigger();
  uint8_t* data = m_wave.Data();
  for (int32_t i = 0; i < m_sampleCount; ++i) {
    const auto v = static_cast<uint16_t>(RenderSample());
    // Low byte first.
    data[2 * i] = static_cast<uint8_t>(v);
    data[2 * i + 1] = static_cast<uint8_t>(v >> 8);
  }
  try {
    return m_wave.Write(m_file);
  } catch (...) {
    return false;  // not reported: the answer tells the caller
  }
}

void SynthVoice::PlayAlone() {
  // The solo output is made once, mono, reading this voice, and the destructor shuts it down.
  if (!m_solo) {
    m_solo = std::make_unique<helpers::DAC>();
    m_solo->SetChannels(1);
    m_solo->SetSampleRate(44100);
    m_solo->SetRenderCallback(this);
  }
  Retrigger();
  m_solo->Play();
}

VoicePair::VoicePair() {
  // Opposite intensities make the two voices bend their saws in mirror image.
  m_first.SetIntensity(-22800);
  m_second.SetIntensity(22800);
  m_first.SetFilterDecay(18900);
  m_second.SetFilterDecay(18900);
}

void VoicePair::NoteOn(int32_t pitch, int32_t length) {
  // Pitch 0 is a rest: no retrigger and no change.
  if (pitch == 0) return;
  m_first.Retrigger();
  m_second.Retrigger();
  // Semitone ratio: pitch 1 plays at the base, and pitch 13 plays an octave above it. The sawPitch
  // fields add whole octaves, offset by 2.
  const double c = std::exp2(static_cast<double>(pitch - 1) / 12.0);
  constexpr double k27Hz = 2678267.587585034;
  const auto i1 = static_cast<int32_t>(LowBits32(std::exp2(sawPitch1.Get() - 2.0) * c * k27Hz));
  const auto i2 = static_cast<int32_t>(LowBits32(std::exp2(sawPitch2.Get() - 2.0) * c * k27Hz));
  for (SynthVoice* v : {&m_first, &m_second}) {
    v->SetBase1(i1);
    v->SetBase2(i2);
  }
  // The step's length sets how long the filter envelope decays.
  m_first.SetFilterDecay(static_cast<uint32_t>(length));
  m_second.SetFilterDecay(static_cast<uint32_t>(length));
}

void VoicePair::Silence() {
  m_first.Silence();
  m_second.Silence();
}

void VoicePair::CopySoundFrom(const VoicePair& other) {
  m_first.Sound() = other.m_first.Sound();
  m_second.Sound() = other.m_second.Sound();
  sawPitch1 = other.sawPitch1;
  sawPitch2 = other.sawPitch2;
}

void VoicePair::Process(vandrel::StreamBlock& block) {
  constexpr float kScale = 1.0f / 65536.0f;
  // Each 16-bit sample is scaled by 1/65536 and offset by the silence value. Each channel takes
  // its own voice twice and the other voice once.
  for (vandrel::StereoFrame* f = block.begin; f != block.end; ++f) {
    const auto a = static_cast<int16_t>(m_first.RenderSample());
    const auto b = static_cast<int16_t>(m_second.RenderSample());
    const float fa = a * kScale + vandrel::kSilenceValue;
    const float fb = b * kScale + vandrel::kSilenceValue;
    f->left = 2 * fa + fb;
    f->right = 2 * fb + fa;
  }
}

int VoicePair::Render(int16_t* out, int frames) {
  // Interleaved: the first voice on the left, the second on the right.
  for (int i = 0; i < frames; ++i) {
    out[2 * i] = static_cast<int16_t>(m_first.RenderSample());
    out[2 * i + 1] = static_cast<int16_t>(m_second.RenderSample());
  }
  return frames;
}

}  // namespace wendrak
