#include "animator/graphics/GlyphTable.h"

#include <cstring>

namespace animator {

namespace {

struct Pattern {
  char code;
  const char* rows[7];
};

// Five columns by seven rows; '#' is a lit pixel.
constexpr Pattern kPatterns[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'.', {"  ", "  ", "  ", "  ", "  ", "##", "##"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
};

}  // namespace

GlyphTable GlyphTable::Builtin() {
  GlyphTable table;
  table.height = 7;
  table.gap = 1;
  table.spaceWidth = 3;
  for (const Pattern& p : kPatterns) {
    Glyph& g = table.glyphs[static_cast<uint8_t>(p.code)];
    g.width = static_cast<int32_t>(std::strlen(p.rows[0]));
    for (const char* row : p.rows)
      for (int32_t x = 0; x < g.width; ++x) g.rows.push_back(row[x] == '#' ? 255 : 0);
  }
  return table;
}

}  // namespace animator
