// korvan_fntgen: renders a font into a bitmap font file of the GL toolkit.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fntgen/FontCompiler.h"

namespace {

// Printed with exit code 2, both for a wrong argument count and for a bad height.
const char kUsage[] =
    "usage: korvan_fntgen <font file> <pixel height> <output .fnt>\n"
    "\n"
    "Renders the Windows-1252 characters 33 to 255 of a TrueType or OpenType font\n"
    "as 8-bit coverage, <pixel height> rows a glyph (1 to 256), top row first, into\n"
    "a bitmap font file of the GL toolkit (224 glyphs with the space).\n"
    "\n"
    "Limits:\n"
    "  - one size and one style a file; no kerning, no hinting choices;\n"
    "  - the font is scaled so that its ascent and descent fit the height;\n"
    "  - a glyph is as wide as its advance: ink reaching past it, or left of\n"
    "    the pen, is cut off;\n"
    "  - codes that Windows-1252 leaves empty, and 127, become blank glyphs one\n"
    "    pixel wide; the space is not stored (the toolkit makes it half the\n"
    "    height wide unless configured).\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  char* end = nullptr;
  // The height must be the whole argument in base 10: "12px" stops end at 'p' and is refused, and
  // an empty argument parses as 0, which the range check refuses.
  const long height = std::strtol(argv[2], &end, 10);
  if (!end || *end != '\0' || height < korvan::fntgen::kMinHeight ||
      height > korvan::fntgen::kMaxHeight) {
    std::fprintf(stderr, "korvan_fntgen: the pixel height must lie between 1 and 256\n\n%s",
                 kUsage);
    return 2;
  }
  // Qt's raster painter draws without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // CompileFont uses the font database and QPainter, so this object must exist before it, and the
  // platform variable must be set before this line.
  QGuiApplication app(argc, argv);
  const korvan::fntgen::FontFile font =
      korvan::fntgen::CompileFont(argv[1], static_cast<int32_t>(height));
  if (!font.ok) {
    std::fprintf(stderr, "korvan_fntgen: %s\n", font.error.c_str());
    return 1;
  }
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out.write(font.bytes.data(), static_cast<std::streamsize>(font.bytes.size()));
  out.close();
  // Checked after close, so a failed open, write or flush each ends here with exit code 1.
  if (!out) {
    std::fprintf(stderr, "korvan_fntgen: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
