#include "gfx/Brush.h"

#include "gfx/Canvas.h"
#include "gfx/HandleTable.h"

namespace gfx {

namespace {

HandleTable<Brush>& brushTable() {
  static HandleTable<Brush> table;
  return table;
}

int32_t floorMod(int64_t a, int32_t m) {
  const int64_t r = a % m;
  return int32_t(r < 0 ? r + m : r);
}

}  // namespace

Brush Brush::solid(Colour c) {
  Brush b;
  b.colour_ = c & 0xFFFFFFu;
  return b;
}

Brush Brush::pattern(const Canvas& picture) {
  Brush b;
  if (picture.width() <= 0 || picture.height() <= 0) return b;
  b.patternWidth_ = picture.width();
  b.patternHeight_ = picture.height();
  b.pattern_.reserve(size_t(b.patternWidth_) * size_t(b.patternHeight_));
  for (int32_t y = 0; y < b.patternHeight_; ++y)
    for (int32_t x = 0; x < b.patternWidth_; ++x) b.pattern_.push_back(picture.pixel(x, y));
  return b;
}

Colour Brush::colourAt(int32_t x, int32_t y, int32_t ox, int32_t oy) const {
  if (!isPattern()) return colour_;
  const int32_t px = floorMod(int64_t(x) - ox, patternWidth_);
  const int32_t py = floorMod(int64_t(y) - oy, patternHeight_);
  return pattern_[size_t(py) * size_t(patternWidth_) + size_t(px)];
}

int32_t createSolidBrush(Colour c) { return brushTable().add(std::make_unique<Brush>(Brush::solid(c))); }
int32_t createPatternBrush(const Canvas& picture) {
  return brushTable().add(std::make_unique<Brush>(Brush::pattern(picture)));
}
const Brush* brushFromHandle(int32_t handle) { return brushTable().get(handle); }
bool deleteBrush(int32_t handle) { return brushTable().remove(handle); }

}  // namespace gfx
