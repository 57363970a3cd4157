/*
 * Finds the minimum and maximum sample of document ranges using each item's peak table.
 * BuildPeakTable stores, per channel, a header of 32-bit level offsets and then levels of min/max
 * pairs, each pair covering kBlock entries of the level below. Position and Select pick the
 * segment and channel to read. RangePeaks walks the segments a range covers and turns document
 * positions into source frames. QuerySource answers each piece with whole blocks from the highest
 * level that fits, plus direct scans of the ragged ends, and the result is multiplied by m_scale.
 */
#include "waveeditor/document/PeakBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "waveeditor/document/WaveDocument.h"

namespace waveeditor {

namespace {

// A level's offset, in bytes from the channel's base, fills two int16 slots at 2 * (level - 1);
// memcpy reads it whatever its alignment.
uint32_t LevelOffset(const int16_t* table, int32_t level) {
  uint32_t offset;
  std::memcpy(&offset, table + 2 * (level - 1), sizeof offset);
  return offset;
}

// Bytes for one channel: per level, 4 for its offset and 4 for each of n / kBlock^level pairs.
// Select and BuildPeakTable both halve this to find the second channel, so they must pass it the
// same argument.
int64_t ChannelStorage(int64_t n) {
  int64_t bytes = 0;
  for (int64_t pairs = n / CPeakBuilder::kBlock; pairs >= 1; pairs /= CPeakBuilder::kBlock)
    bytes += 4 + 4 * pairs;
  return bytes;
}

int16_t Scaled(int32_t v, float scale) {
  // Truncates toward zero, then clamps to the int16 range.
  return static_cast<int16_t>(
      std::clamp<double>(std::trunc(v * static_cast<double>(scale)), INT16_MIN, INT16_MAX));
}

// Level 1 of every channel in one pass over the interleaved samples, in
// loops simple enough for the compiler to turn into vector instructions.
void BlockPeaksMono(const int16_t* in, int64_t blocks, int16_t* pairs) {
  // Only whole blocks are covered; the last n % kBlock frames are left to direct sample scans.
  for (int64_t b = 0; b < blocks; ++b, in += CPeakBuilder::kBlock) {
    // These start values are replaced by any sample.
    int16_t lo = 32767, hi = -32768;
    for (int i = 0; i < CPeakBuilder::kBlock; ++i) {
      lo = std::min(lo, in[i]);
      hi = std::max(hi, in[i]);
    }
    pairs[2 * b] = lo;
    pairs[2 * b + 1] = hi;
  }
}

void BlockPeaksStereo(const int16_t* in, int64_t blocks, int16_t* left, int16_t* right) {
  for (int64_t b = 0; b < blocks; ++b, in += 2 * CPeakBuilder::kBlock) {
    int16_t lo0 = 32767, hi0 = -32768, lo1 = 32767, hi1 = -32768;
    for (int i = 0; i < CPeakBuilder::kBlock; ++i) {
      lo0 = std::min(lo0, in[2 * i]);
      hi0 = std::max(hi0, in[2 * i]);
      lo1 = std::min(lo1, in[2 * i + 1]);
      hi1 = std::max(hi1, in[2 * i + 1]);
    }
    left[2 * b] = lo0;
    left[2 * b + 1] = hi0;
    right[2 * b] = lo1;
    right[2 * b + 1] = hi1;
  }
}

}  // namespace

int32_t CPeakBuilder::LevelCount(int64_t n) {
  int32_t levels = 0;
  // Counts the divisions by kBlock that still leave at least one block, so fewer than kBlock
  // frames give no level.
  for (n /= kBlock; n >= 1; n /= kBlock) ++levels;
  return levels;
}

int64_t CPeakBuilder::StorageSize(int32_t frames, bool stereo) {
  const int64_t one = ChannelStorage(2 * int64_t{std::max(frames, 0)});
  return stereo ? 2 * one : one;
}

void CPeakBuilder::BuildPeakTable(const int16_t* samples, int16_t* table, int64_t dataSize,
                                  bool stereo) {
  const int channels = stereo ? 2 : 1;
  const int64_t n = dataSize / 2 / channels;
  const int32_t levels = LevelCount(n);
  // Tables for fewer than kBlock frames are left untouched.
  if (!samples || !table || levels == 0) return;
  const int64_t channelValues = ChannelStorage(2 * n) / 2;
  // Each channel begins with one 4-byte offset per level, so level 1 starts 4 * levels bytes in.
  const uint32_t firstOffset = static_cast<uint32_t>(4 * levels);
  // The second channel begins channelValues int16 slots in, matching the offset Select uses.
  int16_t* const level1[2] = {table + firstOffset / 2, table + channelValues + firstOffset / 2};
  if (stereo)
    BlockPeaksStereo(samples, n / kBlock, level1[0], level1[1]);
  else
    BlockPeaksMono(samples, n / kBlock, level1[0]);

  for (int c = 0; c < channels; ++c) {
    int16_t* base = table + c * channelValues;
    uint32_t offset = firstOffset;
    int64_t count = n / kBlock;
    std::memcpy(base, &offset, sizeof offset);
    int16_t* pairs = level1[c];
    // Each further level from the pairs below it.
    for (int32_t level = 2; level <= levels; ++level) {
      const int16_t* below = pairs;
      // Each level follows the one below: the offset grows by the lower level's 4 bytes per pair,
      // and the pair count is the lower count divided by kBlock.
      offset += static_cast<uint32_t>(4 * count);
      count /= kBlock;
      std::memcpy(base + 2 * (level - 1), &offset, sizeof offset);
      pairs = base + offset / 2;
      for (int64_t b = 0; b < count; ++b) {
        int16_t lo = 32767, hi = -32768;
        // below advances through consecutive pairs; pairs left over at the end of the lower level
        // join no block.
        for (int64_t i = 0; i < kBlock; ++i, below += 2) {
          lo = std::min(lo, below[0]);
          hi = std::max(hi, below[1]);
        }
        pairs[2 * b] = lo;
        pairs[2 * b + 1] = hi;
      }
    }
  }
}

void CPeakBuilder::SetSampleScanForView(int64_t viewLength, int32_t columns) {
  // 1000 columns give max(200000, 441000), so views up to 441000 frames scan samples, and 3000
  // columns raise the limit to 600000. Beyond the limit, level-0 ends are skipped and only whole
  // blocks count.
  m_sampleScan = viewLength <= std::max<int64_t>(200 * int64_t{columns}, 441000);
}

void CPeakBuilder::Select(int32_t index) {
  m_index = index;
  m_table = nullptr;
  m_samples = nullptr;
  m_levels = 0;
  // An index outside the segments leaves no samples and no table, so queries read nothing.
  if (index < 0 || index >= m_document->SegmentCount()) return;
  const CSegment& s = m_document->SegmentAt(index);
  m_start = s.start;
  m_end = s.End();
  m_offset = s.offset;
  const CSampleItem* item = s.source.Get();
  if (!item || !item->IsLoaded() || !item->GetSamples()) return;
  const bool stereo = item->IsStereo();
  // A mono item is read from its only channel, whatever channel was asked.
  const int c = stereo ? m_channel : 0;
  m_frames = item->GetFrames();
  m_stride = stereo ? 2 : 1;
  // Offset by the channel and stepped by m_stride, so scans read one channel of interleaved
  // frames.
  m_samples = item->GetSamples() + c;
  m_levels = LevelCount(m_frames);
  // Without a peak table, m_levels becomes 0 and all reading is done on samples.
  if (item->GetPeakTable() && m_levels > 0)
    m_table = item->GetPeakTable() + c * (StorageSize(item->GetFrames(), false) / 2);
  else
    m_levels = 0;
}

void CPeakBuilder::Position(int64_t p, int channel, int32_t hint) {
  // Set before Select, which reads it.
  m_channel = channel;
  const int32_t count = m_document->SegmentCount();
  int32_t index;
  // A hint whose segment starts at or before p is walked forward one segment at a time; otherwise
  // Locate decides, clamped to a valid index.
  if (hint >= 0 && hint < count && m_document->SegmentAt(hint).start <= p) {
    index = hint;
    while (index + 1 < count && m_document->SegmentAt(index).End() <= p) ++index;
  } else {
    index = std::clamp(m_document->Locate(p), 0, std::max(count - 1, 0));
  }
  Select(index);
}

void CPeakBuilder::ScanSamples(int64_t a, int64_t b) {
  // Both ends are inclusive, in source frames.
  for (const int16_t* p = m_samples + a * m_stride; a <= b; ++a, p += m_stride) {
    m_min = std::min(m_min, *p);
    m_max = std::max(m_max, *p);
  }
}

void CPeakBuilder::ScanPairs(int32_t level, int64_t a, int64_t b) {
  const int16_t* pairs = m_table + LevelOffset(m_table, level) / 2;
  for (; a <= b; ++a) {
    m_min = std::min(m_min, pairs[2 * a]);
    m_max = std::max(m_max, pairs[2 * a + 1]);
  }
}

// [s, e] in source frames: the partial ends at each level, the whole blocks
// one level up.
void CPeakBuilder::QuerySource(int64_t s, int64_t e) {
  for (int32_t level = 0;; ++level) {
    // q is the first whole block starting at or after s, and r the last one ending at or before e.
    // Were kBlock 4, [5, 22] gives q 2 and r 4 and scans frames 5 to 7 and 20 to 22. Level 1 then
    // gives q 1 > r 0 and scans pairs 2 to 4.
    const int64_t q = (s + kBlock - 1) / kBlock;
    const int64_t r = (e + 1) / kBlock - 1;
    // Level 0 is read only while sample scanning is on. With no table and scanning off, nothing is
    // read and the extremes keep their start values.
    const bool read = level > 0 || m_sampleScan;
    const auto scan = [&](int64_t a, int64_t b) {
      if (!read || a > b) return;
      if (level == 0)
        ScanSamples(a, b);
      else
        ScanPairs(level, a, b);
    };
    if (q > r || level >= m_levels) {
      scan(s, e);
      return;
    }
    scan(s, kBlock * q - 1);
    scan(kBlock * (r + 1), e);
    s = q;
    e = r;
  }
}

void CPeakBuilder::RangePeaks(int64_t start, int64_t end, int16_t& minimum, int16_t& maximum) {
  m_min = 32767;
  m_max = -32768;
  const int32_t count = m_document->SegmentCount();
  // Clamped to the span from the first segment's start to the last segment's end; an empty range
  // returns the start values, scaled.
  start = std::max<int64_t>(start, m_document->FirstStart());
  end = std::min<int64_t>(end, m_document->LastEnd());
  if (start < end && count > 0) {
    if (m_index < 0 || m_index >= count)
      Select(std::clamp(m_document->Locate(start), 0, count - 1));
    // A range may begin a little before the current segment (the first
    // column of a view): step back to it.
    int32_t index = m_index;
    while (index > 0 && start < m_document->SegmentAt(index).start) --index;
    if (index != m_index) Select(index);
    for (int64_t pos = start; pos < end;) {
      // Past the current segment's end the next segment is selected; at the last segment the loop
      // stops.
      if (pos >= m_end) {
        if (m_index + 1 >= count) break;
        Select(m_index + 1);
        continue;
      }
      const int64_t pieceEnd = std::min(end, m_end);
      // Segments whose items have no loaded samples add nothing.
      if (m_samples) {
        // The document position becomes a source frame: the segment's offset plus the distance
        // from its start. The end is cut at the item's last frame.
        const int64_t s = m_offset + pos - m_start;
        const int64_t e = std::min(m_offset + pieceEnd - m_start, m_frames) - 1;
        if (s >= 0 && s <= e) QuerySource(s, e);
      }
      if (pieceEnd == end) break;
      pos = pieceEnd;
    }
  }
  minimum = Scaled(m_min, m_scale);
  maximum = Scaled(m_max, m_scale);
}

void CPeakBuilder::PeakOfRange(int32_t start, int32_t length, int16_t peaks[4]) {
  // A negative length counts as 0.
  const int64_t end = int64_t{start} + std::max(length, 0);
  // Position sets the channel, so each channel is positioned before its own RangePeaks.
  Position(start, 0);
  RangePeaks(start, end, peaks[0], peaks[1]);
  if (m_document->IsStereo()) {
    Position(start, 1);
    RangePeaks(start, end, peaks[2], peaks[3]);
  } else {
    // Mono documents report 0 for the second channel.
    peaks[2] = peaks[3] = 0;
  }
}

}  // namespace waveeditor
