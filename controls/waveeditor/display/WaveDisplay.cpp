/*
 * Renders one lane per channel through the painter. Draw sizes the lanes from the vertical scale
 * and draws the zero line. When the view has fewer frames than columns, it uses DrawInterpolated,
 * which reads raw frames through the range reader into m_buffer; otherwise DrawPeaks takes each
 * column's minimum and maximum from the peak builder. Both map samples to rows with Row and pass
 * clipped spans on through Column. Prepare sets the area and sizes the buffer, so it has to come
 * before Draw.
 */
#include "waveeditor/display/WaveDisplay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "waveeditor/document/PeakBuilder.h"
#include "waveeditor/document/WaveDocument.h"

namespace waveeditor {

CWaveDisplay::CWaveDisplay(const CWaveDocument& document, CPeakBuilder& peaks,
                           IWavePainter& painter)
    : m_target(std::make_unique<CPixelWindow>()),
      m_reader(std::make_unique<CRangeReader>()),
      m_document(&document),
      m_peaks(&peaks),
      m_painter(&painter) {
  m_reader->SetDocument(m_document);
}

void CWaveDisplay::Prepare(const PaintArea& area) {
  m_area = area;
  m_target->Attach(area);
  // Interleaved stereo frames for every column plus kHalfWindow on each side: a width of 100 gives
  // 140 frames, or 280 values.
  m_buffer.assign(2 * static_cast<size_t>(std::max(area.width, 0) + 2 * kHalfWindow), 0);
  m_reader->SetLoop(false);
}

void CWaveDisplay::SetZeroLine(bool on, uint32_t colour) {
  m_zeroLine = on;
  m_zeroLineColour = colour;
}

void CWaveDisplay::SetPixelTarget(std::unique_ptr<IPixelTarget> target) {
  if (!target) return;
  m_target = std::move(target);
  // A replacement target is attached to the current area at once; a null one keeps the old target.
  m_target->Attach(m_area);
}

void CWaveDisplay::SetRangeReader(std::unique_ptr<IRangeReader> reader) {
  if (!reader) return;
  m_reader = std::move(reader);
  m_reader->SetDocument(m_document);
  m_reader->SetLoop(false);
}

int32_t CWaveDisplay::Row(const Lane& lane, int64_t value) const {
  // Half the lane height is full scale. With h = 100 the amplitude is 50, so 32767 maps to row 1
  // and -32768 to row 100, one below the lane, which Column clips.
  return lane.height / 2 - static_cast<int32_t>((value * m_amplitude) >> 15);
}

void CWaveDisplay::Column(const Lane& lane, int32_t x, int32_t top, int32_t bottom) {
  if (top >= lane.height || bottom < 0) return;
  top = std::max(top, 0);
  bottom = std::min(bottom, lane.height - 1);
  m_painter->Column({x, lane.top + top, top, lane.top + bottom});
}

void CWaveDisplay::Draw(double viewStart, int32_t viewLength) {
  const int32_t width = m_area.width, height = m_area.height;
  if (!m_area.pixels || width <= 0 || height <= 0 || !std::isfinite(viewStart)) return;
  const bool stereo = m_document->IsStereo();
  const double laneSpace = stereo ? height / 2.0 : height;
  // For example, a height of 200 in stereo with scale 0.8 gives lanes of 80 rows starting at
  // surface rows 10 and 110, each centred in its half.
  const auto h = static_cast<int32_t>(std::clamp<double>(m_verticalScale * laneSpace, 0, height));
  m_amplitude = h / 2;
  m_painter->SetColumnColourForZoom(static_cast<double>(viewLength) / width);
  for (int channel = 0; channel < (stereo ? 2 : 1); ++channel) {
    const double top =
        stereo ? (height / 2.0 - h) * 0.5 + channel * (height / 2.0) : (height - h) * 0.5;
    const Lane lane{channel, static_cast<int32_t>(top), h};
    m_centreRow = lane.top + h / 2;
    if (m_zeroLine) m_target->FillRect({0, m_centreRow, width - 1, m_centreRow}, m_zeroLineColour);
    // The zero line is drawn even when the document or the view is empty.
    if (m_document->IsEmpty() || viewLength <= 0 || h <= 0) continue;
    if (viewLength < width)
      DrawInterpolated(lane, viewStart, viewLength);
    else
      DrawPeaks(lane, viewStart, viewLength);
  }
}

// Column i covers the frames [trunc((k - 1) x), trunc(k x)) with x samples a
// column and k counted from the start of the document, so a column keeps its
// samples while the view scrolls.
void CWaveDisplay::DrawPeaks(const Lane& lane, double v, int32_t n) {
  const int32_t width = m_area.width;
  m_peaks->Position(static_cast<int64_t>(v), lane.channel, m_document->GetViewSegment());
  m_peaks->SetSampleScanForView(n, width);
  const double x = static_cast<double>(n) / width;
  // For example, 1000 frames over 100 columns from v = 1234 gives x = 10 and k0 = 124, so column 0
  // covers frames 1230 to 1239.
  const int64_t k0 = static_cast<int64_t>(std::trunc(v / x)) + 1;
  int32_t prevTop = 0, prevBottom = 0;
  for (int32_t i = 0; i < width; ++i) {
    const int64_t k = k0 + i;
    const auto r = static_cast<int64_t>(std::trunc((k - 1) * x));
    // Each column gets at least one frame, even when rounding would leave its stretch empty.
    const int64_t t = std::max(static_cast<int64_t>(std::trunc(k * x)), r + 1);
    int16_t lo, hi;
    m_peaks->RangePeaks(r, t, lo, hi);
    int32_t top = Row(lane, hi), bottom = Row(lane, lo);
    if (top < lane.height && bottom >= 0) {
      // Neighbouring columns always touch.
      if (i > 0 && top > prevBottom)
        top = prevBottom + 1;
      else if (i > 0 && bottom < prevTop)
        bottom = prevTop - 1;
      Column(lane, i, top, bottom);
    }
    prevTop = top;
    prevBottom = bottom;
  }
}

// Column i stands at document position v - 0.5 + (n + 1) i / width. The
// buffer holds the frames from a - 20 on (a = the frame before that point)
// with zeros beyond the document.
void CWaveDisplay::DrawInterpolated(const Lane& lane, double v, int32_t n) {
  const int32_t width = m_area.width;
  const auto frames = static_cast<int64_t>(m_buffer.size() / 2);
  const auto a = std::max<int64_t>(static_cast<int64_t>(std::floor(v - 0.5)), 0);
  const int64_t first = a - kHalfWindow;  // document frame of buffer frame 0
  std::fill(m_buffer.begin(), m_buffer.end(), int16_t{0});
  const int64_t from = std::max<int64_t>(first, 0);
  // The buffer was zeroed, so positions before frame 0 or past the end stay silent. With v = 5, a
  // = 4 and first = -16, so reading starts at buffer frame 16.
  const int64_t to = std::min<int64_t>(first + frames, m_document->Length());
  if (to > from) {
    m_reader->SetRange(static_cast<int32_t>(from), static_cast<int32_t>(to));
    m_reader->Seek(static_cast<int32_t>(from));
    m_reader->Read(m_buffer.data() + 2 * (from - first), static_cast<int32_t>(to - from), true,
                   false);
  }
  const auto sample = [&](int64_t k) {
    return m_buffer[static_cast<size_t>(2 * k + lane.channel)];
  };
  double whole;
  const double fraction = std::modf(v - 0.5, &whole);
  int32_t previous = 0;
  for (int32_t i = 0; i < width; ++i) {
    // This is column i's buffer position: buffer frame kHalfWindow is document frame a, so adding
    // a - kHalfWindow to e gives the document position.
    const double e = fraction + static_cast<double>(n + 1) * i / width + kHalfWindow;
    const auto te = static_cast<int64_t>(std::trunc(e));
    double value;
    if (e == std::floor(e)) {
      // At a whole position every other tap's sinc is zero, so the sample is taken as it is.
      value = te < frames ? sample(te) : 0;
    } else {
      // sin(pi (e - k)) for every k from one sine: the sign alternates as the
      // angle falls by pi.
      const int64_t m = std::max<int64_t>(te - (kHalfWindow - 1), 0);
      const int64_t o = std::min<int64_t>({kUpperIndex, te + kHalfWindow, frames - 1});
      const double s = std::sin(std::numbers::pi * (e - m));
      value = 0;
      double sign = 1;
      for (int64_t k = m; k <= o; ++k, sign = -sign)
        value += sample(k) * sign * s / (std::numbers::pi * (e - k));
    }
    // The value is truncated and clamped to the 16-bit range, because interpolation can overshoot
    // full scale.
    const auto clamped = static_cast<int64_t>(std::clamp(std::trunc(value), -32768.0, 32767.0));
    const int32_t y = Row(lane, clamped);
    // Each column runs from the row after the previous column's row to its own, so the curve stays
    // joined: previous 40 and new 45 draws rows 41 to 45.
    if (i == 0 || y == previous)
      Column(lane, i, y, y);
    else if (y > previous)
      Column(lane, i, previous + 1, y);
    else
      Column(lane, i, y, previous - 1);
    previous = y;
  }
}

}  // namespace waveeditor
