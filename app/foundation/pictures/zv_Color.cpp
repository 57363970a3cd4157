/*
 * Builds a 256-entry palette from a file of red, green, blue bytes and derives shaded colours from
 * it. InitColors reads three bytes per entry and stores a grey level and per-percent steps toward
 * it; ChangeColor then moves an entry toward that grey by intensity and toward black or white by
 * brightness. Until InitColors runs, every ChangeColor call gives black.
 */
#include "foundation/pictures/zv_Color.h"

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/RQToolBox2.h"

#include <algorithm>
#include <cstdio>

namespace korvan {

namespace {
int32_t Clamp255(double v) { return static_cast<int32_t>(std::clamp(v, 0.0, 255.0)); }
}  // namespace

std::string zv_Color::HexOf(int32_t red, int32_t green, int32_t blue) {
  char buf[16];
  // Masking keeps each part to two hex digits, blue first: red 255, green 128, blue 0 gives
  // "&H0080FF".
  std::snprintf(buf, sizeof buf, "&H%02X%02X%02X", blue & 0xFF, green & 0xFF, red & 0xFF);
  return buf;
}

void zv_Color::InitColors() {
  InitColors(SharedToolBox2().AddPaths(UniMatrix::appPath, kPaletteFile));
}

void zv_Color::InitColors(const std::string& paletteFile) {
  const std::string bytes = ReadFileBytes(paletteFile).value_or(std::string());
  auto component = [&](size_t at) {
    return at < bytes.size() ? static_cast<int32_t>(static_cast<unsigned char>(bytes[at])) : 0;
  };
  for (size_t n = 0; n < Palette.size(); ++n) {
    PaletteEntry e;
    e.Red = component(3 * n);
    e.Green = component(3 * n + 1);
    e.Blue = component(3 * n + 2);
    e.HexColor = HexOf(e.Red, e.Green, e.Blue);
    const int32_t largest = std::max({e.Red, e.Green, e.Blue});
    const int32_t smallest = std::min({e.Red, e.Green, e.Blue});
    e.BaseLevel = CLng((largest + smallest) / 2.0);
    // Each step is the component's distance from the grey per intensity percent, so intensity 100
    // gives back the palette colour.
    e.RedStep = (e.Red - e.BaseLevel) / 100.0;
    e.GreenStep = (e.Green - e.BaseLevel) / 100.0;
    e.BlueStep = (e.Blue - e.BaseLevel) / 100.0;
    Palette[n] = std::move(e);
  }
  m_initialized = true;
}

std::string zv_Color::ChangeColor(int32_t colour, int32_t intensity, int32_t brightness,
                                  int32_t& re, int32_t& gr, int32_t& bl) {
  re = gr = bl = 0;
  if (!m_initialized || colour < 0 || colour >= kEntries) {
    return HexOf(0, 0, 0);
  }
  PaletteEntry& e = Palette[static_cast<size_t>(colour)];
  const double steps[3] = {e.RedStep, e.GreenStep, e.BlueStep};
  int32_t v[3];
  for (int i = 0; i < 3; ++i) {
    // Red 200, Green 100, Blue 0 gives base 100 and steps 1, 0, -1; intensity 50 yields 150, 100,
    // 50.
    v[i] = Clamp255(RoundHalfEven(intensity * steps[i] + e.BaseLevel));
  }
  // These write into the palette entry, so Entry shows the light steps of the last call.
  e.RedLight = (255 - v[0]) / 100.0;
  e.GreenLight = (255 - v[1]) / 100.0;
  e.BlueLight = (255 - v[2]) / 100.0;
  const double lights[3] = {e.RedLight, e.GreenLight, e.BlueLight};
  int32_t w[3];
  for (int i = 0; i < 3; ++i) {
    const double b = brightness;
    // Above 100, each percent adds a hundredth of the gap to 255: v 150 at brightness 150 gives
    // 202.5 before rounding.
    const double raw = b <= 100 ? (b / 100.0) * v[i] : (b - 100) * lights[i] + v[i];
    w[i] = Clamp255(RoundHalfEven(raw));
  }
  re = w[0];
  gr = w[1];
  bl = w[2];
  return HexOf(re, gr, bl);
}

zv_Color& SharedColor() {
  static zv_Color palette;
  return palette;
}

}  // namespace korvan
