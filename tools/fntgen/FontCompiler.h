// Renders the Windows-1252 characters 33 to 255 of a font file as 8-bit
// coverage at one pixel height into the GL toolkit's bitmap font layout:
// the height (16-bit), then per glyph its width (16-bit) and its rows of
// coverage bytes, top row first. Codes that Windows-1252 leaves empty, and
// 127, become blank glyphs one pixel wide.
//
// The toolkit's glyph quads show only the first w - 1 columns and h - 1 rows
// of a glyph w wide and h high. Padded fonts are made for them: each glyph
// gets one blank column after its cell and the font one blank row below, so
// that a face drawn pixelHeight high shows each glyph's whole cell, the ink
// of its last column and row included.
//
// Needs a QGuiApplication (any platform; the offscreen one will do).
#pragma once

#include <cstdint>
#include <string>

namespace korvan::fntgen {

inline constexpr int32_t kFirstCode = 33, kLastCode = 255;
inline constexpr int32_t kMinHeight = 1, kMaxHeight = 256;

struct FontFile {
  bool ok = false;
  std::string bytes;  // the .fnt file
  std::string error;  // why not, when not ok
};

FontFile CompileFont(const std::string& fontPath, int32_t pixelHeight, bool padded = false);

// True for the codes drawn as blank one-pixel glyphs.
bool IsBlankCode(int32_t code);

}  // namespace korvan::fntgen
