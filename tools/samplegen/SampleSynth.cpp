/*
 * Synthesises the bundled sample library and the program's tones as mono 16-bit values at 44100
 * Hz, the same on every run. Each generator computes doubles from time t = i / 44100, and seeded
 * Noise objects keep the noise reproducible. ToPcm then scales each sound to its own peak level.
 * Library fixes the order of the sounds, which catalogue positions depend on. WriteAll writes each
 * sound as a WAV file, then packs Library() again into the PXD block file and its catalogue.
 */
#include "samplegen/SampleSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "dsp/graph/WavRender.h"
#include "samplegen/PxdLibrary.h"

namespace korvan::samplegen {

namespace {

constexpr double kRate = 44100.0;
constexpr double kPi = 3.14159265358979323846;

// A small seeded noise source (linear congruential, 31 bits).
class Noise {
 public:
  // Multiplying by an odd constant spreads neighbouring seeds such as 100 and 101 far apart in the
  // state.
  explicit Noise(uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
  double Next() {
    m_state = m_state * 1103515245u + 12345u;
    // Keeps 30 bits of the state (bits 1 to 30) and divides by 2^29, giving [0, 2); subtracting 1
    // yields [-1, 1).
    return static_cast<double>((m_state >> 1) & 0x3fffffffu) / 536870912.0 - 1.0;
  }

 private:
  uint32_t m_state;
};

// Scales the sound so its loudest value sits at `level` of full scale; a peak of 0.5 with level
// 0.9 gives a scale of 1.8. All-zero input stays zero instead of dividing by zero.
std::vector<int16_t> ToPcm(const std::vector<double>& v, double level) {
  double peak = 0.0;
  for (double x : v) peak = std::max(peak, std::fabs(x));
  const double scale = peak > 0.0 ? level / peak : 0.0;
  std::vector<int16_t> out(v.size());
  for (size_t i = 0; i < v.size(); ++i)
    out[i] = static_cast<int16_t>(std::lrint(std::clamp(v[i] * scale, -1.0, 1.0) * 32767.0));
  return out;
}

std::vector<double> Kick(int variant) {
  std::vector<double> v(static_cast<size_t>(0.45 * kRate));
  double phase = 0.0;
  const double top = 140.0 + 15.0 * variant;
  for (size_t i = 0; i < v.size(); ++i) {
    const double t = i / kRate;
    // Phase is accumulated per sample so the falling pitch glides without jumps. The pitch starts
    // at top (155 to 200 Hz for variants 1 to 4) and falls toward 45 Hz.
    phase += 2 * kPi * (45.0 + (top - 45.0) * std::exp(-t * 30.0)) / kRate;
    v[i] = std::sin(phase) * std::exp(-t * 7.0);
  }
  return v;
}

// Snares differ in tone, noise colour and decay.
std::vector<double> Snare(int variant) {
  Noise noise(100u + static_cast<uint32_t>(variant));
  std::vector<double> v(static_cast<size_t>(0.3 * kRate));
  // Variants 1 to 16 give tones of 168 to 288 Hz. Decay cycles through five values, and colour is
  // the low-pass coefficient: a larger colour gives brighter noise.
  const double tone = 160.0 + 8.0 * variant;
  const double decay = 12.0 + (variant % 5) * 4.0;
  const double colour = 0.2 + 0.045 * (variant % 16);
  double low = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    const double t = i / kRate;
    low += colour * (noise.Next() - low);
    v[i] = 0.6 * low * std::exp(-t * decay) +
           0.5 * std::sin(2 * kPi * tone * t) * std::exp(-t * (decay + 10.0));
  }
  return v;
}

std::vector<double> HiHat(int variant) {
  Noise noise(200u + static_cast<uint32_t>(variant));
  std::vector<double> v(static_cast<size_t>((variant == 2 ? 0.35 : 0.09) * kRate));
  double prev = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    const double n = noise.Next();
    // The difference of successive noise values acts as a high-pass. Variant 2 is the open hat:
    // 0.35 s long and decaying at 9 instead of 45.
    v[i] = (n - prev) * std::exp(-(i / kRate) * (variant == 2 ? 9.0 : 45.0));
    prev = n;
  }
  return v;
}

std::vector<double> Clap() {
  Noise noise(300u);
  std::vector<double> v(static_cast<size_t>(0.25 * kRate));
  for (size_t i = 0; i < v.size(); ++i) {
    const double t = i / kRate;
    // Within the first 35 ms, noise is on for 4 ms of every 11 ms (starting at 0, 11, 22 and 33
    // ms). After that comes a decaying tail.
    const double burst = std::fmod(t, 0.011) < 0.004 && t < 0.035 ? 1.0 : 0.0;
    v[i] = noise.Next() * (burst + std::exp(-t * 18.0) * (t >= 0.035));
  }
  return v;
}

// A low note (A1, 55 Hz) for a bar at 140 bpm, its shape set by the variant.
std::vector<double> Bass(int variant) {
  std::vector<double> v(static_cast<size_t>(1.2 * kRate));
  double low = 0.0;
  // The cutoff runs from 0.035 (variant 1) to 0.08 (variant 4); variant 5 gives 0.095.
  const double cutoff = 0.02 + 0.015 * variant;
  for (size_t i = 0; i < v.size(); ++i) {
    const double t = i / kRate;
    const double p = std::fmod(55.0 * t, 1.0);
    // Even variants are saws and odd variants are squares.
    const double wave = variant % 2 == 0 ? 2.0 * p - 1.0 : (p < 0.5 ? 1.0 : -1.0);
    low += cutoff * (wave - low);
    // A 5 ms attack, since t * 200 reaches 1 at 0.005 s, then a slow decay.
    v[i] = low * std::min(1.0, t * 200.0) * std::exp(-t * 1.5);
  }
  return v;
}

// "acid": a saw at A2 through a swept, resonant low-pass, short and biting.
std::vector<double> Acid() {
  std::vector<double> v(static_cast<size_t>(0.6 * kRate));
  double low = 0.0, band = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    const double t = i / kRate;
    const double wave = 2.0 * std::fmod(110.0 * t, 1.0) - 1.0;
    // A state-variable filter whose cutoff falls from bright to dull.
    const double cutoff = 0.05 + 0.25 * std::exp(-t * 9.0);
    // The low output integrates the band output. The 0.3 band damping leaves a resonant peak at
    // the falling cutoff.
    low += cutoff * band;
    band += cutoff * (wave - low - 0.3 * band);
    v[i] = low * std::min(1.0, t * 400.0) * std::exp(-t * 3.0);
  }
  return v;
}

