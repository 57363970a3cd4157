// Peak tables and range peaks. Each source wave carries a pyramid of
// minimum/maximum pairs per channel: level 1 holds one pair for every complete
// block of 100 samples, each further level one pair for every complete run of
// 100 pairs below it. The builder answers "least and greatest sample" over a
// document range by walking the segments and, inside each, reading whole
// blocks from the highest level that fits and only the partial ends below.
//
// Table of one channel: one 32-bit byte offset per level (from the start of
// the channel's table), then the levels' (minimum, maximum) pairs of 16-bit
// values. A source of f frames takes S(2f) bytes a channel, where
// S(n) = 4 x levels(n) + 4 x (sum over the levels k of floor(n / 100^k)); the
// second channel's table starts S(2f) bytes after the first.
#pragma once

#include <cstdint>

namespace waveeditor {

class CWaveDocument;

class CPeakBuilder {
 public:
  static constexpr int32_t kBlock = 100;

  explicit CPeakBuilder(const CWaveDocument& document) : m_document(&document) {}

  // How often n divides by 100 with a result of at least 1.
  static int32_t LevelCount(int64_t n);
  // Bytes of the table of a source: S(2f), twice that for stereo.
  static int64_t StorageSize(int32_t frames, bool stereo);
  // Fills `table` (StorageSize bytes) from `dataSize` bytes of samples.
  static void BuildPeakTable(const int16_t* samples, int16_t* table, int64_t dataSize, bool stereo);

  // Views longer than max(200 x columns, 441000) samples skip the partial
  // blocks at the ends of a query instead of reading samples.
  void SetSampleScanForView(int64_t viewLength, int32_t columns);
  void SetSampleScan(bool scan) { m_sampleScan = scan; }
  bool GetSampleScan() const { return m_sampleScan; }

  // Makes the segment holding p current for the channel; the search walks
  // forward from `hint` (a segment index at or before p) when one is given.
  void Position(int64_t p, int channel, int32_t hint = -1);
  // Least and greatest value of the current channel over [start, end),
  // walking forward from the current segment; 32767 and -32768 when nothing
  // was read.
  void RangePeaks(int64_t start, int64_t end, int16_t& minimum, int16_t& maximum);
  // Channel 0 minimum and maximum, then channel 1's (both 0 for mono).
  void PeakOfRange(int32_t start, int32_t length, int16_t peaks[4]);

 private:
  void Select(int32_t index);
  void QuerySource(int64_t s, int64_t e);
  void ScanSamples(int64_t a, int64_t b);
  void ScanPairs(int32_t level, int64_t a, int64_t b);

  const CWaveDocument* m_document;
  const int16_t* m_table = nullptr;  // current channel of the current source
  const int16_t* m_samples = nullptr;
  int32_t m_stride = 1;
  int32_t m_levels = 0;
  int16_t m_max = -32768;
  int16_t m_min = 32767;
  int m_channel = 0;
  int32_t m_index = -1;  // current segment
  int64_t m_start = 0, m_end = 0, m_offset = 0, m_frames = 0;
  float m_scale = 1.0f;
  bool m_sampleScan = true;
};

}  // namespace waveeditor
