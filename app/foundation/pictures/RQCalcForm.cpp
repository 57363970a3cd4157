/*
 * Measures text by building a font from face, point size, weight and slant, then asking the
 * graphics library for the text's bounding rectangle.
 */
#include "foundation/pictures/RQCalcForm.h"

#include "foundation/forms/Forms.h"
#include "gfx/Text.h"

namespace korvan {

// Example: 12 points gives 12 * 96 / 72 = 16 pixels.
int32_t PointsToPixels(double points) { return CLng(points * 96.0 / 72.0); }

void RQCalcForm::CalcSize(const std::string& text, int32_t& width, int32_t& height,
                          const std::string& fontName, int32_t fontSize, bool bold, bool italic) {
  platform::gfx::Font font;
  font.face = fontName;
  font.pixelSize = PointsToPixels(fontSize);
  font.weight = bold ? 700 : 400;
  font.italic = italic;
  const platform::gfx::Rect r = platform::gfx::measureText(text, platform::gfx::Rect{}, font,
                                                           platform::gfx::TextFlag::CalcRect);
  width = r.width();
  height = r.height();
}

}  // namespace korvan
