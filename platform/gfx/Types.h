#pragma once
// Plain geometry and colour values of the drawing layer. No Qt types here:
// code above the platform layer sees only these.
#include <algorithm>
#include <cstdint>

namespace platform::gfx {

// A colour value as the system writes it: red + 256 * green + 65536 * blue.
using Colour = uint32_t;

constexpr Colour rgb(uint8_t r, uint8_t g, uint8_t b) {
  return Colour(r) | (Colour(g) << 8) | (Colour(b) << 16);
}
constexpr uint8_t redOf(Colour c) { return uint8_t(c & 0xFF); }
constexpr uint8_t greenOf(Colour c) { return uint8_t((c >> 8) & 0xFF); }
constexpr uint8_t blueOf(Colour c) { return uint8_t((c >> 16) & 0xFF); }

// Rectangle with exclusive right and bottom edges.
struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;

  static constexpr Rect sized(int32_t x, int32_t y, int32_t w, int32_t h) {
    return Rect{x, y, x + w, y + h};
  }
  constexpr int32_t width() const { return right - left; }
  constexpr int32_t height() const { return bottom - top; }
  constexpr bool isEmpty() const { return right <= left || bottom <= top; }
  constexpr bool contains(int32_t x, int32_t y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  constexpr Rect intersected(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
           std::min(bottom, o.bottom)};
    return r.isEmpty() ? Rect{} : r;
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
  int32_t width = 0, height = 0;
  friend constexpr bool operator==(const Size&, const Size&) = default;
};

}  // namespace platform::gfx