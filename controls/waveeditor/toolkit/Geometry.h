// Points, sizes and rectangles of the widget toolkit, in signed 32-bit
// pixels. Rectangles are inclusive on all four sides: a rectangle of width w
// starts at left and ends at left + w - 1.
#pragma once

#include <algorithm>
#include <cstdint>

namespace waveeditor {

struct CPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
  constexpr CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
  constexpr CPoint operator-(const CPoint& o) const { return {x - o.x, y - o.y}; }
};

struct CSize {
  int32_t width = 0;
  int32_t height = 0;
  friend constexpr bool operator==(const CSize&, const CSize&) = default;
};

struct CRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = -1;
  int32_t bottom = -1;

  static constexpr CRect FromPoints(CPoint a, CPoint b) { return {a.x, a.y, b.x, b.y}; }
  // The rectangle of that size with its top-left corner at the point.
  static constexpr CRect Sized(CPoint topLeft, CSize size) {
    return {topLeft.x, topLeft.y, topLeft.x + size.width - 1, topLeft.y + size.height - 1};
  }
  constexpr int32_t Width() const { return right - left + 1; }
  constexpr int32_t Height() const { return bottom - top + 1; }
  constexpr CSize Size() const { return {Width(), Height()}; }
  constexpr CPoint TopLeft() const { return {left, top}; }
  constexpr bool IsEmpty() const { return right < left || bottom < top; }
  constexpr bool Contains(CPoint p) const {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  }
  // Swaps left/right and top/bottom where they are reversed.
  constexpr CRect Normalised() const {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)};
  }
  constexpr CRect Offset(CPoint by) const {
    return {left + by.x, top + by.y, right + by.x, bottom + by.y};
  }
  // Empty (right < left) when they do not meet.
  constexpr CRect Intersect(const CRect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  constexpr bool Intersects(const CRect& o) const { return !Intersect(o).IsEmpty(); }
  friend constexpr bool operator==(const CRect&, const CRect&) = default;
};

}  // namespace waveeditor
