#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "interfaces/ZvGuids.h"
#include "pxdenc/PxdEncoder.h"
#include "sound/PxdDecoder.h"
#include "sound/PxdSampleSource.h"
#include "sound/tests/TestFiles.h"

namespace {

constexpr double kRate = 44100.0;
constexpr double kPi = 3.14159265358979323846;

// Logarithmic sine sweep from 20 Hz to 10 kHz at half of full scale.
std::vector<int16_t> Sweep(double seconds) {
  const size_t n = static_cast<size_t>(seconds * kRate);
  std::vector<int16_t> v(n);
  const double f0 = 20, f1 = 10000, k = std::log(f1 / f0) / seconds;
  for (size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double phase = 2 * kPi * f0 * (std::exp(k * t) - 1) / k;
    v[i] = static_cast<int16_t>(std::lround(16384 * std::sin(phase)));
  }
  return v;
}

// A drum hit: a kick whose pitch falls from 150 to 50 Hz under a fast decay,
// with a noise burst on top, peaking near full scale.
std::vector<int16_t> DrumHit(double seconds) {
  const size_t n = static_cast<size_t>(seconds * kRate);
  std::vector<int16_t> v(n);
  uint32_t noise = 22222;
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    phase += 2 * kPi * (50 + 100 * std::exp(-t * 30)) / kRate;
    noise = noise * 1664525u + 1013904223u;
    const double white = static_cast<int32_t>(noise) / 2147483648.0;
    const double s = 0.8 * std::sin(phase) * std::exp(-t * 6) + 0.3 * white * std::exp(-t * 40);
    v[i] = static_cast<int16_t>(std::lround(32767 * std::clamp(s, -1.0, 1.0)));
  }
  return v;
}

std::vector<int16_t> Interleave(const std::vector<int16_t>& left,
                                const std::vector<int16_t>& right) {
  std::vector<int16_t> frames;
  for (size_t i = 0; i < left.size(); ++i) frames.insert(frames.end(), {left[i], right[i]});
  return frames;
}

double SnrDb(const std::vector<int16_t>& x, const std::vector<int16_t>& y) {
  double signal = 0, noise = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    signal += double(x[i]) * x[i];
    noise += (double(x[i]) - y[i]) * (double(x[i]) - y[i]);
  }
  return 10 * std::log10(signal / std::max(noise, 1e-9));
}

std::vector<int16_t> DecodeMono(const pxdenc::PxdEncodedSample& s) {
  std::vector<int16_t> out(static_cast<size_t>(s.frames));
  vandrel::PxdReport report;
  const int32_t result =
      vandrel::PxdDecode(s.left.data(), s.left.size(), nullptr, 0,
                         static_cast<int32_t>(s.dataBytes), out.data(), out.size(), &report);
  EXPECT_EQ(result, s.frames);
  EXPECT_EQ(report.left.status, vandrel::PxdStatus::Ok);
  EXPECT_EQ(report.left.values, out.size());
  return out;
}

std::vector<int16_t> Head(const std::vector<int16_t>& v, size_t n) {
  return std::vector<int16_t>(v.begin(), v.begin() + static_cast<long>(n));
}

double MeanSquaredError(const std::vector<int16_t>& x, const std::vector<int16_t>& y) {
  double sum = 0;
  for (size_t i = 0; i < x.size(); ++i) sum += (double(x[i]) - y[i]) * (double(x[i]) - y[i]);
  return sum / double(x.size());
}

// The bound: 40 dB for both signals.
// - The coder is closed-loop: it follows the decoder's accumulator, so each
//   value's error is the rounding of one step of the table and never adds up.
// - Above 100 the table's steps lie at most about 6% apart, so rounding costs
//   at most 3% of the change a value needs, about 1.7% RMS; below 100 the
//   steps are 2 to 10 apart and the values are multiples of 4.
// - The change a sine of amplitude A needs per value is 2A sin(pi f / 44100):
//   for the sweep's top octave (5 to 10 kHz) that gives noise about 33 dB
//   under the signal, 6 dB less per octave below it; the log sweep spends
//   equal time in each of its 9 octaves, so its noise averages about 8 dB
//   under the top octave's: roughly 41 dB.
// - The drum hit is mostly a kick under 150 Hz, whose changes (under 600 per
//   value) are rounded to a few units; its noise burst is short and quiet.
// Measured with the coder as written: about 46 dB (sweep), 52 dB (drum).
constexpr double kMinSnrDb = 40.0;

