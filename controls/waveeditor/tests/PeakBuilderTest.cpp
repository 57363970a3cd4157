/*
 * Tests the peak builder's multi-level min/max tables and its range queries over a wave document
 * made of segments from sample sources. The number of levels grows by one for each hundredfold of
 * samples, and the table layout is checked word by word on a synthetic buffer. Range results are
 * compared with BruteForce, which reads source samples directly, both with and without the
 * per-sample scan. Random documents are built from WAV files written to a temporary directory and
 * registered in a CSampleRegistry. Each query follows SetSampleScan and then Position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "WaveSupport.h"
#include "testsupport/TempDir.h"
#include "waveeditor/document/PeakBuilder.h"
#include "waveeditor/document/WaveDocument.h"

namespace waveeditor {
namespace {

using namespace waveeditor::test;

TEST(PeakBuilder, TablesHaveALevelPerHundredfold) {
  const struct {
    int64_t samples;
    int32_t levels;
  } counts[] = {{0, 0}, {99, 0}, {100, 1}, {9999, 1}, {10000, 2}, {26460000, 3}};
  for (const auto& c : counts)
    EXPECT_EQ(CPeakBuilder::LevelCount(c.samples), c.levels) << c.samples;
  // S(2f): 4 x levels + 4 x pairs of 2f samples, twice for stereo.
  EXPECT_EQ(CPeakBuilder::StorageSize(10000, false), 4 * 2 + 4 * (200 + 2));
  EXPECT_EQ(CPeakBuilder::StorageSize(10000, true), 2 * (4 * 2 + 4 * (200 + 2)));
  // 49 frames give no level, so no table is stored.
  EXPECT_EQ(CPeakBuilder::StorageSize(49, false), 0);

  // 10,000 mono samples: 100 pairs, then one.
  std::vector<int16_t> samples(10000);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(i % 1000 - (i == 4321 ? 9000 : 0));
  // Filled with 0x7777, so words the builder never writes stay visible.
  std::vector<int16_t> table(static_cast<size_t>(CPeakBuilder::StorageSize(10000, false) / 2),
                             0x7777);
  // 20000 is twice the 10000-sample count.
  CPeakBuilder::BuildPeakTable(samples.data(), table.data(), 20000, false);
  // Each 32-bit offset is read from two 16-bit words, low word first.
  EXPECT_EQ(table[0] | table[1] << 16, 8);        // level 1 after the two offsets
  EXPECT_EQ(table[2] | table[3] << 16, 8 + 400);  // level 2 after 100 pairs
  EXPECT_EQ(table[4], 0);                         // block 0: 0 ... 99
  EXPECT_EQ(table[5], 99);
  // Block 43 covers samples 4300 to 4399: its minimum is −8679 and its maximum is 399.
  EXPECT_EQ(table[4 + 2 * 43], 300 - 9000 + 21);  // block 43 holds sample 4321
  // The single level-2 pair covers all 100 level-1 pairs.
  EXPECT_EQ(table[204], -9000 + 321);
  EXPECT_EQ(table[205], 999);
  EXPECT_EQ(table[206], 0x7777);  // nothing beyond the last level
}

// Least and greatest values over [start, end) of a document, read sample by
// sample; without the sample scan only the complete blocks of 100 of each
// segment piece count.
void BruteForce(const CWaveDocument& doc, int channel, int64_t start, int64_t end, bool scan,
                int16_t& lo, int16_t& hi) {
  // Starting inverted means an empty range returns 32767 and −32768, as the short-source test
  // expects.
  lo = 32767;
  hi = -32768;
  for (int32_t i = 0; i < doc.SegmentCount(); ++i) {
    const CSegment& s = doc.SegmentAt(i);
    const int64_t a = std::max<int64_t>(start, s.start), b = std::min<int64_t>(end, s.End());
    if (a >= b) continue;
    // Maps document positions into source frames through the segment's start and offset.
    int64_t from = s.offset + a - s.start, to = s.offset + b - s.start;  // source frames [from, to)
    if (!scan) {
      // Keeps only whole blocks: for example [150, 420) becomes [200, 400), and [150, 180) becomes
      // empty.
      from = (from + 99) / 100 * 100;
      to = to / 100 * 100;
    }
    const int stride = s.source->IsStereo() ? 2 : 1;
    for (int64_t k = from; k < to; ++k) {
      // Stereo frames are interleaved and the channel picks one of the two; mono ignores the
      // channel.
      const int16_t v = s.source->GetSamples()[k * stride + (stride == 2 ? channel : 0)];
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
}

TEST(PeakBuilder, RangePeaksEqualBruteForce) {
  testsupport::TempDir dir("waveeditor");
  CSampleRegistry registry;
  // A fixed seed keeps the test reproducible.
  std::mt19937 random(4601);
  for (int channels : {1, 2}) {
    // Sources of various lengths, from under a block to three levels.
    std::vector<CSampleItem*> sources;
    std::vector<CSampleRef> held;  // an item goes with its last reference
    // 57 frames is under one block of 100, so that source has no peak level.
    for (size_t frames : {57, 1234, 23456, 345678}) {
      std::vector<int16_t> v(frames * static_cast<size_t>(channels));
      std::uniform_int_distribution<int> spread(-30000, 30000);
      int walk = 0;
      for (int16_t& s : v)
        s = static_cast<int16_t>(walk = std::clamp(walk + spread(random) / 40, -32768, 32767));
      const std::string name =
          dir / ("s" + std::to_string(channels) + "_" + std::to_string(frames) + ".wav");
      sources.push_back(registry.ItemAt(registry.IndexForFileName(WriteWav(name, v, channels))));
      ASSERT_NE(sources.back(), nullptr);
      held.emplace_back(sources.back());
    }
    for (int seed = 0; seed < 20; ++seed) {
      std::mt19937 r(static_cast<uint32_t>(seed * 7 + channels));
      CWaveDocument doc;
      int32_t at = 0;
      for (int n = 1 + static_cast<int>(r() % 8); n > 0; --n) {
        CSampleItem* source = sources[r() % sources.size()];
        const int32_t offset =
            static_cast<int32_t>(r() % static_cast<uint32_t>(source->GetFrames()));
        const int32_t length =
            1 + static_cast<int32_t>(r() % static_cast<uint32_t>(source->GetFrames() - offset));
        doc.Append({at, length, offset, CSampleRef(source)});
        // Segments are placed back to back.
        at += length;
      }
      CPeakBuilder peaks(doc);
      for (int q = 0; q < 40; ++q) {
        const int64_t start = r() % static_cast<uint32_t>(doc.Length());
        const int64_t end = start + 1 + r() % static_cast<uint32_t>(doc.Length() - start);
        const int channel = static_cast<int>(r() % static_cast<uint32_t>(channels));
        for (bool scan : {true, false}) {
          peaks.SetSampleScan(scan);
          peaks.Position(start, channel);
          int16_t lo, hi, blo, bhi;
          peaks.RangePeaks(start, end, lo, hi);
          BruteForce(doc, channel, start, end, scan, blo, bhi);
          ASSERT_EQ(lo, blo) << "seed " << seed << " [" << start << ", " << end << ") scan "
                             << scan;
          ASSERT_EQ(hi, bhi) << "seed " << seed << " [" << start << ", " << end << ") scan "
                             << scan;
        }
      }
      // Ranges walked forward one after the other, as the columns of a view.
      peaks.SetSampleScan(true);
      peaks.Position(0, 0);
      // A step of 1 + Length / 37 gives about 37 adjacent ranges; the last one is clipped to the
      // document length.
      for (int64_t from = 0, step = 1 + doc.Length() / 37; from < doc.Length(); from += step) {
        int16_t lo, hi, blo, bhi;
        peaks.RangePeaks(from, std::min<int64_t>(from + step, doc.Length()), lo, hi);
        BruteForce(doc, 0, from, std::min<int64_t>(from + step, doc.Length()), true, blo, bhi);
        ASSERT_EQ(lo, blo);
        ASSERT_EQ(hi, bhi);
      }
    }
  }
}

TEST(PeakBuilder, ShortSourcesAndTheWholeRange) {
  testsupport::TempDir dir("waveeditor");
  CSampleRegistry registry;
  // 99 values rising from −40 to 58, one short of a full block.
  std::vector<int16_t> v = Ramp(99, -40);
  CSampleItem* shortOne = registry.ItemAt(registry.IndexForFileName(WriteWav(dir / "99.wav", v)));
  EXPECT_EQ(CPeakBuilder::LevelCount(shortOne->GetFrames()), 0);
  CWaveDocument doc;
  doc.Append({0, 99, 0, CSampleRef(shortOne)});
  CPeakBuilder peaks(doc);
  int16_t p[4];
  peaks.PeakOfRange(0, 99, p);
  // A mono document leaves the second min/max pair at zero.
  EXPECT_EQ(std::vector<int16_t>(p, p + 4), (std::vector<int16_t>{-40, 58, 0, 0}));
  // With the scan off, a 99-frame source has no whole block, so the result stays at the empty
  // extremes.
  peaks.SetSampleScanForView(441001, 100);  // beyond max(200 x 100, 441000): blocks only
  EXPECT_FALSE(peaks.GetSampleScan());
  peaks.PeakOfRange(0, 99, p);
  EXPECT_EQ(p[0], 32767);
  EXPECT_EQ(p[1], -32768);
  // The threshold is inclusive: exactly 441000 frames keeps the scan on.
  peaks.SetSampleScanForView(441000, 100);
  EXPECT_TRUE(peaks.GetSampleScan());
  // 200 × 2000 = 400000 exceeds 441000 neither way, and 300000 frames is under the larger bound,
  // so the scan stays on.
  peaks.SetSampleScanForView(300000, 2000);
  EXPECT_TRUE(peaks.GetSampleScan());
}

}  // namespace
}  // namespace waveeditor
