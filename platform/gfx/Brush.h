#pragma once
// Brushes: a solid colour or a pattern picture tiled from the canvas's brush
// origin. Handed out as small integers; the table owns them.
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/Types.h"

namespace platform::gfx {

class Canvas;

class Brush {
 public:
  static Brush solid(Colour c);
  // A copy of the picture's pixels; an empty picture gives a black brush.
  static Brush pattern(const Canvas& picture);

  bool isPattern() const { return m_patternWidth > 0; }
  Colour colour() const { return m_colour; }
  // The brush colour at canvas pixel (x, y) for a brush origin (ox, oy).
  Colour colourAt(int32_t x, int32_t y, int32_t ox, int32_t oy) const;

 private:
  Colour m_colour = 0;
  int32_t m_patternWidth = 0, m_patternHeight = 0;
  std::vector<Colour> m_pattern;
};

int32_t createSolidBrush(Colour c);
int32_t createPatternBrush(const Canvas& picture);
const Brush* brushFromHandle(int32_t handle);
bool deleteBrush(int32_t handle);

}  // namespace platform::gfx