// "holow": detuned soft saws with a slow swell, at A3 (220 Hz).
std::vector<double> Pad(int variant) {
  std::vector<double> v(static_cast<size_t>(2.5 * kRate));
  // Each variant widens the detuning of the outer two saws; variant 4 gives factors 1.012 and
  // 0.984.
  const double detune[3] = {1.0, 1.0 + 0.003 * (variant + 1), 1.0 - 0.004 * (variant + 1)};
  double low = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    const double t = i / kRate;
    double s = 0.0;
    for (double d : detune) s += 2.0 * std::fmod(220.0 * d * t, 1.0) - 1.0;
    low += 0.05 * (s - low);
    // A 0.4 s fade-in and a 0.5 s fade-out that reaches zero exactly at 2.5 s.
    v[i] = low * std::min(1.0, t / 0.4) * std::min(1.0, (2.5 - t) / 0.5);
  }
  return v;
}

std::vector<double> Effect(int variant) {
  Noise noise(400u + static_cast<uint32_t>(variant));
  std::vector<double> v(static_cast<size_t>(1.5 * kRate));
  double phase = 0.0, low = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    const double t = i / kRate;
    // Even variants rise from 200 Hz, doubling every half second to 1600 Hz at 1.5 s; odd variants
    // fall from 1600 Hz to 200 Hz.
    const double f = variant % 2 == 0 ? 200.0 * std::exp2(t * 2.0) : 1600.0 * std::exp2(-t * 2.0);
    phase += 2 * kPi * f / kRate;
    low += 0.1 * (noise.Next() - low);
    // The noise weight grows with the variant (0.4 * variant / 3), and the last 0.3 s fades to
    // zero.
    v[i] = (0.6 * std::sin(phase) + 0.4 * low * variant / 3.0) * std::min(1.0, (1.5 - t) / 0.3);
  }
  return v;
}

