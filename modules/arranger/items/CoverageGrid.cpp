#include "arranger/items/CoverageGrid.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plivor {

namespace {

float Cross(const Float2& o, const Float2& a, const Float2& b) {
  return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

// The first and last pixel whose centre lies in [lo, hi] widened by the
// margin, within [0, size).
bool PixelRange(float lo, float hi, int32_t size, int32_t& first, int32_t& last) {
  if (!(lo <= hi)) return false;
  const float from = std::ceil(lo - CCoverageGrid::kMargin - 0.5f);
  const float to = std::floor(hi + CCoverageGrid::kMargin - 0.5f);
  if (to < 0.0f || from > static_cast<float>(size - 1) || from > to) return false;
  first = from < 0.0f ? 0 : static_cast<int32_t>(from);
  last = std::min(static_cast<int32_t>(std::min(to, 1e9f)), size - 1);
  return true;
}

}  // namespace

void CCoverageGrid::Reset(int32_t width, int32_t height) {
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
  m_columns = (m_width + kTile - 1) / kTile;
  m_rows = (m_height + kTile - 1) / kTile;
  m_covered.assign(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows), 0);
}

bool CCoverageGrid::IsCovered(int32_t column, int32_t row) const {
  if (column < 0 || row < 0 || column >= m_columns || row >= m_rows) return false;
  return m_covered[static_cast<size_t>(row) * static_cast<size_t>(m_columns) +
                   static_cast<size_t>(column)] != 0;
}

bool CCoverageGrid::Hides(float x0, float y0, float x1, float y1) const {
  if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1)) return false;
  int32_t px0 = 0, px1 = 0, py0 = 0, py1 = 0;
  if (!PixelRange(x0, x1, m_width, px0, px1) || !PixelRange(y0, y1, m_height, py0, py1))
    return true;
  for (int32_t row = py0 / kTile; row <= py1 / kTile; ++row)
    for (int32_t column = px0 / kTile; column <= px1 / kTile; ++column)
      if (!IsCovered(column, row)) return false;
  return true;
}

void CCoverageGrid::CoverHull(const Float2* points, int32_t count) {
  if (!points || count < 3 || count > 16 || m_covered.empty()) return;
  // The hull counter-clockwise (monotone chain).
  std::array<Float2, 16> sorted{};
  std::copy(points, points + count, sorted.begin());
  for (int32_t i = 0; i < count; ++i)
    if (!std::isfinite(sorted[i][0]) || !std::isfinite(sorted[i][1])) return;
  std::sort(sorted.begin(), sorted.begin() + count);
  std::array<Float2, 33> hull{};
  int32_t k = 0;
  for (int32_t i = 0; i < count; ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0) --k;
    hull[k++] = sorted[i];
  }
  for (int32_t i = count - 2, lower = k + 1; i >= 0; --i) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0) --k;
    hull[k++] = sorted[i];
  }
  const int32_t n = k - 1;  // the last point repeats the first
  if (n < 3) return;
  // Each edge as a x + b y >= c + margin inside, (a, b) of unit length.
  std::array<std::array<float, 3>, 32> edges{};
  float minX = hull[0][0], maxX = minX, minY = hull[0][1], maxY = minY;
  for (int32_t i = 0; i < n; ++i) {
    const Float2& p = hull[i];
    const Float2& q = hull[i + 1];
    const float a = -(q[1] - p[1]), b = q[0] - p[0];
    const float length = std::sqrt(a * a + b * b);
    if (length == 0.0f) return;
    edges[i] = {a / length, b / length, (a * p[0] + b * p[1]) / length + kMargin};
    minX = std::min(minX, p[0]);
    maxX = std::max(maxX, p[0]);
    minY = std::min(minY, p[1]);
    maxY = std::max(maxY, p[1]);
  }
  const auto inside = [&](float x, float y) {
    for (int32_t i = 0; i < n; ++i)
      if (edges[i][0] * x + edges[i][1] * y < edges[i][2]) return false;
    return true;
  };
  int32_t px0 = 0, px1 = 0, py0 = 0, py1 = 0;
  if (!PixelRange(minX, maxX, m_width, px0, px1) || !PixelRange(minY, maxY, m_height, py0, py1))
    return;
  for (int32_t row = py0 / kTile; row <= py1 / kTile; ++row) {
    // The centres of the tile's first and last pixel row and column (a
    // tile at the window's edge holds fewer pixels).
    const float y0 = static_cast<float>(row * kTile) + 0.5f;
    const float y1 = static_cast<float>(std::min(row * kTile + kTile, m_height) - 1) + 0.5f;
    bool entered = false;
    for (int32_t column = px0 / kTile; column <= px1 / kTile; ++column) {
      const float x0 = static_cast<float>(column * kTile) + 0.5f;
      const float x1 = static_cast<float>(std::min(column * kTile + kTile, m_width) - 1) + 0.5f;
      // A convex shape holds the tile when it holds its four corners.
      if (inside(x0, y0) && inside(x1, y0) && inside(x0, y1) && inside(x1, y1)) {
        m_covered[static_cast<size_t>(row) * static_cast<size_t>(m_columns) +
                  static_cast<size_t>(column)] = 1;
        entered = true;
      } else if (entered) {
        break;  // past the shape's far side in this row
      }
    }
  }
}

}  // namespace plivor
