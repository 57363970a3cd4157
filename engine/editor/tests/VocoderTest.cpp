#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "editor/Vocoder.h"
#include "testsupport/SignalNodes.h"

namespace vandrel {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
constexpr float kUntouched = 12345.0f;

std::vector<float> Noise(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> value(-0.5f, 0.5f);
  std::vector<float> out(count);
  for (float& v : out) v = value(random);
  return out;
}

std::vector<float> Sine(size_t count, double hz, size_t from = 0) {
  std::vector<float> out(count);
  for (size_t i = 0; i < count; ++i) {
    out[i] = 0.5f * static_cast<float>(std::sin(kTwoPi * hz * (from + i) / 44100.0));
  }
  return out;
}

float Window(size_t i) { return static_cast<float>((1.0 - std::cos(kTwoPi * i / 512)) * 0.5); }

// Runs blocks of `block` samples of the two inputs through the vocoder.
std::vector<float> Blocks(Vocoder& v, const std::vector<float>& first,
                          const std::vector<float>& second, size_t block) {
  std::vector<float> out(first.size(), kUntouched);
  for (size_t at = 0; at + block <= first.size(); at += block) {
    v.Process(first.data() + at, second.data() + at, out.data() + at, static_cast<int32_t>(block));
  }
  return out;
}

}  // namespace

TEST(VocoderTransform, ForwardThenInverseReturnsTheInput) {
  for (const int32_t n : {512, 2048, 4096}) {
    const std::vector<float> input = Noise(n, 7);
    std::vector<float> data = input;
    Vocoder::RealTransform(data.data(), n, 1);
    Vocoder::RealTransform(data.data(), n, -1);
    for (int32_t i = 0; i < n; ++i) ASSERT_NEAR(data[i], input[i], 2e-6f) << n << " at " << i;

    std::vector<float> complex = input;
    Vocoder::ComplexTransform(complex.data(), n, 1);
    Vocoder::ComplexTransform(complex.data(), n, -1);
    for (int32_t i = 0; i < n; ++i) ASSERT_NEAR(complex[i], input[i], 2e-6f) << n;
  }
}

// A cosine at bin k puts its energy into complex value k (value 0: 0 Hz,
// value 1: the n / 2 term).
TEST(VocoderTransform, ForwardFindsTheBin) {
  constexpr int32_t n = 512;
  for (const int32_t k : {0, 1, 37, 100, 255, 256}) {
    std::vector<float> data(n);
    for (int32_t i = 0; i < n; ++i) data[i] = static_cast<float>(std::cos(kTwoPi * k * i / n));
    Vocoder::RealTransform(data.data(), n, 1);
    auto energy = [&](int32_t bin) {
      if (bin == 0) return static_cast<double>(data[0]) * data[0];
      if (bin == n / 2) return static_cast<double>(data[1]) * data[1];
      return static_cast<double>(data[2 * bin]) * data[2 * bin] +
             static_cast<double>(data[2 * bin + 1]) * data[2 * bin + 1];
    };
    double total = 0.0;
    for (int32_t bin = 0; bin <= n / 2; ++bin) total += energy(bin);
    EXPECT_NEAR(energy(k) / total, 1.0, 1e-6) << k;
  }
}

// Tone -1 passes the first input: frames of 512 windowed samples
// overlap-added at a hop of 256 (the windows add up to 1), divided by N / 2.
// The first block after Reset has no history; later blocks begin with a
// frame of 256 history samples and lag the input by 256.
TEST(Vocoder, PassesTheFirstInputAndLagsOnceItHasHistory) {
  Vocoder v;
  v.SetTone(-1.0);
  const std::vector<float> first = Noise(3 * 2048, 1);
  const std::vector<float> second = Noise(3 * 2048, 2);
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<float> out = Blocks(v, first, second, 2048);
    EXPECT_EQ(v.GetBlockLength(), 2048);
    for (size_t i = 0; i < 2048; ++i) {
      const float expected = i < 256 ? Window(i) * first[i] : i < 1792 ? first[i] : out[i] * 1024;
      ASSERT_NEAR(out[i] * 1024, expected, 1e-4f) << "first block at " << i;
    }
    for (size_t i = 2048 + 256; i < out.size(); ++i) {
      ASSERT_NEAR(out[i] * 1024, first[i - 256], 1e-4f) << "later block at " << i;
    }
    v.Reset();
  }
}