TEST(PxdRoundTrip, SweepAndDrumHitComeBackAboveTheBound) {
  const struct {
    const char* name;
    std::vector<int16_t> x;
  } signals[] = {{"sweep", Sweep(2.0)}, {"drum hit", DrumHit(1.0)}};
  for (const auto& s : signals) {
    const pxdenc::PxdEncodedSample e = pxdenc::PxdEncode(s.x.data(), s.x.size(), 1);
    EXPECT_EQ(e.frames, static_cast<int32_t>(s.x.size())) << s.name;
    EXPECT_EQ(e.dataBytes, s.x.size() * 2) << s.name;
    // Lossy, but smaller than the 16-bit samples it stands for.
    EXPECT_LT(e.left.size(), s.x.size() * 2) << s.name;
    EXPECT_GT(SnrDb(s.x, DecodeMono(e)), kMinSnrDb) << s.name;
  }
}

TEST(PxdRoundTrip, OddMonoLengthIsPaddedWithItsLastValue) {
  const std::vector<int16_t> x = {0, 1000, 2000, -3000, 12};
  const pxdenc::PxdEncodedSample e = pxdenc::PxdEncode(x.data(), x.size(), 1);
  ASSERT_EQ(e.frames, 6);
  const std::vector<int16_t> y = DecodeMono(e);
  // Within half a table step of each target (steps near 1500 are 80 apart).
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(y[i], x[std::min<size_t>(i, 4)], 80) << i;
}

TEST(PxdRoundTrip, BlocksDecodeTheSameWhateverTheDictionaryHeld) {
  const std::vector<int16_t> x = DrumHit(0.3);
  const pxdenc::PxdEncodedSample e = pxdenc::PxdEncode(x.data(), x.size(), 1);
  const std::vector<int16_t> clean = DecodeMono(e);
  vandrel::PxdDictionary dirty;
  for (int i = 0; i < vandrel::PxdDictionary::kEntries; ++i)
    dirty.entries[i] = static_cast<int16_t>(i * 2 + 1000);
  for (bool& w : dirty.written) w = true;
  std::vector<int16_t> out(clean.size());
  vandrel::PxdDecode(dirty, e.left.data(), e.left.size(), nullptr, 0,
                     static_cast<int32_t>(e.dataBytes), out.data(), out.size());
  EXPECT_EQ(out, clean);
}

TEST(PxdRoundTrip, StereoBlocksDecodeIntoInterleavedChannels) {
  const std::vector<int16_t> left = Sweep(0.5), right = DrumHit(0.5);
  const std::vector<int16_t> frames = Interleave(left, right);
  const pxdenc::PxdEncodedSample e = pxdenc::PxdEncode(frames.data(), left.size(), 2);
  ASSERT_EQ(e.channels, 2);
  EXPECT_EQ(e.dataBytes, frames.size() * 2);
  std::vector<int16_t> out(frames.size());
  vandrel::PxdReport report;
  const int32_t result =
      vandrel::PxdDecode(e.left.data(), e.left.size(), e.right.data(), e.right.size(),
                         static_cast<int32_t>(e.dataBytes), out.data(), out.size(), &report);
  EXPECT_EQ(result / 2, e.frames);  // the sample source divides by the channel count
  EXPECT_EQ(report.left.values, left.size());
  EXPECT_EQ(report.right.values, right.size());
  std::vector<int16_t> l, r;
  for (size_t i = 0; i < left.size(); ++i) {
    l.push_back(out[2 * i]);
    r.push_back(out[2 * i + 1]);
  }
  // Each channel is coded on its own: the same values as a mono block.
  const std::vector<int16_t> ml = DecodeMono(pxdenc::PxdEncode(left.data(), left.size(), 1));
  const std::vector<int16_t> mr = DecodeMono(pxdenc::PxdEncode(right.data(), right.size(), 1));
  EXPECT_EQ(l, Head(ml, l.size()));
  EXPECT_EQ(r, Head(mr, r.size()));
}

