#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "dsp/effects/Chorus.h"
#include "dsp/effects/Echo.h"
#include "dsp/effects/EqualizerBand.h"
#include "testsupport/SignalNodes.h"

namespace vandrel {

namespace {

using testsupport::Db;
using testsupport::LevelAt;
using testsupport::SameFrames;

std::vector<StereoFrame> Noise(size_t frames, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> value(-0.5f, 0.5f);
  std::vector<StereoFrame> out(frames);
  for (StereoFrame& f : out) f = {value(random), value(random)};
  return out;
}

std::vector<StereoFrame> Sine(size_t frames, double hz, float amplitude = 0.25f) {
  testsupport::SignalNode node;
  node.frequency = hz;
  node.amplitude = amplitude;
  return testsupport::Pull(node, static_cast<int64_t>(frames));
}

void Publish(EqualizerBand& band, int index, float gainDb) {
  BiquadCoefficients c;
  DesignEqualizerBand(c, index, gainDb, 1.0f, 44100.0f);
  band.Publish(c, c, gainDb);
}

void Filter(EqualizerBand& band, std::vector<StereoFrame>& frames) {
  band.Process(frames.data(), frames.data() + frames.size());
}

}  // namespace

// A sine through one band rises by the band's gain at the band's frequency
// (measured after the filter has settled) and stays put far from it.
TEST(EqualizerBand, MeasuredGainOfASine) {
  struct Case {
    int band;
    float gainDb;
    double hz;
    double expectedDb;
  };
  const Case cases[] = {
      {3, 12.0f, 320.0, 12.0},     {3, -12.0f, 320.0, -12.0}, {3, 12.0f, 5000.0, 0.0},
      {2, 6.0f, 160.0, 6.0},       {0, 12.0f, 20.0, 12.0},    {9, 12.0f, 20000.0, 12.0},
      {9, -12.0f, 20000.0, -12.0},
  };
  constexpr size_t kFrames = 44100;
  constexpr size_t kSettled = 22050;
  for (const Case& c : cases) {
    EqualizerBand band;
    Publish(band, c.band, c.gainDb);
    std::vector<StereoFrame> frames = Sine(kFrames, c.hz);
    const double before = LevelAt(frames, kSettled, kFrames - kSettled, c.hz);
    Filter(band, frames);
    for (bool right : {false, true}) {
      const double after = LevelAt(frames, kSettled, kFrames - kSettled, c.hz, right);
      EXPECT_NEAR(Db(after / before), c.expectedDb, 0.5)
          << "band " << c.band << " at " << c.gainDb << " dB, probe " << c.hz << " Hz";
    }
  }
}

// A band at 0 dB leaves the frames untouched. Its memory is cleared when it
// leaves 0 dB again, and kept while it moves between other gains.
TEST(EqualizerBand, SkippedAtZeroAndClearedWhenItLeavesZero) {
  const std::vector<StereoFrame> warmUp = Noise(4096, 1);
  const std::vector<StereoFrame> probe = Noise(4096, 2);

  std::vector<StereoFrame> fresh = probe;
  EqualizerBand freshBand;
  Publish(freshBand, 4, 6.0f);
  Filter(freshBand, fresh);

  EqualizerBand band;
  Publish(band, 4, 6.0f);
  std::vector<StereoFrame> frames = warmUp;
  Filter(band, frames);
  Publish(band, 4, 0.0f);
  frames = probe;
  Filter(band, frames);
  EXPECT_TRUE(SameFrames(frames, probe)) << "a band at 0 dB is skipped";
  Publish(band, 4, 6.0f);
  frames = probe;
  Filter(band, frames);
  EXPECT_TRUE(SameFrames(frames, fresh)) << "back from 0 dB the memory starts cleared";

  EqualizerBand moved;
  Publish(moved, 4, 6.0f);
  frames = warmUp;
  Filter(moved, frames);
  Publish(moved, 4, 3.0f);
  Publish(moved, 4, 6.0f);
  frames = probe;
  Filter(moved, frames);
  EXPECT_FALSE(SameFrames(frames, fresh)) << "between other gains the memory is kept";
}

// The increment is trunc(speed x 400000), kept inside 32 bits.
TEST(Chorus, SpeedBecomesAnIncrementWithinThirtyTwoBits) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const struct {
    double speed;
    int32_t increment;
  } cases[] = {
      {1.0, 400000},
      {0.0, 0},
      {-0.5, -200000},
      {5368.0, 2147200000},
      {5369.0, kMax},
      {-6000.0, kMin},
      {std::numeric_limits<double>::infinity(), kMax},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    Chorus chorus;
    chorus.SetSpeed(c.speed);
    EXPECT_EQ(chorus.GetIncrement(), c.increment) << c.speed;
  }
}

// An impulse comes back on the two taps, 509 + e and 1021 - e frames late,
// where e is the triangle of the phase when the tap is read.
TEST(Chorus, ImpulseReturnsOnBothTaps) {
  Chorus chorus;
  chorus.SetSpeed(1.0);
  chorus.SetDrive(0.5f);
  std::vector<StereoFrame> frames(2048, StereoFrame{0.0f, 0.0f});
  frames[0] = {1.0f, -1.0f};
  chorus.Clear();
  chorus.Process(frames.data(), frames.data() + frames.size());
  for (uint32_t n = 1; n < frames.size(); ++n) {
    const uint32_t e = Chorus::Triangle(n * 400000u);
    const int hits = (n == 509 + e) + (n == 1021 - e);
    EXPECT_NEAR(frames[n].left, 0.5f * hits, 1e-6f) << n;
    EXPECT_NEAR(frames[n].right, -0.5f * hits, 1e-6f) << n;
  }
}

