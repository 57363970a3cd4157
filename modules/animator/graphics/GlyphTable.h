#pragma once
// The glyphs the animator writes its texts with: an intensity byte per
// pixel, rows top first, for codes 33 to 255, read from the library's
// built-in font "STDFONT": the glyph height (16-bit), then for each code
// its width (16-bit) and width x height bytes.
#include <array>
#include <cstdint>
#include <vector>

#include "zvac/files/ZvStream.h"

namespace animator {

struct Glyph {
  int32_t width = 0;
  std::vector<uint8_t> rows;  // height x width bytes, top row first
};

struct GlyphTable {
  static constexpr int32_t kFirstCode = 33, kLastCode = 255;
  static constexpr int32_t kMaxHeight = 64;

  int32_t height = 0;
  int32_t gap = 0;                // columns after every glyph
  int32_t spaceWidth = 10;        // columns of a space
  std::array<Glyph, 256> glyphs;  // by character code

  // Reads a font from the stream. A height of 0 or above 64, or glyphs
  // running past the stream's end, are reported and give an empty table
  // (height 0: nothing is drawn).
  static GlyphTable Load(zvac::ZvStream& stream);
  // The library's built-in font. Throws CZvSystemException when the library
  // lacks it.
  static GlyphTable Builtin();
};

}  // namespace animator
