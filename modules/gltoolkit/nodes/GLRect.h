// The toolkit's rectangle: four floats x0, y0, x1, y1 (left, top, right,
// bottom as the arranger uses them; nothing keeps x0 <= x1). Closed: a point
// on the border is inside.
#pragma once

#include <algorithm>
#include <cfloat>

#include "gltoolkit/GLMath.h"

namespace plivor {

struct CGLRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  constexpr CGLRect() = default;
  constexpr CGLRect(float ax0, float ay0, float ax1, float ay1)
      : x0(ax0), y0(ay0), x1(ax1), y1(ay1) {}

  void SetInfinite() {
    x0 = y0 = -FLT_MAX;
    x1 = y1 = FLT_MAX;
  }
  bool IsEmpty() const { return x0 > x1 || y0 > y1; }
  // Width over height; 0 for a height of 0.
  float GetAspect() const {
    const float h = y1 - y0;
    return h == 0 ? 0.0f : (x1 - x0) / h;
  }
  void SetSize(float w, float h) {
    x1 = x0 + w;
    y1 = y0 + h;
  }
  void SetWidth(float w) { x1 = x0 + w; }
  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
  // The point at fractions fx, fy of the rectangle.
  Float2 PointAt(float fx, float fy) const { return {x0 + (x1 - x0) * fx, y0 + (y1 - y0) * fy}; }
  // The degenerate rectangle at (x0 - 1, y0 - 1).
  CGLRect FromPointMinusOne() const { return {x0 - 1, y0 - 1, x0 - 1, y0 - 1}; }
  bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  void Offset(float dx, float dy) {
    x0 += dx;
    y0 += dy;
    x1 += dx;
    y1 += dy;
  }
  friend constexpr bool operator==(const CGLRect&, const CGLRect&) = default;
};

// True when two closed rectangles share a point.
inline bool RectsMeet(const CGLRect& a, const CGLRect& b) {
  return std::max(a.x0, b.x0) <= std::min(a.x1, b.x1) &&
         std::max(a.y0, b.y0) <= std::min(a.y1, b.y1);
}

// x0 and y0 truncated to integers.
inline Int2 PointFromRect(const CGLRect& r) { return {TruncToInt(r.x0), TruncToInt(r.y0)}; }

}  // namespace plivor