TEST(PxdRoundTrip, ToleranceTradesSizeForBoundedNoise) {
  const std::vector<int16_t> x = Sweep(1.0);
  const pxdenc::PxdEncodedSample exact = pxdenc::PxdEncode(x.data(), x.size(), 1);
  const double exactMse = MeanSquaredError(x, DecodeMono(exact));
  for (int tolerance : {16, 64, 256}) {
    pxdenc::PxdEncodeOptions options;
    options.tolerance = tolerance;
    const pxdenc::PxdEncodedSample e = pxdenc::PxdEncode(x.data(), x.size(), 1, options);
    EXPECT_LT(e.left.size(), exact.left.size()) << tolerance;
    // Reused patterns add at most tolerance^2 to each value's squared error
    // over the best steps from the same state.
    EXPECT_LE(MeanSquaredError(x, DecodeMono(e)), exactMse + double(tolerance) * tolerance)
        << tolerance;
  }
}

// The values a sample source gives are the decoder's, bit for bit: a mono
// and a stereo sample written into one pxd file and described the way clips
// describe them.
TEST(PxdRoundTrip, SampleSourceGivesTheDecodersValues) {
  const std::vector<int16_t> sweep = Sweep(0.4), drum = DrumHit(0.4);
  const std::vector<int16_t> frames = Interleave(sweep, drum);
  const pxdenc::PxdEncodedSample mono = pxdenc::PxdEncode(drum.data(), drum.size(), 1);
  const pxdenc::PxdEncodedSample stereo = pxdenc::PxdEncode(frames.data(), sweep.size(), 2);

  vandrel::test::Bytes file(mono.left);
  file.insert(file.end(), stereo.left.begin(), stereo.left.end());
  file.insert(file.end(), stereo.right.begin(), stereo.right.end());
  testsupport::TempDir dir;
  const std::string path = vandrel::test::WriteBytes(dir / "library.pxd", file);

  std::vector<int16_t> direct(stereo.dataBytes / 2);
  vandrel::PxdDecode(stereo.left.data(), stereo.left.size(), stereo.right.data(),
                     stereo.right.size(), static_cast<int32_t>(stereo.dataBytes), direct.data(),
                     direct.size());
  const struct {
    const char* name;
    int32_t leftOffset, leftSize, rightOffset, rightSize;
    uint32_t bytes;
    std::vector<int16_t> expected;
  } cases[] = {
      {"mono", 0, int32_t(mono.left.size()), 0, 0, mono.dataBytes, DecodeMono(mono)},
      {"stereo", int32_t(mono.left.size()), int32_t(stereo.left.size()),
       int32_t(mono.left.size() + stereo.left.size()), int32_t(stereo.right.size()),
       stereo.dataBytes, direct},
  };
  for (const auto& c : cases) {
    vandrel::PxdSampleSource source;
    vandrel::test::DescribePxd(source.Params(), path, c.leftOffset, c.leftSize, c.rightOffset,
                               c.rightSize, c.bytes);
    const int16_t* data = source.GetData();
    ASSERT_NE(data, nullptr) << c.name;
    const size_t values = static_cast<size_t>(source.GetLength() * source.GetChannels());
    EXPECT_EQ(values, c.expected.size()) << c.name;
    EXPECT_EQ(std::vector<int16_t>(data, data + values), c.expected) << c.name;
  }
  vandrel::PxdFileTable::CloseAll();
}

TEST(PxdRoundTrip, EncodingIsDeterministic) {
  const std::vector<int16_t> x = DrumHit(0.2);
  EXPECT_EQ(pxdenc::PxdEncode(x.data(), x.size(), 1).left,
            pxdenc::PxdEncode(x.data(), x.size(), 1).left);
}

}  // namespace
