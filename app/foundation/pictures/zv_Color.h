// The 256-step rainbow palette ("regenbogen.raw": 256 entries of red, green,
// blue bytes) and the colour made from a palette position, an intensity and a
// brightness. The 3D studio uses it for the ambient light.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace korvan {

struct PaletteEntry {
  std::string HexColor;  // "&H" + blue, green, red as two upper-case hex digits each
  int32_t Red = 0;
  int32_t Green = 0;
  int32_t Blue = 0;
  double RedStep = 0;
  double GreenStep = 0;
  double BlueStep = 0;
  double RedLight = 0;
  double GreenLight = 0;
  double BlueLight = 0;
  // The grey the colour fades to at intensity 0: the middle of the entry's
  // largest and smallest component (rounded half to even), so the grey keeps
  // the colour's lightness.
  int32_t BaseLevel = 0;
};

class zv_Color {
 public:
  static constexpr int32_t kEntries = 256;
  static constexpr const char* kPaletteFile = "regenbogen.raw";

  // Rebuilds the palette from the palette file in the program folder. A
  // missing file gives an all-black palette; entries behind the end of a short
  // file are black.
  void InitColors();
  void InitColors(const std::string& paletteFile);

  // The colour of entry `colour` at `intensity` percent (100: the palette
  // colour, 0: its grey) and `brightness` percent (0: black, 100: unchanged,
  // 200: white). Before InitColors every call gives black. Writes the parts to re, gr, bl (0-255)
  // and returns
  // "&H" + blue + green + red. An entry outside 0-255 gives black.
  std::string ChangeColor(int32_t colour, int32_t intensity, int32_t brightness, int32_t& re,
                          int32_t& gr, int32_t& bl);

  const PaletteEntry& Entry(int32_t n) const { return Palette[static_cast<size_t>(n & 0xFF)]; }

  // "&H" + BB + GG + RR.
  static std::string HexOf(int32_t red, int32_t green, int32_t blue);

 private:
  std::array<PaletteEntry, kEntries> Palette{};
  bool m_initialized = false;
};

// The program's one palette, created on first use.
zv_Color& SharedColor();

}  // namespace korvan