// Speed 1.0: the triangle repeats every 2^32 / 400000 (about 10737) frames;
// the largest speed wraps the phase over and over without overflow.
TEST(Chorus, TriangleRepeatsAndThePhaseWraps) {
  for (const double speed : {1.0, 1e9}) {
    Chorus chorus;
    chorus.SetSpeed(speed);
    std::vector<int> wraps;
    StereoFrame frame{0.0f, 0.0f};
    uint32_t last = chorus.GetPhase();
    for (int n = 1; n <= 40000; ++n) {
      chorus.Process(&frame, &frame + 1);
      if (chorus.GetPhase() < last) wraps.push_back(n);
      last = chorus.GetPhase();
    }
    if (speed == 1.0) {
      ASSERT_EQ(wraps.size(), 3u);
      EXPECT_NEAR(wraps[1] - wraps[0], 10737, 1);
      EXPECT_NEAR(wraps[2] - wraps[1], 10737, 1);
    } else {
      EXPECT_GT(wraps.size(), 19000u);  // about every other frame
    }
  }
}

TEST(Echo, DelayWrapsIntoTheLineByMasking) {
  const double kNan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double beats, timeFactor;
    int32_t delay;
  } cases[] = {
      {2.0, 140.0 / 60.0, 5032},            // 37800 frames
      {1.0, 140.0 / 60.0, 18900},           // within the line
      {-0.25, 140.0 / 60.0, 32768 - 4725},  // a negative time wraps too
      {0.0, 140.0 / 60.0, 0},
      {1.0, 0.0, 0},  // no tempo
      {kNan, 2.0, 0},
      {1e300, 2.0, static_cast<int32_t>(std::fmod(std::trunc(1e300 / 2.0 * 44100.0), 32768.0))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Echo::DelayFrames(c.beats, c.timeFactor, 44100.0), c.delay)
        << c.beats << " beats at " << c.timeFactor;
  }
  EXPECT_EQ(Echo::BeatsFromSlider(1.0), 2.0);
  EXPECT_EQ(Echo::BeatsFromSlider(0.5), 1.0);
  EXPECT_EQ(Echo::BeatsFromSlider(0.3), 0.5);
}

// The left output repeats the right channel D + 128 frames late, the right
// output the left channel D - 128 frames late; below 128 frames that tap
// lies ahead of the write index and reaches the oldest part of the line.
TEST(Echo, CrossedTapsAndTheirDelays) {
  const struct {
    double beats;
    int32_t delay;
  } cases[] = {{1000.0 / 44100.0, 1000}, {64.0 / 44100.0, 64}};
  for (const auto& c : cases) {
    Echo echo;
    echo.SetTime(c.beats);
    echo.SetType(2);  // no filter: the repeat is the tap
    echo.SetVolume(1.0f);
    std::vector<StereoFrame> frames(40000, StereoFrame{0.0f, 0.0f});
    frames[0] = {1.0f, 0.0f};   // left impulse: comes back on the right
    frames[10] = {0.0f, 1.0f};  // right impulse: comes back on the left
    echo.Process(frames.data(), frames.data() + frames.size(), 1.0, 44100.0);
    ASSERT_EQ(echo.GetDelay(), c.delay);
    const int64_t rightAt = (c.delay - 128 + 32768) % 32768;
    const int64_t leftAt = 10 + c.delay + 128;
    for (int64_t n = 11; n < static_cast<int64_t>(frames.size()); ++n) {
      EXPECT_NEAR(frames[n].right, n == rightAt ? 1.0f : 0.0f, 1e-6f) << n;
      EXPECT_NEAR(frames[n].left, n == leftAt ? 1.0f : 0.0f, 1e-6f) << n;
    }
  }
}

TEST(Echo, TypesAndFeedback) {
  Echo echo;
  const float tones[] = {0.75f, 0.375f, 0.0f, -0.375f, -0.75f};
  for (int t = 0; t < 5; ++t) {
    EXPECT_EQ(echo.SetType(t), 0);
    EXPECT_EQ(echo.GetTone(), tones[t]);
  }
  EXPECT_EQ(echo.SetType(5), -1);
  EXPECT_EQ(echo.SetType(-1), -1);
  EXPECT_EQ(echo.GetTone(), -0.75f);

  // Feedback 0.5 without tone filtering: each round trip halves.
  echo.SetType(2);
  echo.SetFeedback(0.5f);
  echo.SetVolume(1.0f);
  echo.SetTime(1000.0 / 44100.0);
  std::vector<StereoFrame> frames(5000, StereoFrame{0.0f, 0.0f});
  frames[0] = {1.0f, 1.0f};
  echo.Clear();
  echo.Process(frames.data(), frames.data() + frames.size(), 1.0, 44100.0);
  // The right output repeats the left channel after 872 frames, the left
  // output the right channel after 1128; what is fed back crosses over.
  const struct {
    int frame;
    float left, right;
  } repeats[] = {{872, 0.0f, 1.0f},   {1128, 1.0f, 0.0f},  {2000, 0.5f, 0.5f},
                 {2872, 0.0f, 0.25f}, {3128, 0.25f, 0.0f}, {4000, 0.125f, 0.125f}};
  for (const auto& r : repeats) {
    EXPECT_NEAR(frames[r.frame].left, r.left, 1e-6f) << r.frame;
    EXPECT_NEAR(frames[r.frame].right, r.right, 1e-6f) << r.frame;
  }
}

}  // namespace vandrel
