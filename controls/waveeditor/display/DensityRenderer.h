// The density picture of a wave: each pixel column shows, for every
// amplitude row of its lane, how often the wave's outline passes through the
// row within the column's stretch of frames, coloured from a table. Zoomed
// out far, a column's counts are the difference of two cumulative block
// histograms of the source (kept by its sample item) plus a partial block,
// so a repaint costs about the same whatever the view's length.
#pragma once

#include <cstdint>
#include <vector>

#include "waveeditor/WaveEditorEngine.h"

namespace waveeditor {

class CDensityRenderer : public IDensityRenderer {
 public:
  static constexpr int32_t kTableSize = 100;

  explicit CDensityRenderer(CSampleRegistry& registry) : m_registry(&registry) {}

  void Bind(const CWaveDocument& document, CWaveDisplay& display) override;
  void Layout(const PaintArea& area) override;
  void SetZeroLine(bool on, uint32_t colour) override;
  // A ramp of `kTableSize` colours from `from` to `to`, remapped by the
  // exponent; the wave display's solid colour becomes 0xFFFF00.
  void SetColourTable(uint32_t from, uint32_t to, double exponent) override;
  void Draw(double viewStart, int32_t viewLength) override;

  const std::vector<uint32_t>& GetTable() const { return m_table; }
  // The table entry for a count v in a column of s frames: the counts
  // 0 ... s spread over the whole table.
  int32_t ColourIndex(uint32_t count, int64_t framesPerColumn) const;
  // Counts of the last Draw: channel, column, row within the lane.
  uint32_t CountAt(int channel, int32_t column, int32_t row) const;
  int32_t GetLaneHeight() const { return m_laneHeight; }
  bool UsedBlocks() const { return m_blockMode; }

 private:
  // Where a column's counting stands: a segment and a source frame in it.
  struct Cursor {
    int32_t segment = 0;
    int64_t sourceFrame = 0;
  };
  const CSampleItem* Source(int32_t segment) const;
  // Adds the steps of m frames from source frame f of the segment's source.
  void AddSteps(int32_t segment, int64_t f, int64_t m, uint32_t* out);
  // All steps of the segment's source that start before source frame a.
  void Cumulative(int32_t segment, int64_t a, uint32_t* out);
  void ColumnCounts(int64_t x0, int64_t x1, Cursor& at, uint32_t* out);

  CSampleRegistry* m_registry;
  const CWaveDocument* m_document = nullptr;
  CWaveDisplay* m_display = nullptr;
  PaintArea m_area;
  bool m_zeroLine = true;
  uint32_t m_zeroLineColour = 0x808080;
  std::vector<uint32_t> m_table;
  std::vector<uint32_t> m_matrix;  // channel x width x lane height
  std::vector<uint32_t> m_previous, m_current, m_scratch;
  std::vector<int32_t> m_work;
  int m_channel = 0;
  int32_t m_laneHeight = 0;
  int32_t m_columns = 0;
  bool m_stereo = false;
  bool m_blockMode = false;
};

}  // namespace waveeditor
