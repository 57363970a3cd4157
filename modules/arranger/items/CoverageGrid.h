// Which parts of a window are sure to be painted over by what is drawn
// later: a grid of 8 x 8 pixel tiles, each marked once every pixel of it lies
// inside an opaque shape. Walking a draw list backwards (with blending and
// no depth buffer the last opaque fragment of a pixel decides its colour),
// whatever falls wholly on marked tiles cannot show and need not be drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "gltoolkit/GLMath.h"

namespace plivor {

// Window pixels: columns x0..x1 and rows y0..y1 counted from the bottom,
// both inclusive.
struct CPixelRect {
  int32_t x0, y0, x1, y1;
};

class CCoverageGrid {
 public:
  static constexpr int32_t kTile = 8;
  // How far (in pixels) inside a shape a pixel centre must lie to count as
  // covered, and how far outside a rect one may lie and still be drawn: the
  // rasteriser snaps corners to a fraction of a pixel and computes them in
  // its own float order.
  static constexpr float kMargin = 0.25f;

  // A window of width x height pixels, nothing covered.
  void Reset(int32_t width, int32_t height);
  // Whether no pixel whose centre lies in the rect (window pixels, widened
  // by the margin) can show: there is none, or every one lies in a covered
  // tile.
  bool Hides(float x0, float y0, float x1, float y1) const;
  // Marks the tiles every pixel centre of which lies inside the convex hull
  // of the points by the margin.
  void CoverHull(const Float2* points, int32_t count);
  bool IsCovered(int32_t column, int32_t row) const;

 private:
  int32_t m_width = 0, m_height = 0, m_columns = 0, m_rows = 0;
  std::vector<uint8_t> m_covered;
};

}  // namespace plivor
