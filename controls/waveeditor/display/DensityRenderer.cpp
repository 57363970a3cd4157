/*
 * Draws the density picture of a wave. For each pixel column of the view it builds a histogram
 * over the lane's rows from the frames in that column, then colours each non-empty cell from a
 * colour table by its count compared with the frames per column. Frames are read segment by
 * segment from each segment's loaded sample source. At 256 or more frames per column the counts
 * are differences of running per-block histograms kept by the source; otherwise frames are scanned
 * directly. Bind must come before Draw. Views with fewer frames than columns are handed to the
 * wave display instead.
 */
#include "waveeditor/display/DensityRenderer.h"

#include <algorithm>
#include <cmath>

#include "waveeditor/display/WaveDisplay.h"
#include "waveeditor/document/SampleRegistry.h"
#include "waveeditor/document/WaveDocument.h"

namespace waveeditor {

void CDensityRenderer::Bind(const CWaveDocument& document, CWaveDisplay& display) {
  m_document = &document;
  m_display = &display;
}

void CDensityRenderer::Layout(const PaintArea& area) { m_area = area; }

void CDensityRenderer::SetZeroLine(bool on, uint32_t colour) {
  m_zeroLine = on;
  m_zeroLineColour = colour;
}

// Index j takes ramp entry round((N-1)*(j/N)^exponent). With an exponent below 1, low counts reach
// brighter steps sooner; for example, exponent 0.5 maps j = N/4 to about the middle of the ramp.
void CDensityRenderer::SetColourTable(uint32_t from, uint32_t to, double exponent) {
  std::vector<uint32_t> ramp(kTableSize);
  for (int32_t j = 0; j < kTableSize; ++j)
    ramp[static_cast<size_t>(j)] = BlendColour(from, to, static_cast<float>(j) / kTableSize);
  m_table.resize(kTableSize);
  for (int32_t j = 0; j < kTableSize; ++j) {
    const double at = (kTableSize - 1) * std::pow(static_cast<double>(j) / kTableSize, exponent);
    const auto k = std::clamp(static_cast<int32_t>(std::round(at)), 0, kTableSize - 1);
    m_table[static_cast<size_t>(j)] = ramp[static_cast<size_t>(k)];
  }
  if (m_display) m_display->SetSolidWaveColour(0xFFFF00);
}

// Rounds count*last/frames up and caps it at last, so any non-zero count gets at least index 1.
// Example: last 255 and 100 frames per column give index 3 for count 1, 102 for count 40 and 255
// for 100 or more. A table of one entry or none always gives 0.
int32_t CDensityRenderer::ColourIndex(uint32_t count, int64_t framesPerColumn) const {
  const int64_t last = static_cast<int64_t>(m_table.size()) - 1;
  if (last <= 0) return 0;
  const int64_t s = std::max<int64_t>(framesPerColumn, 1);
  return static_cast<int32_t>(std::min(last, (int64_t{count} * last + s - 1) / s));
}

// The matrix is laid out channel first, then column, then row; any index out of range reads as 0.
uint32_t CDensityRenderer::CountAt(int channel, int32_t column, int32_t row) const {
  if (channel < 0 || channel > (m_stereo ? 1 : 0) || column < 0 || column >= m_columns || row < 0 ||
      row >= m_laneHeight)
    return 0;
  return m_matrix[(static_cast<size_t>(channel) * m_columns + column) * m_laneHeight + row];
}

const CSampleItem* CDensityRenderer::Source(int32_t segment) const {
  const CSampleItem* item = m_document->SegmentAt(segment).source.Get();
  return item && item->IsLoaded() ? item : nullptr;
}

void CDensityRenderer::AddSteps(int32_t segment, int64_t f, int64_t m, uint32_t* out) {
  const CSampleItem* item = Source(segment);
  if (!item || m <= 0) return;
  const int channels = item->GetChannels();
  // Clamping makes a mono source feed the second lane from its only channel.
  const int channel = std::min(m_channel, channels - 1);
  StepHistogram(item->GetSamples() + channel, channels, item->GetFrames(), f, m, m_laneHeight, out,
                out, m_work);
}

// Gives the histogram of all frames before a. The source's block histograms are used as running
// totals through the end of each block. From a = b*block + r, whichever block edge is nearer is
// used, so at most half a block is scanned. Past the end of the source, the last block's total is
// used.
void CDensityRenderer::Cumulative(int32_t segment, int64_t a, uint32_t* out) {
  std::fill(out, out + m_laneHeight, 0u);
  const CSampleItem* item = Source(segment);
  if (!item) return;
  const int channel = std::min(m_channel, item->GetChannels() - 1);
  const int64_t frames = item->GetFrames();
  const auto copy = [&](int64_t block) {
    if (const uint32_t* h = item->GetHistogram(channel, static_cast<int32_t>(block)))
      std::copy(h, h + m_laneHeight, out);
  };
  if (a >= frames) {
    if (frames > 0) copy((frames - 1) / kHistogramBlock);
    return;
  }
  const int64_t b = a / kHistogramBlock, r = a - b * kHistogramBlock;
  // r lies past mid-block, so this subtracts the steps from a to the block's end.
  if (r > kHistogramHalfBlock) {
    // The block's total less the steps from a to its end.
    copy(b);
    m_scratch.assign(static_cast<size_t>(m_laneHeight), 0);
    AddSteps(segment, a, (b + 1) * kHistogramBlock - a, m_scratch.data());
    for (int32_t i = 0; i < m_laneHeight; ++i) out[i] -= m_scratch[static_cast<size_t>(i)];
  } else {
    if (b > 0) copy(b - 1);
    AddSteps(segment, b * kHistogramBlock, r, out);
  }
}

// Fills out with the counts for document frames x0 to x1. Then it moves the cursor (segment and
// source frame) to x1, so successive columns continue where the last one stopped.
void CDensityRenderer::ColumnCounts(int64_t x0, int64_t x1, Cursor& at, uint32_t* out) {
  const int32_t segments = m_document->SegmentCount();
  std::fill(out, out + m_laneHeight, 0u);
  if (at.segment >= segments || x1 <= x0) return;
  const CSegment& first = m_document->SegmentAt(at.segment);
  if (x1 <= first.End()) {
    // Inside one segment.
    const int64_t end = at.sourceFrame + (x1 - x0);
    if (m_blockMode) {
      // The column's counts are the running total at its end less the total at its start kept in
      // m_previous. The swap makes this end total the next column's start.
      Cumulative(at.segment, end, m_current.data());
      for (int32_t i = 0; i < m_laneHeight; ++i)
        out[i] = m_current[static_cast<size_t>(i)] - m_previous[static_cast<size_t>(i)];
      std::swap(m_current, m_previous);
    } else {
      AddSteps(at.segment, at.sourceFrame, x1 - x0, out);
    }
    at.sourceFrame = end;
  } else {
    // Across segment ends: each part counts from its source.
    int64_t x = x0;
    while (x < x1 && at.segment < segments) {
      const CSegment& s = m_document->SegmentAt(at.segment);
      const int64_t take = std::min(x1, s.End()) - x;
      AddSteps(at.segment, at.sourceFrame, take, out);
      x += take;
      at.sourceFrame += take;
      if (x >= s.End() && ++at.segment < segments)
        at.sourceFrame = m_document->SegmentAt(at.segment).offset;
    }
    // Scanning across segments breaks the running total, so the start total is read again at the
    // new position.
    if (m_blockMode && at.segment < segments)
      Cumulative(at.segment, at.sourceFrame, m_previous.data());
  }
  // Moves the cursor on to the next segment's first source frame, so the next column does not
  // start at a spent segment.
  if (at.segment < segments &&
      at.sourceFrame >= m_document->SegmentAt(at.segment).offset +
                            int64_t{m_document->SegmentAt(at.segment).length}) {
    // The column ended exactly at its segment's end.
    if (++at.segment < segments) {
      at.sourceFrame = m_document->SegmentAt(at.segment).offset;
      if (m_blockMode) Cumulative(at.segment, at.sourceFrame, m_previous.data());
    }
  }
}

void CDensityRenderer::Draw(double viewStart, int32_t viewLength) {
  const int32_t width = m_area.width, height = m_area.height;
  if (!m_document || !m_area.pixels || width <= 0 || height <= 0 || m_document->IsEmpty() ||
      viewLength <= 0 || !std::isfinite(viewStart))
    return;
  if (m_table.empty()) SetColourTable(0x000000, 0xFFFFFF, 0.5);
  m_stereo = m_document->IsStereo();
  m_laneHeight = m_stereo ? height / 2 : height;
  if (m_laneHeight <= 0) return;
  // Block mode only turns on when the registry takes the lane height as its bin count.
  m_blockMode = viewLength / width >= 256;
  if (m_registry->GetDensityBins() != m_laneHeight || m_blockMode)
    m_blockMode = m_registry->SetDensityBins(m_laneHeight) && m_blockMode;
  // With fewer frames than pixel columns, the wave display draws the wave in the table's last
  // colour.
  if (viewLength < width) {
    if (m_display) {
      m_display->SetSolidWaveColour(m_table.back());
      m_display->Draw(viewStart, viewLength);
    }
    return;
  }
  m_columns = width;
  const int channels = m_stereo ? 2 : 1;
  m_matrix.assign(static_cast<size_t>(channels) * width * m_laneHeight, 0);
  m_previous.assign(static_cast<size_t>(m_laneHeight), 0);
  m_current.assign(static_cast<size_t>(m_laneHeight), 0);
  const int64_t v = static_cast<int64_t>(viewStart);
  const int64_t length = m_document->Length();
  const double o = static_cast<double>(viewLength) / width;
  // Column edges lie at multiples of o in wave frames, so the first column may be short. Example:
  // viewLength 1000 and width 100 give o = 10; viewStart 25 gives r = 3, so column 0 spans 25 to
  // 30 and column 1 spans 30 to 40.
  const int64_t r = static_cast<int64_t>(std::trunc(static_cast<double>(v) / o)) + 1;
  // m_channel is read by AddSteps and Cumulative while its lane is being counted.
  for (m_channel = 0; m_channel < channels; ++m_channel) {
    Cursor at;
    at.segment = m_document->Locate(v);
    if (at.segment < 0) return;
    if (at.segment < m_document->SegmentCount()) {
      const CSegment& s = m_document->SegmentAt(at.segment);
      at.sourceFrame = s.offset + (v - s.start);
      if (m_blockMode) Cumulative(at.segment, at.sourceFrame, m_previous.data());
    }
    int64_t x0 = v;
    for (int32_t i = 0; i < width; ++i) {
      const int64_t x1 = std::min(static_cast<int64_t>(o * static_cast<double>(r + i)), length);
      uint32_t* column = &m_matrix[(static_cast<size_t>(m_channel) * width + i) * m_laneHeight];
      ColumnCounts(x0, std::max(x1, x0), at, column);
      x0 = std::max(x1, x0);
    }
  }
  // Frames per column, rounded up, set the top of the colour scale.
  const int64_t s = (int64_t{viewLength} + width - 1) / width;
  for (int c = 0; c < channels; ++c) {
    const int32_t laneTop = c == 0 ? 0 : height / 2;
    if (m_zeroLine) {
      // The zero line is the middle row of each lane; bytes are written low byte first, and count
      // cells drawn later cover it.
      uint8_t* p = m_area.pixels + int64_t{laneTop + m_laneHeight / 2} * m_area.stride;
      for (int32_t x = 0; x < width; ++x, p += 3) {
        p[0] = static_cast<uint8_t>(m_zeroLineColour);
        p[1] = static_cast<uint8_t>(m_zeroLineColour >> 8);
        p[2] = static_cast<uint8_t>(m_zeroLineColour >> 16);
      }
    }
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t* column = &m_matrix[(static_cast<size_t>(c) * width + x) * m_laneHeight];
      for (int32_t row = 0; row < m_laneHeight; ++row) {
        if (column[row] == 0) continue;
        const uint32_t colour = m_table[static_cast<size_t>(ColourIndex(column[row], s))];
        uint8_t* p = m_area.pixels + int64_t{laneTop + row} * m_area.stride + int64_t{x} * 3;
        p[0] = static_cast<uint8_t>(colour);
        p[1] = static_cast<uint8_t>(colour >> 8);
        p[2] = static_cast<uint8_t>(colour >> 16);
      }
    }
  }
}

}  // namespace waveeditor
