/*
 * Keeps the two sample ends of the selection and shows them by XOR inversion, converting between
 * pixels and samples through the callbacks. Inverting twice restores the pixels, so Draw remembers
 * the last rectangle. In incremental mode it inverts only the difference from that rectangle; a
 * full draw inverts the whole new rectangle without undoing the old one.
 */
#include "waveeditor/display/SelectionMarker.h"

#include <algorithm>
#include <cstdlib>

namespace waveeditor {
void CSelectionMarker::SetCallbacks(PixelToSample toSample, SampleToPixel toPixel, Notify notify) {
  m_toSample = std::move(toSample);
  m_toPixel = std::move(toPixel);
  m_notify = std::move(notify);
}

void CSelectionMarker::Set(int32_t first, int32_t second, bool notify) {
  m_first = first;
  m_second = second;
  Changed(notify);
}

void CSelectionMarker::BeginAt(int32_t x, bool draw, DrawMode mode) {
  // Without a converter, every pointer position maps to sample 0.
  const int32_t c = m_toSample ? m_toSample(x) : 0;
  m_first = m_second = c;
  if (draw) Draw(mode);
  Changed(true);
}

void CSelectionMarker::DragTo(int32_t x, bool draw, DrawMode mode) {
  m_second = m_toSample ? m_toSample(x) : 0;
  if (draw) Draw(mode);
  Changed(true);
}

void CSelectionMarker::ExtendTo(int32_t x, bool draw, DrawMode mode) {
  const int32_t c = m_toSample ? m_toSample(x) : 0;
  // The differences are 64-bit, so ends far apart in int32 cannot overflow. With first 100, second
  // 500 and the pointer at 150, 500 becomes the kept end.
  const int64_t toFirst = std::llabs(int64_t{m_first} - c);
  const int64_t toSecond = std::llabs(int64_t{m_second} - c);
  if (toSecond > toFirst) m_first = m_second;
  m_second = c;
  Changed(true);
  if (draw) Draw(mode);
}

PixelRect CSelectionMarker::SelectionRect() const {
  const int32_t p1 = m_toPixel ? m_toPixel(m_first) : -1;
  const int32_t p2 = m_toPixel ? m_toPixel(m_second) : -1;
  return {std::min(p1, p2), m_area.top, std::max(p1, p2), m_area.bottom};
}

void CSelectionMarker::Draw(DrawMode mode) {
  if (!m_draw) return;
  const PixelRect r = SelectionRect();
  if (mode == DrawMode::Full) {
    Invert(r);
  } else if (r.Overlaps(m_last) && r.left == m_last.left) {
    // With the same left edge, only the strip between the two right edges flips: last 10..50 and
    // new 10..60 inverts 51..60.
    if (r.right != m_last.right)
      Invert(
          {std::min(r.right, m_last.right) + 1, r.top, std::max(r.right, m_last.right), r.bottom});
  } else if (r.Overlaps(m_last) && r.right == m_last.right) {
    Invert({std::min(r.left, m_last.left), r.top, std::max(r.left, m_last.left) - 1, r.bottom});
  } else {
    // Inverting the old rectangle again erases it before the new one is drawn.
    Invert(m_last);
    Invert(r);
  }
  m_last = r;
}

void CSelectionMarker::Layout(const PaintArea& surface) {
  m_window.Attach(surface);
  m_area = {0, 0, surface.width - 1, surface.height - 1};
}

void CSelectionMarker::Invert(const PixelRect& rect) {
  m_window.XorRect({std::max(rect.left, m_area.left), std::max(rect.top, m_area.top),
                    std::min(rect.right, m_area.right), std::min(rect.bottom, m_area.bottom)},
                   m_mask);
}

}  // namespace waveeditor
