/*
 * Checks three DSP pieces against numbers worked out by hand or kept from a reference run. The
 * biquad designs are probed through their complex frequency response at the band edges. The reverb
 * gets impulses and noise, mostly through Respond, which sums both output channels, and is judged
 * on onset frame, decay, predelay wrapping, freezing, a stored output run and in-place processing.
 * The rate reader is checked for its fixed-point step and its position fields. Each reverb test
 * builds its own Reverb objects, because their delay lines carry state from one Process call to
 * the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

#include "dsp/effects/Biquad.h"
#include "dsp/effects/Reverb.h"
#include "dsp/voices/RateReader.h"

namespace vandrel {

namespace {

constexpr double kPi = 3.14159265358979323846;

// |H| at `hz` of a coefficient record, evaluated in double.
double Magnitude(const BiquadCoefficients& c, double hz, double rate) {
  // Evaluates H at z^-1 = e^(-j·2π·hz/rate). At 0 Hz z1 is 1 and at the Nyquist frequency it is
  // -1, so those probes reduce to sums of the coefficients, at Nyquist with alternating signs.
  const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * hz / rate);
  const std::complex<double> z2 = z1 * z1;
  const double b0 = c.b0, b1 = c.b1, b2 = c.b2, a1 = c.a1, a2 = c.a2;
  // The record is read as a normalised biquad, (b0 + b1·z^-1 + b2·z^-2) / (1 + a1·z^-1 + a2·z^-2),
  // with a0 taken as 1.
  return std::abs((b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2));
}

// Amplitude ratio to decibels: a gain of 10^(12/20) ≈ 3.981 gives 12 dB.
double Db(double gain) { return 20.0 * std::log10(gain); }

}  // namespace

// Band edges: 0 Hz and the Nyquist frequency for the shelves, the centre for
// the peak. Every design reaches its gain there within 0.01 dB and leaves the
// other edge(s) at 0 dB.
TEST(BiquadDesign, ReachesItsGainAtTheBandEdges) {
  constexpr double rate = 44100;
  constexpr double nyquist = rate / 2;
  constexpr double tolDb = 0.01;
  struct Probe {
    double hz;
    bool boosted;  // the probe should show the design's gain (else 0 dB)
  };
  struct Case {
    const char* name;
    // A captureless lambda converts to this plain function pointer, so each case fixes its
    // frequency, Q and the rate of 44100 inside its lambda.
    void (*design)(BiquadCoefficients&, float gainDb);
    std::vector<Probe> probes;
  };
  const std::vector<Case> cases = {
      {"low shelf 200 Hz",
       [](BiquadCoefficients& c, float g) { BiquadDesignLowShelf(c, 200, g, 44100); },
       {{0, true}, {nyquist, false}}},
      {"low shelf 3 kHz",
       [](BiquadCoefficients& c, float g) { BiquadDesignLowShelf(c, 3000, g, 44100); },
       {{0, true}, {nyquist, false}}},
      {"high shelf 5 kHz",
       [](BiquadCoefficients& c, float g) { BiquadDesignHighShelf(c, 5000, g, 44100); },
       {{0, false}, {nyquist, true}}},
      {"high shelf 500 Hz",
       [](BiquadCoefficients& c, float g) { BiquadDesignHighShelf(c, 500, g, 44100); },
       {{0, false}, {nyquist, true}}},
      {"peak 1 kHz Q 1",
       [](BiquadCoefficients& c, float g) { BiquadDesignPeaking(c, 1000, g, 1.0f, 44100); },
       {{0, false}, {1000, true}, {nyquist, false}}},
      {"peak 8 kHz Q 4",
       [](BiquadCoefficients& c, float g) { BiquadDesignPeaking(c, 8000, g, 4.0f, 44100); },
       {{0, false}, {8000, true}, {nyquist, false}}},
  };
  for (const Case& c : cases) {
    // Zero gain checks the flat case, and the negative gains check that cuts mirror boosts at the
    // same edges.
    for (float gainDb : {0.0f, 12.0f, -12.0f, 6.0f, -3.0f}) {
      BiquadCoefficients k;
      c.design(k, gainDb);
      // At 0 dB the numerator must equal the denominator term by term, which makes H exactly 1 at
      // every frequency; these comparisons are exact, with no tolerance.
      if (gainDb == 0.0f) {
        EXPECT_EQ(k.b0, 1.0f) << c.name;
        EXPECT_EQ(k.b1, k.a1) << c.name;
        EXPECT_EQ(k.b2, k.a2) << c.name;
      }
      for (const Probe& p : c.probes) {
        // Unboosted edges must stay at 0 dB whatever the gain: for the 200 Hz low shelf at 12 dB,
        // 0 Hz must read 12 dB and the Nyquist frequency 0 dB.
        const double expected = p.boosted ? gainDb : 0.0;
        EXPECT_NEAR(Db(Magnitude(k, p.hz, rate)), expected, tolDb)
            << c.name << " " << gainDb << " dB at " << p.hz;
      }
    }
  }
  // The same gains as plain amplitude ratios: 10^(12/20) ≈ 3.981 and 10^(-12/20) ≈ 0.2512. The
  // second design overwrites the whole record.
  BiquadCoefficients shelf;
  BiquadDesignLowShelf(shelf, 200, 12, 44100);
  EXPECT_NEAR(Magnitude(shelf, 0, rate), 3.981, 0.001);
  BiquadDesignLowShelf(shelf, 200, -12, 44100);
  EXPECT_NEAR(Magnitude(shelf, 0, rate), 0.2512, 0.0001);
}

namespace {

// Runs `frames` frames of `left` (right silent) through the reverb.
std::vector<float> Respond(Reverb& reverb, const std::vector<float>& left, size_t frames) {
  // Input past `left` stays zero, so a one-element vector is an impulse followed by silence; a
  // `left` longer than `frames` is cut.
  std::vector<float> inL(frames, 0.0f), inR(frames, 0.0f), outL(frames), outR(frames);
  std::copy(left.begin(), left.begin() + std::min(left.size(), frames), inL.begin());
  // The last argument is the step between successive frames in each buffer; 1 means plain
  // per-channel arrays.
  reverb.Process(inL.data(), inR.data(), outL.data(), outR.data(), static_cast<int32_t>(frames), 1);
  std::vector<float> out;
  // Summing left and right gives one series that covers both outputs.
  for (size_t i = 0; i < frames; ++i) out.push_back(outL[i] + outR[i]);
  return out;
}

// Returns the index of the first sample louder than 1e-20, or out.size() when there is none; the
// threshold lets tiny residue count as silence.
size_t FirstAudible(const std::vector<float>& out) {
  for (size_t i = 0; i < out.size(); ++i)
    if (std::fabs(out[i]) > 1e-20f) return i;
  return out.size();
}

}  // namespace

TEST(Reverb, ConstructionSetsTheDocumentedDefaults) {
  Reverb r;
  EXPECT_FLOAT_EQ(r.GetWet(), 1.0f);
  EXPECT_FLOAT_EQ(r.GetRoomSize(), 0.84f);
  EXPECT_FLOAT_EQ(r.GetDamp(), 0.2f);
  EXPECT_FLOAT_EQ(r.GetDry(), 0.0f);
  EXPECT_FLOAT_EQ(r.GetWidth(), 1.0f);
  EXPECT_EQ(r.GetMode(), 0.0f);
  // Mode reads back as 0 or 1: 0.5 is stored as 1, the value the frozen-tail test uses to freeze.
  r.SetMode(0.5f);
  EXPECT_EQ(r.GetMode(), 1.0f);
}

TEST(Reverb, ImpulseResponseIsFiniteAndDecays) {
  Reverb reverb;
  // A predelay distance of 1 adds no delay (see PredelayDistanceWrapsByMasking), so the onset
  // comes from the combs alone.
  reverb.SetPreDelay(1);
  // Ten windows of 22050 frames; energy is summed per window so successive stretches of the tail
  // can be compared.
  const size_t window = 22050;
  const auto out = Respond(reverb, {1.0f}, 10 * window);
  std::vector<double> energy(10, 0.0);
  for (size_t i = 0; i < out.size(); ++i) {
    ASSERT_TRUE(std::isfinite(out[i])) << i;
    energy[i / window] += static_cast<double>(out[i]) * out[i];
  }
  EXPECT_EQ(FirstAudible(out), 1116u) << "the shortest comb speaks first";
  EXPECT_GT(energy[0], 1e-6);
  // Every window must hold less than half the energy of the one before it, and the tenth less than
  // 10^-12 of the first, so the tail decays all the way instead of ringing on.
  for (size_t w = 1; w < energy.size(); ++w)
    EXPECT_LT(energy[w], energy[w - 1] * 0.5) << "window " << w;
  EXPECT_LT(energy[9], energy[0] * 1e-12);
}

TEST(Reverb, PredelayDistanceWrapsByMasking) {
  // A fresh reverb per call keeps the predelay ring empty, so only the impulse can reach the
  // output.
  auto firstAudible = [](int32_t d) {
    Reverb reverb;
    reverb.SetPreDelay(d);
    return FirstAudible(Respond(reverb, {1.0f}, 36000));
  };
  // Together these show a read distance of d - 1 modulo 32768: d = 1 adds nothing, d = 32766 adds
  // 32765 and d = 0 wraps round to 32767.
  EXPECT_EQ(firstAudible(1), 1116u);
  EXPECT_EQ(firstAudible(32766), 1116u + 32765u) << "d = 32766 hears the input 32765 samples later";
  EXPECT_EQ(firstAudible(0), 1116u + 32767u) << "d = 0 reads the oldest entry";

  // Any distance lands inside the ring: negative and oversize ones wrap.
  for (auto [d, same] : {std::pair{-1, 32767}, std::pair{32768 + 5, 5}, std::pair{-32768 + 7, 7},
                         std::pair{std::numeric_limits<int32_t>::min(), 0}}) {
    // Each pair is a distance and that distance masked with 32767: -1 gives 32767, 32773 gives 5,
    // -32761 gives 7 and INT32_MIN gives 0. Equal outputs from identical noise show that both read
    // the same ring slot.
    Reverb a, b;
    a.SetPreDelay(d);
    b.SetPreDelay(same);
    std::vector<float> noise(3000);
    // Both reverbs get the same seeded noise, so any difference in output can only come from the
    // predelay.
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> u(-1, 1);
    for (float& x : noise) x = u(gen);
    EXPECT_EQ(Respond(a, noise, 3000), Respond(b, noise, 3000)) << d;
  }
}

TEST(Reverb, FrozenTailIgnoresInputAndSurvivesMute) {
  // Both reverbs are primed the same way, an impulse run for 3000 frames, and then frozen, so
  // their tails start out identical.
  Reverb a, b;
  for (Reverb* r : {&a, &b}) {
    r->SetPreDelay(1);
    Respond(*r, {1.0f}, 3000);
    r->SetMode(1.0f);
  }
  std::vector<float> noise(5000, 0.7f);
  // While frozen, Mute must not clear the tail and a's constant input must not enter it, so the
  // two outputs have to match exactly.
  a.Mute();
  const auto withInput = Respond(a, noise, 5000);
  const auto without = Respond(b, {}, 5000);
  EXPECT_EQ(withInput, without);
  double tail = 0;
  for (float x : without) tail += std::fabs(x);
  EXPECT_GT(tail, 1e-3) << "the frozen tail keeps sounding";

  // Once unfrozen, the same Mute call empties a's tail, while b, left alone, keeps sounding.
  a.SetMode(0.0f);
  b.SetMode(0.0f);
  a.Mute();
  double mutedSum = 0, liveSum = 0;
  for (float x : Respond(a, {}, 5000)) mutedSum += std::fabs(x);
  for (float x : Respond(b, {}, 5000)) liveSum += std::fabs(x);
  EXPECT_GT(liveSum, 1e-3);
  EXPECT_EQ(mutedSum, 0.0) << "unfrozen, Mute clears the tail";
}

// The reverb's sound, kept from a reference run: an impulse, then noise,
// through both channels in blocks of uneven sizes, with dry signal, narrowed
// width and a predelay. Every 256th frame and the energy of each channel are
// compared; a restructured reverb must sound the same.
TEST(Reverb, SoundMatchesTheReferenceRun) {
  constexpr int32_t kFrames = 8192;
  std::vector<float> in(2 * kFrames, 0.0f), out(2 * kFrames, 0.0f);
  in[0] = 1.0f;
  uint32_t seed = 12345;
  // Frames 2000 to 3999 carry noise on both channels from a 32-bit linear congruential generator.
  // The top 24 bits, minus 2^23 and divided by 2^24, give values in [-0.5, 0.5).
  for (int32_t n = 2000; n < 4000; ++n) {
    for (int c = 0; c < 2; ++c) {
      seed = seed * 1664525u + 1013904223u;
      in[2 * n + c] = static_cast<float>(static_cast<int32_t>(seed >> 8) - (1 << 23)) / (1 << 24);
    }
  }
  Reverb reverb;
  reverb.SetDry(0.1f);
  reverb.SetWidth(0.7f);
  reverb.SetPreDelay(100);
  int32_t at = 0;
  // The uneven blocks, 1 + 255 + 1024 + 77 + 3000 = 4357 frames, are followed by the remaining
  // 3835 in one call, so state must carry exactly across Process calls. A step of 2 reads and
  // writes interleaved frames.
  for (const int32_t block : {1, 255, 1024, 77, 3000}) {
    reverb.Process(&in[2 * at], &in[2 * at + 1], &out[2 * at], &out[2 * at + 1], block, 2);
    at += block;
  }
  reverb.Process(&in[2 * at], &in[2 * at + 1], &out[2 * at], &out[2 * at + 1], kFrames - at, 2);
  double energy[2] = {0.0, 0.0};
  for (int32_t n = 0; n < kFrames; ++n)
    for (int c = 0; c < 2; ++c) energy[c] += double{out[2 * n + c]} * out[2 * n + c];
  const float kReference[32][2] = {
      {0.200000003, 0},
      {0, 0},
      {0, 0},
      {0, 0},
      {0, 0},
      {5.55000037e-36, 3.45000023e-36},
      {-5.10000034e-36, -9.00000059e-37},
      {-0.00225000014, -0.0127499998},
      {-0.0447119735, 0.0560042039},
      {0.0831457376, 0.00896252412},
      {-0.0778286234, -0.0177202467},
      {-0.0361591801, 0.0744516402},
      {-0.0661912933, -0.00999454781},
      {-0.0802147537, 0.0261637531},
      {0.0103119183, 0.0854985043},
      {0.0808357447, 0.0677587911},
      {0.0312892795, -0.0212328788},
      {-0.0227473378, 0.0818054751},
      {0.0664974079, -0.0034157373},
      {0.00160102313, 0.0405154005},
      {0.0150034018, 0.0373539999},
      {0.0254379846, 0.0970308259},
      {0.0038438905, -0.0746418238},
      {0.0828792751, 0.0527350791},
      {-0.0734756589, 0.0591490492},
      {0.0476803035, 0.0510033779},
      {-0.110030748, 0.141701519},
      {0.0223094951, 0.0142887905},
      {0.00450640917, -0.0683551431},
      {-0.0275717899, -0.0629875213},
      {0.0840267986, -0.075269483},
      {-0.0579959042, -0.0460106209},
  };
  const double kEnergy[2] = {24.901701897189675, 25.17732291138481};
  // Tolerance: a millionth of full scale per value, a millionth relative
  // for the energy (room for a different but equivalent order of sums).
  for (int k = 0; k < 32; ++k)
    for (int c = 0; c < 2; ++c)
      EXPECT_NEAR(out[2 * 256 * k + c], kReference[k][c], 1e-6f) << "frame " << 256 * k;
  for (int c = 0; c < 2; ++c) EXPECT_NEAR(energy[c], kEnergy[c], kEnergy[c] * 1e-6) << c;
}

TEST(Reverb, WorksInPlaceOnInterleavedFrames) {
  // Both reverbs have the same settings. One writes to separate arrays; the other writes each
  // output frame over its own input in one interleaved buffer, and the results must be equal to
  // the bit.
  Reverb separate, inPlace;
  separate.SetDry(0.5f);
  inPlace.SetDry(0.5f);
  std::vector<float> inL(2000), inR(2000), outL(2000), outR(2000), interleaved(4000);
  std::mt19937 gen(3);
  std::uniform_real_distribution<float> u(-1, 1);
  for (size_t i = 0; i < 2000; ++i) {
    interleaved[2 * i] = inL[i] = u(gen);
    interleaved[2 * i + 1] = inR[i] = u(gen);
  }
  // The output pointers alias the input ones, so this call passes only if each frame's input is
  // read before that frame's output is written.
  separate.Process(inL.data(), inR.data(), outL.data(), outR.data(), 2000, 1);
  inPlace.Process(interleaved.data(), interleaved.data() + 1, interleaved.data(),
                  interleaved.data() + 1, 2000, 2);
  for (size_t i = 0; i < 2000; ++i) {
    ASSERT_EQ(interleaved[2 * i], outL[i]);
    ASSERT_EQ(interleaved[2 * i + 1], outR[i]);
  }
}

TEST(RateReader, StepsAndPositions) {
  RateReader r;
  // The step is a 16.16 fixed-point ratio, so 0x10000 is 1.0.
  EXPECT_EQ(r.step, 0x10000);
  EXPECT_EQ(r.crossfadeWeight, -1.0);
  struct Case {
    double rate;
    int32_t step;
  };
  // Rates above 2 are halved until they are at most 2 before conversion: 8 → 4 → 2 gives 0x20000,
  // 3 → 1.5 gives 0x18000 and 5 → 2.5 → 1.25 gives 0x14000, while 0.5 is kept as 0x8000.
  for (Case c : {Case{8.0, 0x20000}, Case{0.5, 0x8000}, Case{3.0, 0x18000}, Case{5.0, 0x14000},
                 Case{2.0, 0x20000}, Case{1.0, 0x10000}}) {
    r.SetRate(c.rate);
    EXPECT_EQ(r.step, c.step) << c.rate;
  }
  // Halving never brings infinity down to 2, and NaN fails every comparison, so both must leave
  // the earlier step of 0x10000 in place.
  r.SetRate(std::numeric_limits<double>::infinity());
  EXPECT_EQ(r.step, 0x10000) << "an infinite rate leaves the step alone (no endless halving)";
  r.SetRate(std::nan(""));
  EXPECT_EQ(r.step, 0x10000);

  const std::vector<int32_t> marks = {10, 20};
  const int16_t frames[4] = {};
  // The mark list is held by pointer, so `marks` must outlive the reader, and SetSample must come
  // before SetPosition uses it.
  r.SetSample(frames, 4, &marks);
  // SetPosition sets both read positions and points currentMark at the first mark, 10, which lies
  // past position 3.
  r.SetPosition(3);
  EXPECT_EQ(r.position, 3);
  EXPECT_EQ(r.secondPosition, 3);
  EXPECT_EQ(r.GetPosition(), 3);
  EXPECT_EQ(r.currentMark, marks.data());
  // Once positionCounter is set, GetPosition follows it and truncates 7.9 to 7.
  r.positionCounter = 7.9;
  EXPECT_EQ(r.GetPosition(), 7);
}

}  // namespace vandrel
