/*
 * Locates each picture in its memory canvas and clips one shared width and height against all
 * three canvases. It then mixes the first three bytes of every pixel in 8.8 fixed point, row by
 * row, and sets the fourth byte to 0xFF.
 */
#include "elements/buttons/Blend.h"

#include <algorithm>
#include <cmath>

#include "foundation/pictures/RQBitmap.h"
#include "gfx/Canvas.h"

namespace korvan {

namespace {
struct Place {
  platform::gfx::Canvas* canvas = nullptr;
  int32_t x = 0, y = 0;
};

Place PlaceOf(const RQBitmap& picture) {
  // A picture's top in its canvas is its own top plus memTop, the row where its pixels begin.
  return Place{platform::gfx::memoryCanvas(picture.memdc), picture.BMPLeft,
               picture.BMPTop + picture.memTop};
}

// Rows and columns of the rectangle that lie inside the canvas from (x, y).
void Clip(const Place& p, int32_t& width, int32_t& height) {
  width = std::min(width, p.canvas->width() - p.x);
  height = std::min(height, p.canvas->height() - p.y);
}
}  // namespace

bool BlendPictures(const RQBitmap& source0, const RQBitmap& source1, RQBitmap& destination,
                   int32_t width, int32_t height, float weight) {
  const Place a = PlaceOf(source0), b = PlaceOf(source1), d = PlaceOf(destination);
  if (a.canvas == nullptr || b.canvas == nullptr || d.canvas == nullptr) return false;
  // A negative place is refused outright; it is not clipped.
  if (a.x < 0 || a.y < 0 || b.x < 0 || b.y < 0 || d.x < 0 || d.y < 0) return false;
  // The shared size shrinks to the smallest room. For example, with width 95 and pictures at x 0
  // and 10 in canvases 100 wide, the width becomes 90.
  for (const Place& p : {a, b, d}) Clip(p, width, height);
  // Having nothing to mix still counts as success.
  if (width <= 0 || height <= 0) return true;
  // A weight that is NaN or infinite counts as 0, which gives source0.
  const float w = std::clamp(std::isfinite(weight) ? weight : 0.0f, 0.0f, 1.0f);
  // Fixed point: 256 steps of weight are finer than a channel can show.
  const auto w1 = static_cast<uint32_t>(std::lround(w * 256.0f));
  const uint32_t w0 = 256 - w1;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* s0 = a.canvas->bits() + (a.y + y) * a.canvas->pitch() + a.x * 4;
    const uint8_t* s1 = b.canvas->bits() + (b.y + y) * b.canvas->pitch() + b.x * 4;
    uint8_t* out = d.canvas->bits() + (d.y + y) * d.canvas->pitch() + d.x * 4;
    for (int32_t i = 0; i < width * 4; i += 4) {
      for (int32_t c = 0; c < 3; ++c)
        out[i + c] = uint8_t((s0[i + c] * w0 + s1[i + c] * w1 + 128) >> 8);
      out[i + 3] = 0xFF;
    }
  }
  return true;
}

}  // namespace korvan
