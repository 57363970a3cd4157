// The voice effects on clicks, tones and silence.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "voicefx/Effects.h"

namespace {

// Builds a unit impulse: 1 at index 0 and zeros after it, so each nonzero output sample shows
// where an echo or tap lands. Length must be at least 1.
std::vector<float> Click(size_t length) {
  std::vector<float> v(length, 0.0f);
  v[0] = 1.0f;
  return v;
}

// Takes the samples by value and runs them through the effect in blocks of `block`, with a shorter
// last block. For example, 3880 samples in blocks of 1000 go as 1000, 1000, 1000 and 880. An
// effect must carry its state across calls for the expected echo positions to hold.
std::vector<float> Processed(tuvix::VoiceEffect& effect, std::vector<float> v,
                             int32_t block = 8192) {
  for (size_t done = 0; done < v.size(); done += static_cast<size_t>(block))
    effect.Process(v.data() + done,
                   static_cast<int32_t>(std::min(v.size() - done, static_cast<size_t>(block))));
  return v;
}

// A sine at `hz` for a 44100 Hz rate. At the default level of 0.25 it peaks at a quarter of full
// scale.
std::vector<float> Sine(double hz, size_t length, double level = 0.25) {
  std::vector<float> v(length);
  for (size_t i = 0; i < length; ++i)
    v[i] = static_cast<float>(level * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / 44100.0));
  return v;
}

// Root mean square of the values from `from` to the end, so a filter's warm-up can be skipped.
// `from` must be below the size, or the divisor is zero.
double Rms(const std::vector<float>& v, size_t from) {
  double sum = 0.0;
  for (size_t i = from; i < v.size(); ++i) sum += double{v[i]} * v[i];
  return std::sqrt(sum / static_cast<double>(v.size() - from));
}

// Numbers 1 to 8 make an effect, and -1, 0, 9 and 10 make none.
TEST(EffectsTest, EveryNumberMakesItsEffectAndOnlyThose) {
  for (int32_t fx = -1; fx <= 10; ++fx) {
    SCOPED_TRACE(fx);
    EXPECT_EQ(tuvix::CreateEffect(fx) != nullptr, fx >= 1 && fx <= 8);
  }
  // A slot with no effect must pass samples through unchanged, including across a Reset.
  tuvix::EffectSlot slot;
  std::vector<float> v{0.5f, -0.25f};
  slot.Process(v.data(), 2);
  slot.Reset();
  EXPECT_EQ(v, (std::vector<float>{0.5f, -0.25f}));
}

TEST(EffectsTest, DanceHallEchoesEveryLineLengthPlusOneAtAQuarter) {
  auto effect = tuvix::CreateEffect(tuvix::DanceHall);
  // Length 4 x 29371 + 10 = 117494 leaves room past echo 4 at 117483 and its right-hand neighbour.
  const std::vector<float> out = Processed(*effect, Click(4 * 29371 + 10));
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  double expected = 1.0;
  for (size_t k = 1; k <= 4; ++k) {
    expected *= 0.25;
    // Echo k lands at 29370, 58741, 88112 and 117483, with levels 0.25, 0.0625, 0.015625 and
    // 0.00390625.
    const size_t at = k * 29370 + (k - 1);  // the feedback re-reads one sample later
    EXPECT_NEAR(out[at], expected, 1e-6) << k;
    // Both neighbours must be silent, so each echo is a single sample, not smeared.
    EXPECT_NEAR(out[at - 1], 0.0, 1e-20) << k;
    EXPECT_NEAR(out[at + 1], 0.0, 1e-20) << k;
  }
}

TEST(EffectsTest, RoboVoiceDropsTheClickAndEchoesEvery485WithFeedback) {
  auto effect = tuvix::CreateEffect(tuvix::RoboVoice);
  // Blocks of 1000 make the later echoes (969, 1454, ...) straddle block edges, so state must
  // carry across calls.
  const std::vector<float> out = Processed(*effect, Click(8 * 485), 1000);
  // The dry click does not reach the output.
  EXPECT_NEAR(out[0], 0.0, 1e-20);
  // Echo k spreads over k + 1 samples from k x 484 + (k - 1); the taps pass
  // 255/256 of what they read.
  for (size_t k = 1; k <= 6; ++k) {
    const size_t first = k * 484 + (k - 1);
    double mass = 0.0;
    for (size_t i = first; i <= first + k; ++i) mass += out[i];
    // For k = 1 the mass is 0.7 x 255/256 ≈ 0.6973, and each later echo multiplies by 0.88 and by
    // 255/256 again.
    EXPECT_NEAR(mass, 0.7 * std::pow(0.88, k - 1.0) * std::pow(255.0 / 256.0, double(k)), 1e-5)
        << k;
    // The leading sample holds more than half of the echo's mass.
    EXPECT_GT(out[first], 0.5 * mass) << k;
    EXPECT_NEAR(out[first - 1], 0.0, 1e-20) << k;
  }
}

