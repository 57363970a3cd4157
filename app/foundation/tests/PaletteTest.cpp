/*
 * Tests how zv_Color loads a 768-byte raw palette of 256 RGB triples, and how ChangeColor scales
 * one entry by intensity and brightness into RGB values and a hex string. The fixture writes the
 * palette file into a temporary folder and points UniMatrix::appPath there before calling
 * InitColors, so each test starts with three known entries. The destructor resets UniMatrix so the
 * path does not carry over into other tests.
 */
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/pictures/zv_Color.h"

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace korvan {
namespace {

using testsupport::TempDir;
using testsupport::WriteFile;

struct Rgb {
  int32_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// Wraps ChangeColor, which fills r, g and b through references and returns the hex text; the hex
// is passed out only when a string is given.
Rgb Change(zv_Color& c, int32_t entry, int32_t intensity, int32_t brightness,
           std::string* hex = nullptr) {
  Rgb out{};
  const std::string h = c.ChangeColor(entry, intensity, brightness, out.r, out.g, out.b);
  if (hex != nullptr) {
    *hex = h;
  }
  return out;
}

class PaletteTest : public ::testing::Test {
 protected:
  PaletteTest() {
    // Entry 0: (5, 7, 9); entry 1: (250, 0, 0); entry 2: (10, 200, 60); the rest black.
    std::string bytes(768, '\0');
    // Three bytes per entry in red, green, blue order; the other 759 bytes stay zero, so entries 3
    // to 255 are black.
    const unsigned char first[] = {5, 7, 9, 250, 0, 0, 10, 200, 60};
    for (size_t i = 0; i < sizeof first; ++i) {
      bytes[i] = static_cast<char>(first[i]);
    }
    WriteFile(dir / "regenbogen.raw", bytes);
    UniMatrix::appPath = dir.Folder();
    palette.InitColors();
  }
  ~PaletteTest() override { UniMatrix::Reset(); }
  TempDir dir;
  zv_Color palette;
};

TEST_F(PaletteTest, IntensityAndBrightness) {
  std::string hex;
  EXPECT_EQ(Change(palette, 2, 100, 100, &hex), (Rgb{10, 200, 60}));
  // The hex lists blue first: 3C is 60, C8 is 200 and 0A is 10.
  EXPECT_EQ(hex, "&H3CC80A");
  EXPECT_EQ(hex, palette.Entry(2).HexColor);

  const int32_t grey = palette.Entry(2).BaseLevel;
  EXPECT_EQ(grey, 105);  // middle of 200 and 10
  EXPECT_EQ(Change(palette, 2, 0, 100), (Rgb{grey, grey, grey}));

  for (int32_t intensity : {0, 37, 100, 150}) {
    EXPECT_EQ(Change(palette, 2, intensity, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(Change(palette, 2, intensity, 200), (Rgb{255, 255, 255}));
  }
  // Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4, 4.5 -> 4.
  EXPECT_EQ(Change(palette, 0, 100, 50), (Rgb{2, 4, 4}));
  // Intensity above 100 is clamped before brightness applies.
  EXPECT_EQ(Change(palette, 1, 200, 100), (Rgb{255, 0, 0}));
  EXPECT_EQ(Change(palette, 1, 200, 50), (Rgb{128, 0, 0}));
  // Brightness between 100 and 200 lightens towards white by the light steps.
  EXPECT_EQ(Change(palette, 2, 100, 150), (Rgb{132, 228, 158}));
  // A light step is the room left to 255, per brightness point above 100: green (255 - 200) / 100
  // = 0.55, so 200 + 0.55 x 50 = 227.5 -> 228; red 10 + 2.45 x 50 = 132.5 -> 132.
  EXPECT_DOUBLE_EQ(palette.Entry(2).GreenLight, 0.55);
}

TEST_F(PaletteTest, MissingShortAndOutOfRange) {
  std::string hex;
  // Entry 256 and entry -1 both give black and a zero hex.
  EXPECT_EQ(Change(palette, 256, 100, 100, &hex), (Rgb{0, 0, 0}));
  EXPECT_EQ(hex, "&H000000");
  EXPECT_EQ(Change(palette, -1, 100, 100), (Rgb{0, 0, 0}));

  zv_Color fresh;
  EXPECT_EQ(Change(fresh, 2, 100, 200), (Rgb{0, 0, 0}));  // before InitColors

  fresh.InitColors(dir / "missing.raw");
  EXPECT_EQ(fresh.Entry(0).HexColor, "&H000000");
  EXPECT_EQ(Change(fresh, 0, 100, 100), (Rgb{0, 0, 0}));

  WriteFile(dir / "short.raw", std::string("\x01\x02\x03\x04", 4));
  fresh.InitColors(dir / "short.raw");
  EXPECT_EQ(Change(fresh, 0, 100, 100), (Rgb{1, 2, 3}));
  EXPECT_EQ(Change(fresh, 1, 100, 100), (Rgb{4, 0, 0}));  // cut entry: the missing parts are 0
  EXPECT_EQ(Change(fresh, 255, 100, 100), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace korvan
