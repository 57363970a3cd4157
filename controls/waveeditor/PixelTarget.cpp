/*
 * Fills columns and rectangles of a 24-bit paint area, clipped to its bounds, writing blue, green
 * and red bytes per pixel.
 */
#include "waveeditor/PixelTarget.h"

#include <algorithm>

namespace waveeditor {

void CPlainPixelTarget::FillColumn(int32_t x, int32_t y, int32_t count, uint32_t colour) {
  // Example: y 10 with count 5 fills rows 10..14. A count of 0 makes bottom lie above top, so
  // nothing is drawn.
  FillRect({x, y, x, static_cast<int32_t>(std::min<int64_t>(int64_t{y} + count - 1, INT32_MAX))},
           colour);
}

void CPlainPixelTarget::FillRect(const PixelRect& rect, uint32_t colour) {
  // Nothing is drawn until an area is attached.
  if (!m_area.pixels) return;
  const int32_t left = std::max(rect.left, 0);
  const int32_t top = std::max(rect.top, 0);
  // After clipping, a rectangle lying wholly outside gives empty loops.
  const int32_t right = std::min(rect.right, m_area.width - 1);
  const int32_t bottom = std::min(rect.bottom, m_area.height - 1);
  const auto b = static_cast<uint8_t>(colour), g = static_cast<uint8_t>(colour >> 8),
             r = static_cast<uint8_t>(colour >> 16);
  for (int32_t y = top; y <= bottom; ++y) {
    uint8_t* p = m_area.pixels + int64_t{y} * m_area.stride + int64_t{left} * 3;
    for (int32_t x = left; x <= right; ++x, p += 3) {
      p[0] = b;
      p[1] = g;
      p[2] = r;
    }
  }
}

}  // namespace waveeditor
