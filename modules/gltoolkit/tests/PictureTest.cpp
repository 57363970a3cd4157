/*
 * Checks the picture nodes and their helpers without a GL context. It covers how a strip of
 * pictures picks its cell and texture coordinates, and how CGLPicture reads colour, rectangle,
 * texture coordinates and texture files from a configuration section. It also checks which texture
 * names are refused. The configuration test installs a counting reporter around its cases and puts
 * the previous one back afterwards, so refusals can be counted case by case. The sine pixel
 * generator, the quad array's allocation and IsNameInsideBase are checked on their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigSupport.h"
#include "gltoolkit/nodes/GLPicture.h"
#include "gltoolkit/resources/GLTextureList.h"
#include "gltoolkit/resources/TextConfig.h"
#include "gltoolkit/resources/TextureManager.h"
#include "zvac/ZvException.h"

namespace plivor {
namespace {

using test::Section;

TEST(MultiPicTest, StripsShowOnePictureWithHalfTexelInsets) {
  CGLMultiPic strip;
  strip.SetPictureCount(4);
  strip.SetSizes(256, 64, 100, 32);  // 2 pictures a row
  strip.ShowPicture(3);              // column 1 of row 1
  // Column 1 covers texels 100..200 and each edge is pulled in by half a texel, so u runs from
  // 100.5/256 to 199.5/256; row 1 covers texels 32..64, and v counts from the top as 1 − 32.5/64
  // down to 1 − 63.5/64.
  EXPECT_FLOAT_EQ(strip.m_quad.m_u0, 100.5f / 256);
  EXPECT_FLOAT_EQ(strip.m_quad.m_u1, 199.5f / 256);
  EXPECT_FLOAT_EQ(strip.m_quad.m_v0, 1 - 32.5f / 64);
  EXPECT_FLOAT_EQ(strip.m_quad.m_v1, 1 - 63.5f / 64);
  struct Case {
    int32_t index, shown;
  };
  // Out-of-range indexes clamp: 7 with four pictures shows the last one, 3, and a negative index
  // shows 0.
  for (const Case c : {Case{7, 3}, Case{-2, 0}, Case{1, 1}}) {
    strip.ShowPicture(c.index);
    EXPECT_EQ(strip.GetCurrentPicture(), c.shown) << c.index;
  }

  strip.SetPictureCount(5);
  strip.SetSizes(500, 32, 100, 32);
  struct RelCase {
    float fraction;
    int32_t shown;
  };
  // The expectations fit rounding the fraction times count − 1: 0.5 × 4 = 2, 0.62 × 4 = 2.48 gives
  // 2, and 0.63 × 4 = 2.52 gives 3.
  for (const RelCase c : {RelCase{0.5f, 2}, RelCase{0.62f, 2}, RelCase{0.63f, 3}}) {
    strip.ShowPictureRel(c.fraction);
    EXPECT_EQ(strip.GetCurrentPicture(), c.shown) << c.fraction;
  }

  // Without sizes nothing is shown (no division by zero).
  CGLMultiPic empty;
  empty.SetPictureCount(3);
  empty.ShowPicture(2);
  EXPECT_EQ(empty.GetCurrentPicture(), 0);
  // v0 keeps 1 because no cell was computed.
  EXPECT_EQ(empty.m_quad.m_v0, 1);
}

// Counts the reports reaching the reporter installed below; reset before each case.
int g_reports = 0;
void CountReport(const zvac::ZvReport&) { ++g_reports; }

TEST(PictureConfigTest, SettingsAndTexturesFromTheSection) {
  CTextureManager textures;  // no file below opens: no GL is asked
  struct Case {
    const char* name;
    const char* section;
    bool withTextures;
    bool textured;
    int32_t texture;
    bool refused;  // reported, not opened
  };
  // A raw texture needs Width_Pixel, and when it is given it takes precedence over Tex_rgb even if
  // nothing loads. A texture that cannot be opened still marks the picture textured, with texture
  // -1.
  const Case cases[] = {
      {"colour alone", "Colour = 0xFF000080\r\n", true, false, 0, false},
      {"raw without a width", "Tex_rgba_raw = pic.raw\r\n", true, false, 0, false},
      {"raw with a width", "Tex_rgba_raw = pic.raw\r\nWidth_Pixel = 4\r\n", true, true, -1, false},
      {"raw wins over rgb", "Tex_rgba_raw = a.raw\r\nTex_rgb = b.bmp\r\n", true, false, 0, false},
      {"missing file", "Tex_rgb = missing.bmp\r\n", true, true, -1, false},
      {"no texture manager", "Tex_rgb = missing.bmp\r\n", false, false, 0, false},
      {"up and out", "Tex_rgb = ../../secret.bmp\r\n", true, false, 0, true},
      {"up inside a path", "Tex_rgb = pics\\..\\..\\secret.bmp\r\n", true, false, 0, true},
      {"absolute", "Tex_rgb = /etc/passwd\r\n", true, false, 0, true},
      {"drive", "Tex_rgba_raw = C:\\x.raw\r\nWidth_Pixel = 4\r\n", true, false, 0, true},
  };
  // ZvSetReporter returns the reporter it replaces; that reporter is restored after the loop so
  // later tests report as before.
  const zvac::ZvReporter previous = zvac::ZvSetReporter(CountReport);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_reports = 0;
    CGLPicture picture;
    // Corners (1, 2) and (3, 4), no parent; the section's lack of rect keys must keep them.
    ASSERT_TRUE(picture.Create(1, 2, 3, 4, nullptr, -1, false));
    auto section = Section(c.section);
    EXPECT_TRUE(picture.Configure(section.get(), c.withTextures ? &textures : nullptr));
    EXPECT_EQ(picture.HasTexture(), c.textured);
    EXPECT_EQ(picture.m_quad.m_texture, c.texture);
    EXPECT_EQ(picture.m_rect, CGLRect(1, 2, 3, 4));  // no rect keys: unchanged
    // Only names that leave the base folder produce a report, exactly one each.
    EXPECT_EQ(g_reports, c.refused ? 1 : 0);
  }
  zvac::ZvSetReporter(previous);

  CGLPicture picture;
  // x, y, w, h give corners (5, 6) and (15, 26); the TexCoords section with y = 1 and y1 = 0 sets
  // v0 to 1 and v1 to 0.
  auto section = Section(
      "Colour = 0xFF000080\r\nx = 5\r\ny = 6\r\nw = 10\r\nh = 20\r\n"
      "#begin_ TexCoords\r\nx = 0\r\ny = 1\r\nx1 = 1\r\ny1 = 0\r\n#end\r\n");
  ASSERT_TRUE(picture.Configure(section.get(), nullptr));
  // Colour reads as RRGGBBAA: 0xFF000080 is full red with alpha 128/255.
  EXPECT_EQ(picture.m_quad.m_colour, (Float4{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(picture.m_rect, CGLRect(5, 6, 15, 26));
  EXPECT_EQ(picture.m_quad.m_rect, picture.m_rect);
  EXPECT_EQ(picture.m_quad.m_v0, 1);
  EXPECT_EQ(picture.m_quad.m_v1, 0);

  // Copies take the quad's settings and whether it is textured.
  CGLPicture copy;
  picture.CopySettingsTo(&copy);
  EXPECT_FALSE(copy.HasTexture());
  EXPECT_EQ(copy.m_quad.m_colour, picture.m_quad.m_colour);
}

TEST(TextureListTest, SineTextureHasOneHumpInTheMiddle) {
  CByteBuffer pixels;
  // Three bytes a texel; the lambda indexes row, column and channel of the 32 × 32 image.
  ASSERT_TRUE(MakeSinePixels(pixels, 32, 32, 1, 1, 1, 1, 1));
  const auto texel = [&](int row, int column, int channel) {
    return pixels.Get()[(row * 32 + column) * 3 + channel];
  };
  for (int channel = 0; channel < 3; ++channel) {
    EXPECT_EQ(texel(16, 16, channel), 254);  // pi as 3.14159 keeps it below 255
    EXPECT_EQ(texel(8, 8, channel), 63);
  }
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(texel(0, i, 0), 0);
    EXPECT_EQ(texel(i, 0, 2), 0);
  }
  ASSERT_TRUE(MakeSinePixels(pixels, 4, 4, 1, 1, 0.5f, 2, 0));
  EXPECT_EQ(pixels.Get()[(2 * 4 + 2) * 3 + 1], 255);  // a factor above 1 stays a byte
  // A zero width is refused.
  EXPECT_FALSE(MakeSinePixels(pixels, 0, 4, 1, 1, 1, 1, 1));

  CGLQuadArray quads;
  // Allocating zero quads returns nullptr and leaves the count at 0.
  EXPECT_EQ(quads.Allocate(0), nullptr);
  EXPECT_EQ(quads.GetCount(), 0);
  ASSERT_NE(quads.Allocate(2), nullptr);
  EXPECT_EQ(quads.Get()[1].v[3].z, 0);
  // Laid out again at the same length: every vertex zero again.
  quads.Get()[1].v[3].z = 5;
  ASSERT_NE(quads.Allocate(2), nullptr);
  EXPECT_EQ(quads.Get()[1].v[3].z, 0);
  // Growing to three quads zeroes the new quad as well.
  ASSERT_NE(quads.Allocate(3), nullptr);
  EXPECT_EQ(quads.GetCount(), 3);
  EXPECT_EQ(quads.Get()[2].v[0].u, 0);
}

TEST(NameInsideBaseTest, NamesThatLeaveTheFolder) {
  struct Case {
    const char* name;
    bool inside;
  };
  // A ".." inside a name, as in "a..b.bmp", stays inside. The names that count as leaving are
  // whole ".." components with either slash, a leading slash or backslash, a drive letter, and the
  // empty name.
  const Case cases[] = {
      {"pic.bmp", true}, {"Pics\\pic.bmp", true}, {"a..b.bmp", true},   {"", false},
      {"..", false},     {"../x", false},         {"a/../../x", false}, {"a\\..", false},
      {"/x", false},     {"\\x", false},          {"C:x.bmp", false},   {"c:\\x.bmp", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNameInsideBase(c.name), c.inside) << c.name;
}

}  // namespace
}  // namespace plivor