// Tone 1 keeps every band of the second input (factor 1); tone -1 every
// band of the first. Contour 0 processes no band: with tone 0 the first
// input comes through as with tone -1.
TEST(Vocoder, ToneAndContourPickTheBands) {
  const std::vector<float> first = Sine(4 * 2048, 500.0);
  const std::vector<float> second = Sine(4 * 2048, 2000.0);
  const struct {
    double tone;
    double contour;
    double at500, at2000;  // amplitude x 1024 in the last block
  } cases[] = {
      {1.0, 1.0, 0.0, 0.5},
      {-1.0, 1.0, 0.5, 0.0},
      {0.0, 0.0, 0.5, 0.0},
      {0.7, 0.0, 0.5, 0.0},
  };
  for (const auto& c : cases) {
    Vocoder v;
    v.SetTone(c.tone);
    v.SetContour(c.contour);
    std::vector<float> out = Blocks(v, first, second, 2048);
    for (float& x : out) x *= 1024.0f;
    const float* last = out.data() + 3 * 2048;
    EXPECT_NEAR(testsupport::LevelAt(last, 2048, 500.0), c.at500, 0.01)
        << "tone " << c.tone << " contour " << c.contour;
    EXPECT_NEAR(testsupport::LevelAt(last, 2048, 2000.0), c.at2000, 0.01)
        << "tone " << c.tone << " contour " << c.contour;
  }
}

// Below 512 samples the inputs are padded with zeros to one frame and the
// given count comes out, divided by 256; a length that is not a power of two
// gives silence; 0 does nothing.
TEST(Vocoder, BlockLengths) {
  const std::vector<float> first = Noise(2048, 3);
  const std::vector<float> second = Noise(2048, 4);
  Vocoder v;
  v.SetTone(-1.0);
  std::vector<float> out(2048, kUntouched);
  v.Process(first.data(), second.data(), out.data(), 300);
  EXPECT_EQ(v.GetBlockLength(), 512);
  for (size_t i = 0; i < 300; ++i) ASSERT_NEAR(out[i] * 256, Window(i) * first[i], 1e-5f) << i;
  EXPECT_EQ(out[300], kUntouched);

  for (const int32_t count : {1536, 600, 513}) {
    std::fill(out.begin(), out.end(), kUntouched);
    v.Process(first.data(), second.data(), out.data(), count);
    for (int32_t i = 0; i < count; ++i) ASSERT_EQ(out[i], 0.0f) << count;
    EXPECT_EQ(out[count], kUntouched);
  }

  std::fill(out.begin(), out.end(), kUntouched);
  for (const int32_t count : {0, -5}) v.Process(first.data(), second.data(), out.data(), count);
  EXPECT_EQ(out[0], kUntouched);
}

// A longer block resizes the buffers and keeps the lag; the prepared length
// is taken again afterwards.
TEST(Vocoder, LongerBlockResizes) {
  const std::vector<float> first = Noise(4 * 4096, 5);
  const std::vector<float> second = Noise(4 * 4096, 6);
  Vocoder v;
  v.SetTone(-1.0);
  std::vector<float> out(first.size());
  size_t at = 0;
  for (const int32_t block : {4096, 4096, 2048, 2048, 4096}) {
    v.Process(first.data() + at, second.data() + at, out.data() + at, block);
    const size_t lag = at == 0 ? 0 : 256;  // the first block has no history
    for (size_t i = at + 256; i < at + block - 256 + lag; ++i) {
      ASSERT_NEAR(out[i] * (block / 2), first[i - lag], 1e-4f) << block << " at " << i;
    }
    at += block;
  }
}

TEST(Vocoder, SettingsAreClamped) {
  Vocoder v;
  const struct {
    double in, tone;
  } tones[] = {
      {0.25, 0.25}, {2.0, 1.0}, {-3.0, -1.0}, {std::numeric_limits<double>::quiet_NaN(), -1.0}};
  for (const auto& t : tones) {
    v.SetTone(t.in);
    EXPECT_EQ(v.GetTone(), t.tone) << t.in;
  }
  const struct {
    double in;
    int32_t contour;
  } contours[] = {{0.5, 9000},
                  {1.0, 18000},
                  {1.5, 18000},
                  {-0.5, 0},
                  {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& c : contours) {
    v.SetContour(c.in);
    EXPECT_EQ(v.GetContour(), c.contour) << c.in;
  }
}

// Whatever the sample rate, the bands and the copy above the contour stay
// inside the frame (the sanitizer build would see a read past it).
TEST(Vocoder, OddSampleRatesStayInsideTheFrame) {
  const std::vector<float> first = Noise(2 * 2048, 8);
  const std::vector<float> second = Noise(2 * 2048, 9);
  for (const int32_t rate :
       {11025, 8000, 2047, 1, 0, -44100, std::numeric_limits<int32_t>::max()}) {
    for (const double tone : {0.3, -0.3}) {
      Vocoder v(rate);
      v.SetTone(tone);
      for (const float x : Blocks(v, first, second, 2048)) ASSERT_TRUE(std::isfinite(x)) << rate;
      std::vector<float> out(512);
      v.Process(first.data(), second.data(), out.data(), 512);
    }
  }
}

}  // namespace vandrel
