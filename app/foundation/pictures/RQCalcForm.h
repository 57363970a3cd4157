// The measuring form: a hidden label that sizes itself to its caption, used
// to measure texts in a given font.
#pragma once

#include <cstdint>
#include <string>

namespace korvan {

class RQCalcForm {
 public:
  // Width and height in pixels of the text in that font (size in points);
  // the label shows "&&" as "&" and breaks lines only at line breaks.
  void CalcSize(const std::string& text, int32_t& width, int32_t& height,
                const std::string& fontName, int32_t fontSize, bool bold, bool italic);
};

// The pixel height of a font size in points, at 96 dots per inch.
int32_t PointsToPixels(double points);

}  // namespace korvan
