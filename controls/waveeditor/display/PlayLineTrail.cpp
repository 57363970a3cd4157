/*
 * Draws and undoes the fading play line. DrawAt first restores the pixels saved by the previous
 * call. It then saves the columns the new line will cover into one buffer (the left rectangle's
 * rows, then the right one's) and blends the fading columns in. Restore writes the saved bytes
 * back, and SetWidth restores before it resizes that buffer.
 */
#include "waveeditor/display/PlayLineTrail.h"

#include <algorithm>
#include <cstring>

namespace waveeditor {

void CPlayLineTrail::Attach(const PaintArea& area) {
  m_area = area;
  m_window.Attach(area);
  // Pixels saved from the old area are dropped rather than written back, so the Restore inside
  // SetWidth does nothing here.
  m_saved = false;
  SetWidth(m_width);
}

void CPlayLineTrail::SetWidth(int32_t width) {
  Restore();
  m_width = std::max(width, 0);
  m_effectiveWidth = std::min(m_width, std::max(m_area.width, 0));
  // Rows are rounded up to 4 bytes, so a width of 5 gives 16. The left and right parts of a
  // wrapped line together never exceed the effective width, so they fit.
  const size_t row = (static_cast<size_t>(m_effectiveWidth) * 3 + 3) & ~size_t{3};
  m_save.assign(row * static_cast<size_t>(std::max(m_area.height, 0)), 0);
}

void CPlayLineTrail::Copy(bool save) {
  uint8_t* buffer = m_save.data();
  for (const PixelRect* r : {&m_left, &m_right}) {
    if (r->IsEmpty()) continue;
    const size_t bytes = static_cast<size_t>(r->right - r->left + 1) * 3;
    for (int32_t y = r->top; y <= r->bottom; ++y, buffer += bytes) {
      uint8_t* p = m_area.pixels + int64_t{y} * m_area.stride + int64_t{r->left} * 3;
      if (save)
        std::memcpy(buffer, p, bytes);
      else
        std::memcpy(p, buffer, bytes);
    }
  }
}

PixelRect CPlayLineTrail::DrawAt(int32_t x, int32_t y, int32_t height) {
  if (!m_enabled || !m_area.pixels || x < 0 || x >= m_area.width || m_effectiveWidth <= 0)
    return {};
  if (y < 0) {
    y = 0;
    height = m_area.height;
  }
  const int32_t bottom =
      static_cast<int32_t>(std::min<int64_t>(int64_t{y} + height - 1, m_area.height - 1));
  if (bottom < y) return {};
  // Nothing here clears the flag, so it stays set after the first backward step.
  if (x < m_lastX) m_wrap = true;
  const int32_t w = m_effectiveWidth;
  Restore();
  m_left = {std::max(x - w + 1, 0), y, x, bottom};
  m_right = m_wrap && w - x - 1 > 0
                ? PixelRect{m_area.width - (w - x - 1), y, m_area.width - 1, bottom}
                : PixelRect{};
  Copy(true);
  m_lastX = x;
  m_lastY = y;
  m_lastHeight = height;
  m_saved = true;
  for (int32_t i = 0; i < w; ++i) {
    int32_t column = x - i;
    if (column < 0) {
      if (!m_wrap) break;
      column += m_area.width;
    }
    // Column x gets 32768, about half strength; a width of 4 gives 32768, 24576, 16384 and 8192.
    const auto weight = static_cast<int32_t>(static_cast<double>(w - i) / w * 32768.0);
    m_window.BlendColumn(column, y, bottom - y + 1, m_colour, weight);
  }
  if (m_right.IsEmpty()) return m_left;
  // When the line wraps, the changed area spans the full width of those rows.
  return {0, y, m_area.width - 1, bottom};
}

PixelRect CPlayLineTrail::Restore() {
  if (!m_saved) return {};
  Copy(false);
  m_saved = false;
  if (m_right.IsEmpty()) return m_left;
  return {0, m_left.top, m_area.width - 1, m_left.bottom};
}

}  // namespace waveeditor
