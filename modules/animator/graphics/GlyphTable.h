#pragma once
// The glyphs the animator writes its texts with: an intensity byte per
// pixel, rows top first, for codes 33 to 255. Until the built-in font is
// read from the library's resources, the table holds the glyphs the frame
// rate needs: the digits, ".", "F", "P" and "S".
#include <array>
#include <cstdint>
#include <vector>

namespace animator {

struct Glyph {
  int32_t width = 0;
  std::vector<uint8_t> rows;  // height x width bytes, top row first
};

struct GlyphTable {
  int32_t height = 0;
  int32_t gap = 0;         // columns after every glyph
  int32_t spaceWidth = 0;  // columns of a space
  std::array<Glyph, 256> glyphs;

  // The stand-in table described above.
  static GlyphTable Builtin();
};

}  // namespace animator