// A one-bar drum loop at 140 beats per minute: kicks, snares on two and
// four, hi-hats on the eighths; the variant moves kicks and picks the snare.
std::vector<double> Beat(int variant) {
  constexpr double kBeatSeconds = 60.0 / 140.0;
  // Four beats of 60/140 s each give 75600 values.
  std::vector<double> v(static_cast<size_t>(4.0 * kBeatSeconds * kRate));
  // Mixes a hit in at a beat position and cuts whatever would pass the end of the loop.
  const auto add = [&v](const std::vector<double>& hit, double atBeat, double gain) {
    const size_t start = static_cast<size_t>(atBeat * kBeatSeconds * kRate);
    for (size_t i = 0; i < hit.size() && start + i < v.size(); ++i) v[start + i] += gain * hit[i];
  };
  const std::vector<double> kick = Kick(1), snare = Snare(variant), hat = HiHat(1);
  // The second kick falls on beat 2 for even variants and 2.5 for odd ones; variants 3 and up add
  // one at 3.5.
  std::vector<double> kicks = {0.0, variant % 2 == 0 ? 2.0 : 2.5};
  if (variant >= 3) kicks.push_back(3.5);
  for (double at : kicks) add(kick, at, 1.0);
  for (double at : {1.0, 3.0}) add(snare, at, 0.8);
  // Eighths on the beat get gain 0.4, and those between beats get 0.25.
  for (int eighth = 0; eighth < 8; ++eighth) add(hat, eighth * 0.5, eighth % 2 == 0 ? 0.4 : 0.25);
  return v;
}

std::vector<double> Tone(double hz, double seconds, double decay) {
  std::vector<double> v(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < v.size(); ++i) {
    const double t = i / kRate;
    v[i] = std::sin(2 * kPi * hz * t) * (decay > 0.0 ? std::exp(-t * decay) : 1.0);
  }
  return v;
}

std::string Numbered(const char* stem, int n) {
  char name[64];
  // Gives names such as "kick 01"; a name longer than 63 characters is truncated.
  std::snprintf(name, sizeof name, "%s %02d", stem, n);
  return name;
}

}  // namespace

// Yields 41 sounds: 4 kicks, 16 snares, 2 hi-hats, a clap, and 4 each of bass, pads, effects and
// beats, then acid and bass 001.
std::vector<Sound> Library() {
  std::vector<Sound> out;
  for (int i = 1; i <= 4; ++i) out.push_back({"Drums", Numbered("kick", i), ToPcm(Kick(i), 0.9)});
  for (int i = 1; i <= 16; ++i)
    out.push_back({"Drums", Numbered("snare", i), ToPcm(Snare(i), 0.8)});
  out.push_back({"Drums", "hihat 01", ToPcm(HiHat(1), 0.5)});
  out.push_back({"Drums", "open hihat 01", ToPcm(HiHat(2), 0.5)});
  out.push_back({"Drums", "clap 01", ToPcm(Clap(), 0.7)});
  for (int i = 1; i <= 4; ++i) out.push_back({"Bass", Numbered("bass", i), ToPcm(Bass(i), 0.8)});
  for (int i = 1; i <= 4; ++i) out.push_back({"Pads", Numbered("holow", i), ToPcm(Pad(i), 0.6)});
  for (int i = 1; i <= 4; ++i)
    out.push_back({"Effects", Numbered("sweep", i), ToPcm(Effect(i), 0.6)});
  for (int i = 1; i <= 4; ++i) out.push_back({"Beats", Numbered("beat", i), ToPcm(Beat(i), 0.8)});
  // The generators' default sounds, after the rest so that earlier catalogue
  // positions stay.
  out.push_back({"Bass", "acid 001", ToPcm(Acid(), 0.8)});
  // Variant 5 is odd, so it is a square through the 0.095 cutoff.
  out.push_back({"Bass", "bass 001", ToPcm(Bass(5), 0.8)});
  return out;
}

std::vector<Sound> ProgramTones() {
  return {{"", "metro", ToPcm(Tone(1000.0, 0.04, 90.0), 0.7)},
          {"", "counter", ToPcm(Tone(1500.0, 0.05, 70.0), 0.7)},
          {"", "TonA", ToPcm(Tone(440.0, 1.0, 0.0), 0.5)}};
}

// Returns the number of WAV files written plus 2 for the block file and catalogue. An exception
// from WritePxdLibrary passes out of this function.
int WriteAll(const std::string& appFolder, const std::string& programFolder) {
  namespace fs = std::filesystem;
  int written = 0;
  const auto write = [&](const fs::path& folder, const Sound& s, const char* ext) {
    fs::create_directories(folder);
    vandrel::System::WAVWriter w;
    w.Open((folder / (s.name + ext)).string(), 44100, 1);
    w.WriteFrames(s.frames.data(), static_cast<uint32_t>(s.frames.size()));
    w.Commit();
    ++written;
  };
  for (const Sound& s : Library())
    write(fs::path(appFolder) / "Prog" / "Samples" / s.folder, s, ".wav");
  for (const Sound& s : ProgramTones())
    write(fs::path(programFolder), s, s.name == "TonA" ? ".Wav" : ".wav");
  WritePxdLibrary((fs::path(appFolder) / "Prog" / "PXD").string(), Library());
  return written + 2;
}

}  // namespace korvan::samplegen
