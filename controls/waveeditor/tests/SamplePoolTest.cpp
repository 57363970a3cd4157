/*
 * Tests the sample pool and the waves it holds. CPoolWave copies frames out with a fixed-point
 * gain, doubles mono into pairs and adds into 32-bit sums, saturating instead of wrapping.
 * CSamplePool maps names to indices and loads each name only once. Waves come from WriteWav into a
 * TempDir folder, and the checks read Ramp(n, s) back as s, s+1 and so on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "WaveSupport.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "waveeditor/document/MemoryStream.h"
#include "waveeditor/document/SamplePool.h"

namespace waveeditor {
namespace {

using namespace waveeditor::test;

TEST(PoolWave, CopiesOnlyItsFramesWithAFixedPointGain) {
  testsupport::TempDir dir("waveeditor");
  CPoolWave wave;
  ASSERT_TRUE(wave.TakeMapped(WriteWav(dir / "ramp.wav", Ramp(1000))));
  // Rows give a start, a count and the frames Copy must report for the 1000-frame ramp. 990 plus
  // 20 is cut to 10 at the end, and a start at or past the end, a negative start or a negative
  // count copies nothing.
  const struct {
    int32_t first, n, copied;
  } ranges[] = {{990, 20, 10}, {1000, 20, 0}, {1010, 20, 0}, {0, 0, 0},
                {-5, 20, 0},   {-5, 2000, 0}, {500, -1, 0}};
  std::vector<int16_t> out;
  for (const auto& r : ranges) {
    // The fill lets the next check see whether Copy wrote one slot past the frames it reported.
    out.assign(4096, 0x5555);
    EXPECT_EQ(wave.Copy(out.data(), r.first, r.n, 1.0f), r.copied) << r.first << " " << r.n;
    EXPECT_EQ(out[static_cast<size_t>(r.copied)], 0x5555)
        << "nothing written past the frames copied";
  }
  EXPECT_EQ(wave.Copy(out.data(), 990, 20, 1.0f), 10);
  EXPECT_EQ(out[0], 990);
  EXPECT_EQ(out[9], 999);

  CPoolWave values;
  ASSERT_TRUE(
      values.TakeMapped(WriteWav(dir / "values.wav", {20000, -20000, -3, 3, 32767, -32768})));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Gains saturate to 16 bits: 20000 x 2 gives 32767, -32768 x -1 gives 32767, 1e30 pushes each
  // sample to the limit of its sign, and NaN writes silence.
  const struct {
    float gain;
    std::vector<int16_t> expected;
  } gains[] = {
      {1.0f, {20000, -20000, -3, 3, 32767, -32768}},
      {2.0f, {32767, -32768, -6, 6, 32767, -32768}},
      {0.5f, {10000, -10000, -2, 1, 16383, -16384}},  // shifts round toward minus infinity
      {-1.0f, {-20000, 20000, 3, -3, -32767, 32767}},
      {1e30f, {32767, -32768, -32768, 32767, 32767, -32768}},
      {nan, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& g : gains) {
    std::vector<int16_t> got(6);
    ASSERT_EQ(values.Copy(got.data(), 0, 6, g.gain), 6);
    EXPECT_EQ(got, g.expected) << g.gain;
  }
  // Steps of 1/256: 1.004 x 256 = 257.02 gives (20000 x 257) >> 8 = 20078.
  std::vector<int16_t> one(1);
  values.Copy(one.data(), 0, 1, 1.004f);
  EXPECT_EQ(one[0], 20078);
}

TEST(PoolWave, DoublesMonoAndAddsWithoutWrapping) {
  testsupport::TempDir dir("waveeditor");
  CPoolWave mono, stereo;
  ASSERT_TRUE(mono.TakeMapped(WriteWav(dir / "m.wav", {100, -200, 300})));
  ASSERT_TRUE(stereo.TakeMapped(WriteWav(dir / "s.wav", {1, 2, 3, 4}, 2)));
  std::vector<int16_t> doubled(8, 7);
  // The start is frame 1 of three, so only 2 of the 5 frames exist; each is scaled (-200 x 2 =
  // -400) and written twice, and the later slots keep their 7.
  EXPECT_EQ(mono.Double(doubled.data(), 1, 5, 2.0f), 2);
  EXPECT_EQ(doubled, (std::vector<int16_t>{-400, -400, 600, 600, 7, 7, 7, 7}));
  EXPECT_EQ(stereo.Double(doubled.data(), 0, 5, 1.0f), 2);  // stereo is copied as it is
  EXPECT_EQ(doubled[3], 4);

  std::vector<int32_t> sum = {10, 20, INT32_MAX, INT32_MIN};
  // Mono Add sums each frame into two neighbouring slots: 100 gives 110 and 120, and -200 leaves
  // INT32_MIN at its floor.
  EXPECT_EQ(mono.Add(sum.data(), 0, 2, 1.0f), 2);
  EXPECT_EQ(sum, (std::vector<int32_t>{110, 120, INT32_MAX - 200, INT32_MIN}));
  // Stereo frame 1 is {3, 4}; at gain 0.5 it adds 1 and 2.
  EXPECT_EQ(stereo.Add(sum.data(), 1, 1, 0.5f), 1);
  EXPECT_EQ(sum[0], 111);
  EXPECT_EQ(sum[1], 122);
  std::vector<int32_t> high = {INT32_MAX - 100, 0};
  EXPECT_EQ(mono.Add(high.data(), 2, 1, 1.0f), 1);
  EXPECT_EQ(high, (std::vector<int32_t>{INT32_MAX, 300}));
}

TEST(SamplePool, KeepsEachNameOnceAndNeverReusesAnIndex) {
  testsupport::TempDir dir("waveeditor");
  CSamplePool pool;
  std::vector<std::string> names;
  for (int i = 0; i < 5; ++i)
    names.push_back(WriteWav(dir / ("w" + std::to_string(i) + ".wav"), Ramp(10, i)));
  // Even indices are mapped and odd ones read, so 3 is read and 4 is mapped.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pool.Load(names[static_cast<size_t>(i)], i % 2 == 0), i);
  EXPECT_EQ(pool.Load(names[1], true), 1);  // a known name is not loaded again
  EXPECT_EQ(pool.Count(), 5);
  EXPECT_EQ(pool.WaveAt(3)->IsMapped(), false);
  EXPECT_EQ(pool.WaveAt(4)->IsMapped(), true);

  // Removing leaves a counted hole with an empty name, while indices outside the pool give no name
  // at all.
  pool.Remove(3);
  EXPECT_EQ(pool.IndexOfName(names[3]), -1);
  EXPECT_FALSE(pool.Exists(names[3]));
  EXPECT_FALSE(pool.IndexExists(3));
  EXPECT_EQ(pool.WaveAt(3), nullptr);
  EXPECT_EQ(pool.NameOfIndex(3), std::string());
  EXPECT_EQ(pool.NameOfIndex(5), std::nullopt);
  EXPECT_EQ(pool.NameOfIndex(-1), std::nullopt);
  EXPECT_EQ(pool.Count(), 5);
  // The removed name comes back at the next new index, 5, not at 3; Ramp(10, 3) starts at 3.
  EXPECT_EQ(pool.Load(names[3], false), 5);
  EXPECT_EQ(pool.WaveAt(5)->GetSamples()[0], 3);

  // Names are keys byte for byte; opening finds "\" and letter case.
  const std::string other = dir.Path() + "\\W0.WAV";
  EXPECT_EQ(pool.Load(other, true), 6);
  EXPECT_EQ(pool.NameOfIndex(6), other);

  // Failures leave the pool as it was; in-memory names never reach the disk.
  for (const std::string& bad :
       {dir / "missing.wav", dir.Path(), std::string("Ram:\\SilenceMono")}) {
    EXPECT_EQ(pool.Load(bad, true), -1) << bad;
    EXPECT_EQ(pool.Load(bad, false), -1) << bad;
  }
  // Seven slots: five files, the reload and the other spelling; none of the failed loads added
  // one.
  EXPECT_EQ(pool.Count(), 7);
}

TEST(SamplePool, TakesInMemoryWavesByTheStreamName) {
  CSamplePool pool;
  CMemoryStream silence;
  silence.SetName("Ram:\\SilenceMono");
  const Bytes image = Wav(std::vector<int16_t>(44100, 0));
  silence.Write(image.data(), static_cast<int32_t>(image.size()));
  silence.Seek(0);
  // The stream's name is the key, so later loads of it return 0 without reading.
  EXPECT_EQ(pool.LoadFromStream(silence), 0);
  EXPECT_EQ(pool.LoadFromStream(silence), 0);
  EXPECT_EQ(pool.Load("Ram:\\SilenceMono", true), 0);
  EXPECT_EQ(pool.WaveAt(0)->GetFrames(), 44100);
  CMemoryStream broken;
  broken.SetName("broken");
  broken.Write("RIFF", 4);
  broken.Seek(0);
  EXPECT_EQ(pool.LoadFromStream(broken), -1);
  EXPECT_EQ(pool.Count(), 1);
}

}  // namespace
}  // namespace waveeditor
