// The coverage grid: which tiles an opaque shape surely paints, and which
// rects can show no pixel (none of their pixel centres, or all on covered
// tiles).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "arranger/items/CoverageGrid.h"

namespace plivor {
namespace {

TEST(CoverageGridTest, RectsWithoutPixelCentresOrOutsideTheWindowShowNothing) {
  CCoverageGrid grid;
  grid.Reset(64, 48);
  struct Case {
    const char* what;
    float x0, y0, x1, y1;
    bool hidden;
  };
  const Case cases[] = {
      {"around a pixel centre", 3.4f, 3.4f, 3.6f, 3.6f, false},
      {"between centres, beyond the margin", 3.8f, 3.8f, 4.2f, 4.2f, true},
      {"within the margin of a centre", 3.7f, 3.4f, 4.2f, 3.6f, false},
      {"left of the window", -20.0f, 5.0f, -1.0f, 9.0f, true},
      {"above the window", 5.0f, 48.0f, 9.0f, 90.0f, true},
      {"over the whole window", -100.0f, -100.0f, 1000.0f, 1000.0f, false},
      {"not a number: unknown, so shown", NAN, 0.0f, 4.0f, 4.0f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(grid.Hides(c.x0, c.y0, c.x1, c.y1), c.hidden) << c.what;
}

TEST(CoverageGridTest, TilesAreCoveredOnlyWhenEveryPixelCentreLiesInsideTheHull) {
  struct Case {
    const char* what;
    std::vector<Float2> points;
    std::vector<std::pair<int32_t, int32_t>> covered, open;  // tiles
  };
  const std::vector<Case> cases = {
      {"a square on tile bounds, any order, with an inner point",
       {{16, 0}, {0, 8}, {0, 0}, {6, 4}, {16, 8}},
       {{0, 0}, {1, 0}},
       {{2, 0}, {0, 1}}},
      {"clockwise and shifted under the margin: the first column is open",
       {{0.3f, 0}, {0.3f, 8}, {16, 8}, {16, 0}},
       {{1, 0}},
       {{0, 0}}},
      {"a triangle: tiles the diagonal crosses stay open",
       {{0, 0}, {64, 0}, {0, 48}},
       {{0, 0}, {1, 1}, {2, 0}},
       {{7, 0}, {0, 5}, {4, 3}}},
      {"beyond the window's edge, whose last tiles are partial",
       {{-50, -50}, {200, -50}, {200, 100}, {-50, 100}},
       {{0, 0}, {7, 5}, {3, 2}},
       {}},
      {"collinear points cover nothing", {{0, 0}, {32, 24}, {64, 48}}, {}, {{0, 0}, {4, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCoverageGrid grid;
    grid.Reset(60, 44);  // 8 x 6 tiles, the last column and row partial
    grid.CoverHull(c.points.data(), static_cast<int32_t>(c.points.size()));
    for (auto [column, row] : c.covered)
      EXPECT_TRUE(grid.IsCovered(column, row)) << column << "," << row;
    for (auto [column, row] : c.open)
      EXPECT_FALSE(grid.IsCovered(column, row)) << column << "," << row;
  }
}

TEST(CoverageGridTest, RectsShowUnlessEveryTileTheyTouchIsCovered) {
  CCoverageGrid grid;
  grid.Reset(64, 48);
  const Float2 left[] = {{0, 0}, {32, 0}, {32, 48}, {0, 48}};
  grid.CoverHull(left, 4);
  EXPECT_TRUE(grid.Hides(2.0f, 2.0f, 30.0f, 40.0f));
  // A pixel centre of the next tile within the margin of the rect.
  EXPECT_FALSE(grid.Hides(2.0f, 2.0f, 32.3f, 40.0f));
  EXPECT_TRUE(grid.Hides(2.0f, 2.0f, 32.2f, 40.0f));
  // A new window size forgets what was covered.
  grid.Reset(64, 48);
  EXPECT_FALSE(grid.Hides(2.0f, 2.0f, 30.0f, 40.0f));
}

}  // namespace
}  // namespace plivor
