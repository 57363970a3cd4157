#pragma once
// Text drawing and measuring with the platform's fonts.
#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/Types.h"

namespace platform::gfx {

class Canvas;

struct Font {
  std::string face;        // "" gives the default face
  int32_t pixelSize = 13;  // character height in pixels
  int32_t weight = 400;    // 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};

// Layout flags; the numbers are those the system's text calls store.
namespace TextFlag {
inline constexpr uint32_t Left = 0, Top = 0;
inline constexpr uint32_t Center = 1;
inline constexpr uint32_t Right = 2;
inline constexpr uint32_t VCenter = 4;  // single line only
inline constexpr uint32_t Bottom = 8;   // single line only
inline constexpr uint32_t WordBreak = 16;
inline constexpr uint32_t SingleLine = 32;
inline constexpr uint32_t CalcRect = 1024;  // measure only, draw nothing
inline constexpr uint32_t NoPrefix = 2048;  // "&" is an ordinary character
}  // namespace TextFlag

// Draws text (UTF-8) into r, clipped to r, with a transparent background.
// Unless NoPrefix: "&&" shows "&" and "&x" underlines x. With CalcRect
// nothing is drawn and the result is r with its right and bottom moved to
// the text's extent (word-wrapped text keeps r's width as wrapping width).
// Otherwise the result is r.
Rect drawText(Canvas& canvas, std::string_view text, const Rect& r, const Font& font, Colour colour,
              uint32_t flags);
Rect measureText(std::string_view text, const Rect& r, const Font& font, uint32_t flags);

}  // namespace platform::gfx