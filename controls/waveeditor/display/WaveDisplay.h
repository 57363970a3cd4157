// Draws the visible part of a wave document into pixel memory, one column at
// a time, a lane per channel. Zoomed out, a column spans the least to the
// greatest sample of its stretch (from the peak tables); zoomed in (fewer
// samples than columns), the curve between samples is rebuilt with
// band-limited (sinc) interpolation. Column colours come from the painter.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "waveeditor/display/PixelTarget.h"
#include "waveeditor/display/WavePainter.h"
#include "waveeditor/document/RangeReader.h"

namespace waveeditor {

class CWaveDocument;
class CPeakBuilder;

class CWaveDisplay {
 public:
  static constexpr int32_t kHalfWindow = 20;     // frames each side of a point
  static constexpr int32_t kUpperIndex = 10000;  // last buffer frame a sum reads

  CWaveDisplay(const CWaveDocument& document, CPeakBuilder& peaks, IWavePainter& painter);

  // Takes the surface's pixels and size; again whenever it changes size.
  void Prepare(const PaintArea& area);
  void SetZeroLine(bool on, uint32_t colour);
  void SetSolidWaveColour(uint32_t colour) { m_painter->SetSolidColour(colour); }
  void SetVerticalScale(float scale) { m_verticalScale = scale; }
  // Draws the view (first frame, frames) over whatever the surface holds.
  void Draw(double viewStart, int32_t viewLength);

  void SetPixelTarget(std::unique_ptr<IPixelTarget> target);
  void SetRangeReader(std::unique_ptr<IRangeReader> reader);

 private:
  struct Lane {
    int channel;
    int32_t top;     // first surface row
    int32_t height;  // rows
  };
  void DrawPeaks(const Lane& lane, double v, int32_t n);
  void DrawInterpolated(const Lane& lane, double v, int32_t n);
  // Clips the span to the lane and hands it to the painter.
  void Column(const Lane& lane, int32_t x, int32_t top, int32_t bottom);
  int32_t Row(const Lane& lane, int64_t value) const;

  std::vector<int16_t> m_buffer;  // stereo frames: width + 40
  std::unique_ptr<IPixelTarget> m_target;
  std::unique_ptr<IRangeReader> m_reader;
  int32_t m_amplitude = 0;
  const CWaveDocument* m_document;
  CPeakBuilder* m_peaks;
  IWavePainter* m_painter;
  PaintArea m_area;
  int32_t m_centreRow = 0;
  bool m_zeroLine = true;
  uint32_t m_zeroLineColour = 0xC0C0C0;
  float m_verticalScale = 1.0f;
};

}  // namespace waveeditor
