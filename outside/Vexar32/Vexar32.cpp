#include "Vexar32/Vexar32.h"

#include "gfx/Brush.h"
#include "gfx/Canvas.h"

namespace {

int32_t MakeCheckerBrush() {
  platform::gfx::Canvas cell(2, 2, 0xFFFFFF);
  cell.setPixel(0, 0, 0);
  cell.setPixel(1, 1, 0);
  return platform::gfx::createPatternBrush(cell);
}

}  // namespace

extern "C" int32_t Extra() {
  static const int32_t brush = MakeCheckerBrush();
  return brush;
}
