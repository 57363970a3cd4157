/*
 * Builds brushes and keeps them in a process-wide table that hands out integer handles. A pattern
 * brush copies its picture row by row, so colourAt finds pixel (px, py) at py * width + px. px and
 * py are the canvas position taken relative to the brush origin and wrapped into the pattern.
 */
#include "gfx/Brush.h"

#include "gfx/Canvas.h"
#include "gfx/HandleTable.h"

namespace platform::gfx {

namespace {

HandleTable<Brush>& brushTable() {
  static HandleTable<Brush> table;
  return table;
}

// The result lies in [0, m) even for a negative a: for example, -1 % 8 is -1, which becomes 7. The
// int64_t argument keeps x - ox from overflowing.
int32_t floorMod(int64_t a, int32_t m) {
  const int64_t r = a % m;
  return int32_t(r < 0 ? r + m : r);
}

}  // namespace

Brush Brush::solid(Colour c) {
  Brush b;
  // Only the 24 colour bits are kept.
  b.m_colour = c & 0xFFFFFFu;
  return b;
}

Brush Brush::pattern(const Canvas& picture) {
  Brush b;
  // A zero-sized picture leaves the pattern width at 0, so isPattern is false and the brush is
  // solid black.
  if (picture.width() <= 0 || picture.height() <= 0) return b;
  b.m_patternWidth = picture.width();
  b.m_patternHeight = picture.height();
  b.m_pattern.reserve(size_t(b.m_patternWidth) * size_t(b.m_patternHeight));
  for (int32_t y = 0; y < b.m_patternHeight; ++y)
    for (int32_t x = 0; x < b.m_patternWidth; ++x) b.m_pattern.push_back(picture.pixel(x, y));
  return b;
}

Colour Brush::colourAt(int32_t x, int32_t y, int32_t ox, int32_t oy) const {
  if (!isPattern()) return m_colour;
  // For example, x = 2 with ox = 5 and a pattern width of 4 gives -3, which wraps to 1.
  const int32_t px = floorMod(int64_t(x) - ox, m_patternWidth);
  const int32_t py = floorMod(int64_t(y) - oy, m_patternHeight);
  return m_pattern[size_t(py) * size_t(m_patternWidth) + size_t(px)];
}

int32_t createSolidBrush(Colour c) {
  return brushTable().add(std::make_unique<Brush>(Brush::solid(c)));
}
int32_t createPatternBrush(const Canvas& picture) {
  return brushTable().add(std::make_unique<Brush>(Brush::pattern(picture)));
}
const Brush* brushFromHandle(int32_t handle) { return brushTable().get(handle); }
bool deleteBrush(int32_t handle) { return brushTable().remove(handle); }

}  // namespace platform::gfx