TEST(EffectsTest, HiQOnSilenceIsSilence) {
  auto effect = tuvix::CreateEffect(tuvix::HiQ);
  // Exact zeros: HiQ adds no noise and no offset to silence.
  for (float x : Processed(*effect, std::vector<float>(20000, 0.0f))) ASSERT_EQ(x, 0.0f);
}

TEST(EffectsTest, PhoneKeepsTheVoiceBandAndCutsLowsAndHighsBy30Db) {
  auto level = [](double hz) {
    // A fresh effect per frequency, so no state carries from one tone to the next. The RMS skips
    // the first 0.1 s (4410 samples).
    auto effect = tuvix::CreateEffect(tuvix::Phone);
    return Rms(Processed(*effect, Sine(hz, 44100)), 4410);
  };
  const double voice = level(1000.0);
  EXPECT_GT(voice, 0.1);
  // -30 dB means the amplitude ratio is below about 0.0316.
  EXPECT_LT(20.0 * std::log10(level(50.0) / voice), -30.0);
  EXPECT_LT(20.0 * std::log10(level(10000.0) / voice), -30.0);
}

TEST(EffectsTest, ResetEmptiesTheLines) {
  // After a long run a reset leaves nothing to ring: silence in, silence out.
  for (int32_t fx :
       {tuvix::BigChoir, tuvix::Zeus, tuvix::DanceHall, tuvix::Megaphone, tuvix::RoboVoice}) {
    SCOPED_TRACE(fx);
    auto effect = tuvix::CreateEffect(fx);
    // Three seconds of a 300 Hz tone fill the delay lines before the reset.
    Processed(*effect, Sine(300.0, 3 * 44100));
    effect->Reset();
    for (float x : Processed(*effect, std::vector<float>(8192, 0.0f)))
      ASSERT_LT(std::fabs(x), 1e-20f);
  }
}

TEST(EffectsTest, GramophoneRepeatsWithOneSeedAndDiffersBetweenTwo) {
  const std::vector<float> in = Sine(440.0, 44100);
  auto a = tuvix::CreateEffect(tuvix::Gramophone, 7);
  auto b = tuvix::CreateEffect(tuvix::Gramophone, 7);
  auto c = tuvix::CreateEffect(tuvix::Gramophone, 8);
  const std::vector<float> outA = Processed(*a, in);
  // The same seed gives identical output, and a different seed gives different output.
  EXPECT_EQ(outA, Processed(*b, in));
  EXPECT_NE(outA, Processed(*c, in));
  // The output is not silent after its first 0.1 s.
  EXPECT_GT(Rms(outA, 4410), 0.01);
}

TEST(EffectsTest, EveryEffectStaysFiniteAndBoundedOnLoudInput) {
  std::vector<float> loud = Sine(200.0, 44100, 1.0);
  // Every 97th sample is forced to full scale, alternating sign: -1 at 0, +1 at 97, -1 at 194, and
  // so on.
  for (size_t i = 0; i < loud.size(); i += 97) loud[i] = i % 2 ? 1.0f : -1.0f;
  for (int32_t fx = 1; fx <= 8; ++fx) {
    SCOPED_TRACE(fx);
    auto effect = tuvix::CreateEffect(fx);
    // Every output stays finite and below 64 in magnitude for each of the eight effects.
    for (float x : Processed(*effect, loud)) ASSERT_TRUE(std::isfinite(x) && std::fabs(x) < 64.0f);
  }
}

TEST(EffectsTest, SaturationFoldAndFilterBypass) {
  struct Case {
    float x;
    int32_t mode;
    float expected;
  };
  const Case cases[] = {{0.5f, 0, 0.5f}, {0.5f, 1, 0.75f},  {-0.5f, 1, -0.75f}, {0.5f, 2, 0.9375f},
                        {1.0f, 3, 1.0f}, {-1.0f, 2, -1.0f}, {0.0f, 4, 0.0f}};
  // Mode 0 passes the value unchanged. One fold takes 0.5 to 0.75 and -0.5 to -0.75, two folds
  // take 0.5 to 0.9375, and ±1 and 0 stay where they are.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(tuvix::SaturationFold(c.x, c.mode), c.expected);
  // Modes above 4 fold four times.
  EXPECT_FLOAT_EQ(tuvix::SaturationFold(0.1f, 9), tuvix::SaturationFold(0.1f, 4));
  // Negative modes pass the value unchanged.
  EXPECT_FLOAT_EQ(tuvix::SaturationFold(0.1f, -3), 0.1f);

  // A filter set with every gain 0 passes the values unchanged.
  tuvix::ShelfFilterSet filters;
  filters.SetLowShelf(100.0f, 12.0f);
  // Raising the shelf to 12 dB and then setting it back to 0 must leave no trace.
  filters.SetLowShelf(100.0f, 0.0f);
  filters.SetPeak(1000.0f, 0.0f, 0.7f);
  std::vector<float> v = Sine(100.0, 1000);
  const std::vector<float> in = v;
  filters.Process(v.data(), 1000);
  // Exact equality, not a tolerance: stages at gain 0 must not alter a single bit.
  EXPECT_EQ(v, in);
}

}  // namespace
