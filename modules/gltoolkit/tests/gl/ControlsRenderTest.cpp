/*
 * Renders pictures, text, screen grabs and texture lists into a 128 × 64 offscreen GL frame buffer
 * and reads the result back. The fixture maps world coordinates to pixels with y growing downwards
 * and clears to black. It also points the base path at a temporary folder, so the bitmaps, fonts
 * and grabs the tests write and load by relative name live there. Each test builds its objects,
 * renders or uploads, then checks pixels, file bytes or texture contents. Screenshots are written
 * only when ScreenshotPath gives a path.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BitmapSupport.h"
#include "ConfigSupport.h"
#include "FontSupport.h"
#include "fntgen/FontCompiler.h"
#include "gl/GlWindow.h"
#include "gltoolkit/GLState.h"
#include "gltoolkit/ScreenGrab.h"
#include "gltoolkit/nodes/GLPicture.h"
#include "gltoolkit/nodes/GLText.h"
#include "gltoolkit/resources/BitmapFont.h"
#include "gltoolkit/resources/FileStream.h"
#include "gltoolkit/resources/GLTextureList.h"
#include "gltoolkit/resources/TextureManager.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"

namespace plivor {
namespace {

using test::Section;

// A 128 x 64 frame buffer whose world is its pixels with y growing
// downwards, as the arranger's world does; the base path is a temporary
// folder.
class ControlsRenderTest : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 128, kHeight = 64;

  void SetUp() override {
    ASSERT_TRUE(m_gl.create(kWidth, kHeight));
    ASSERT_TRUE(m_gl.makeCurrent());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are swapped in glOrtho, so world y 0 is the top row.
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    GLClearBuffers(true, false);
    // From here on, relative file names resolve inside the temporary folder.
    SetBasePath(m_dir.Folder());
  }
  void TearDown() override {
    SetBasePath("");
    // The texture manager is destroyed before the context is released, while GL calls still have a
    // current context.
    m_textures.reset();
    m_gl.doneCurrent();
  }
  // The pixel at world (x, y).
  std::vector<int> Pixel(int32_t x, int32_t y) {
    uint8_t rgb[3] = {};
    // glReadPixels counts rows from the bottom, so world row y is row kHeight − 1 − y.
    GLReadPixels(x, kHeight - 1 - y, 1, 1, rgb, 1);
    return {rgb[0], rgb[1], rgb[2]};
  }
  void Shot(const std::string& name) {
    const std::string path = testsupport::ScreenshotPath(name);
    // An empty path means no screenshot is wanted.
    if (!path.empty()) {
      EXPECT_TRUE(platform::gl::writePng(m_gl.readFrame(), path));
    }
  }

  testsupport::TempDir m_dir{"glcontrols"};
  platform::gl::GlOffscreen m_gl;
  std::unique_ptr<CTextureManager> m_textures = std::make_unique<CTextureManager>();
};

TEST_F(ControlsRenderTest, PicturesDrawTheirColourAndTextureRows) {
  CGLPicture plain;
  ASSERT_TRUE(plain.Create(0, 0, 32, 32, nullptr, -1, false));
  auto colour = Section("Colour = 0xFF000080\r\n");
  ASSERT_TRUE(plain.Configure(colour.get(), m_textures.get()));
  plain.Render();
  // Red at alpha 128 over the black clear leaves about 128 red.
  const std::vector<int> half = Pixel(16, 16);
  EXPECT_NEAR(half[0], 128, 2);
  EXPECT_EQ(half[1], 0);
  EXPECT_EQ(half[2], 0);

  // 4 x 4, the top two rows red and the bottom two blue; the file holds the
  // bottom row first, blue, green, red.
  std::vector<uint8_t> bgr;
  for (int row = 0; row < 4; ++row)
    for (int x = 0; x < 4; ++x) {
      // The file holds rows bottom first, so rows 2 and 3 are the top ones: red, stored as 0, 0,
      // 255 in blue, green, red order.
      const bool top = row >= 2;
      bgr.insert(bgr.end(), {uint8_t(top ? 0 : 255), 0, uint8_t(top ? 255 : 0)});
    }
  testsupport::WriteFile(m_dir / "two.bmp", test::MakeBitmap({.width = 4, .height = 4}, bgr));
  CGLPicture textured;
  // The picture covers x 64..128; TexCoords from y = 1 to y1 = 0 flip v so the bitmap's top rows
  // show at the top of the y-down world.
  auto section = Section(
      "Colour = 0xFFFFFFFF\r\nTex_rgb = two.bmp\r\nx = 64\r\ny = 0\r\nw = 64\r\nh = 64\r\n"
      "#begin_ TexCoords\r\nx = 0\r\ny = 1\r\nx1 = 1\r\ny1 = 0\r\n#end\r\n");
  ASSERT_TRUE(textured.Configure(section.get(), m_textures.get()));
  // A positive texture name means the bitmap was loaded.
  ASSERT_GT(textured.m_quad.m_texture, 0);
  textured.Render();
  EXPECT_EQ(Pixel(96, 16), (std::vector<int>{255, 0, 0}));  // top rows on top
  EXPECT_EQ(Pixel(96, 48), (std::vector<int>{0, 0, 255}));
  Shot("gltoolkit-pictures.png");
}

TEST_F(ControlsRenderTest, GlyphsLightExactlyTheirColumns) {
  // 16 rows, "!" 8 columns fully covered; a face of 16 units: one texel a
  // pixel.
  testsupport::WriteFile(m_dir / "bang.fnt", test::FontBytes(16, {8}));
  CBitmapFont font;
  font.SetTextureManager(m_textures.get());
  ASSERT_TRUE(font.Load("bang.fnt", 4));
  // The font texture is as wide as GL allows.
  EXPECT_EQ(font.GetTextureWidth(), GLGetMaxTextureSize());
  CGLFontFace face;
  // An up vector of 16 for 16 glyph rows: one texel a pixel.
  ASSERT_TRUE(face.Build(font, CVector3(1, 0, 0), CVector3(0, 16, 0)));
  CGLText text;
  text.SetText("!!", &face);
  text.SetColour(1, 1, 1, 1);
  text.SetFrameStyle(false, false);
  ASSERT_TRUE(text.Create(10, 20, 10, 20, nullptr, -1, false));
  glEnable(GL_BLEND);
  text.Render();
  // On row 28, in the middle of the line's rows 20..35, exactly columns 10..25 are lit and both
  // sides stay dark.
  for (int32_t x = 8; x <= 27; ++x) {
    const bool lit = x >= 10 && x < 26;  // two glyphs of 8 from x 10
    if (lit)
      EXPECT_GT(Pixel(x, 28)[0], 200) << x;
    else
      EXPECT_EQ(Pixel(x, 28)[0], 0) << x;
  }
  EXPECT_EQ(Pixel(15, 19)[0], 0);  // above the line
  EXPECT_GT(Pixel(15, 35)[0], 200);
  EXPECT_EQ(Pixel(15, 36)[0], 0);  // below its 16 rows
}

TEST_F(ControlsRenderTest, NeighbouringGlyphsDoNotBleedIntoEachOther) {
  // "!" is empty and its neighbour in the texture, '"', fully covered; both
  // of odd width. Drawn smaller than stored (the texture is filtered across
  // texels and mipmap levels), "!" must still light nothing.
  std::string file = test::FontBytes(16, {7});
  // Everything after the first four bytes becomes 7 × 16 zero coverage bytes, so "!" has no ink.
  file.replace(4, std::string::npos, std::string(7 * 16, '\0'));
  // A second, fully covered record without its first two bytes is appended; it becomes '"', the
  // next glyph in the texture.
  file += test::FontBytes(16, {7}).substr(2);
  testsupport::WriteFile(m_dir / "pair.fnt", file);
  CBitmapFont font;
  font.SetTextureManager(m_textures.get());
  ASSERT_TRUE(font.Load("pair.fnt", 4));
  // Heights below 16 draw the glyphs minified, where filtering would pick up a neighbour's texels
  // if the cells touched.
  for (const float height : {16.0f, 13.0f, 10.0f, 6.0f}) {
    SCOPED_TRACE(height);
    GLClearBuffers(true, false);
    CGLFontFace face;
    ASSERT_TRUE(face.Build(font, CVector3(1, 0, 0), CVector3(0, height, 0)));
    // Four empty "!" from x 10, and one covered '"' far off at x 80.
    CGLText empty, full;
    empty.SetText("!!!!", &face);
    full.SetText("\"", &face);
    for (CGLText* text : {&empty, &full}) {
      text->SetColour(1, 1, 1, 1);
      text->SetFrameStyle(false, false);
    }
    ASSERT_TRUE(empty.Create(10, 20, 10, 20, nullptr, -1, false));
    ASSERT_TRUE(full.Create(80, 20, 80, 20, nullptr, -1, false));
    glEnable(GL_BLEND);
    empty.Render();
    full.Render();
    EXPECT_GT(Pixel(82, 22)[0], 200);  // the covered glyph shows
    int lit = 0;
    // Any pixel above 8 in the region around the empty glyphs counts as bleed.
    for (int32_t y = 18; y < 40; ++y)
      for (int32_t x = 8; x < 50; ++x) lit += Pixel(x, y)[0] > 8 ? 1 : 0;
    EXPECT_EQ(lit, 0);
  }
}

TEST_F(ControlsRenderTest, CompiledFontReadsBackAndWrites) {
  const korvan::fntgen::FontFile compiled =
      korvan::fntgen::CompileFont(KORVAN_TEST_FONT, 15);  // the bundled DejaVu Sans
  ASSERT_TRUE(compiled.ok) << compiled.error;
  testsupport::WriteFile(m_dir / "dejavu15.fnt", compiled.bytes);
  CBitmapFont font;
  font.SetTextureManager(m_textures.get());
  ASSERT_TRUE(font.Load("dejavu15.fnt", 4));
  // 224 glyphs cover codes 32..255; glyph n is code n + 32.
  EXPECT_EQ(font.GetGlyphCount(), 224);
  EXPECT_EQ(font.GetHeight(), 15);
  EXPECT_EQ(font.GetGlyphInfo(0x81 - 32).width, 1);  // empty in Windows-1252
  EXPECT_GT(font.GetGlyphInfo('W' - 32).width, font.GetGlyphInfo('i' - 32).width);

  // Padded: the same glyphs, each with a blank column after it and a blank
  // row below.
  const korvan::fntgen::FontFile padded = korvan::fntgen::CompileFont(KORVAN_TEST_FONT, 15, true);
  ASSERT_TRUE(padded.ok) << padded.error;
  const auto* bytes = reinterpret_cast<const uint8_t*>(padded.bytes.data());
  CBitmapFont wide;
  // Parsed straight from the compiled bytes into a 1024-wide texture.
  ASSERT_TRUE(wide.Parse(bytes, static_cast<int32_t>(padded.bytes.size()), 1024));
  ASSERT_EQ(wide.GetGlyphCount(), 224);
  EXPECT_EQ(wide.GetHeight(), 16);
  int padInk = 0;
  for (int32_t n = 1; n < wide.GetGlyphCount(); ++n) {
    const CBitmapFont::Glyph& g = wide.GetGlyphInfo(n);
    EXPECT_EQ(g.width, font.GetGlyphInfo(n).width + 1) << n;
    // Coverage lies row-major at g.offset, g.width bytes a row: this sums the last column of all
    // 16 rows, then the whole last row.
    for (int32_t y = 0; y < 16; ++y) padInk += bytes[g.offset + y * g.width + g.width - 1];
    for (int32_t x = 0; x < g.width; ++x) padInk += bytes[g.offset + 15 * g.width + x];
  }
  EXPECT_EQ(padInk, 0);

  CGLFontFace face;
  ASSERT_TRUE(face.Build(font, CVector3(1, 0, 0), CVector3(0, 15, 0)));
  glClearColor(0.1f, 0.1f, 0.3f, 1);
  GLClearBuffers(true, false);
  CGLText text;
  // The UTF-8 "äöü" go through Windows-1252 to their glyphs.
  text.SetText("Bar 12 \xC3\xA4\xC3\xB6\xC3\xBC", &face);
  text.SetColour(1, 1, 0.6f, 1);
  text.SetFrameStyle(false, true);
  ASSERT_TRUE(text.Create(6, 8, 6, 8, nullptr, -1, false));
  GLSetEnable(GL_BLEND, true);
  text.Render();
  GLRestoreEnable(GL_BLEND);
  Shot("gltoolkit-text.png");
  // Ink somewhere in each glyph run, none left of the text.
  int lit = 0;
  // Columns from the text's left edge to its end, over rows 8..22 of the 15-pixel line.
  for (int32_t x = 6; x < static_cast<int32_t>(text.m_line.m_end.x); ++x)
    for (int32_t y = 8; y < 23; ++y) lit += Pixel(x, y)[0] > 128;
  EXPECT_GT(lit, 40);
  // Left of the text stays near the dark blue clear.
  EXPECT_LT(Pixel(3, 15)[0], 40);
}

TEST_F(ControlsRenderTest, GrabsWriteTheirRowsAtTheAlignment) {
  glClearColor(1, 0.5f, 0, 1);
  GLClearBuffers(true, false);
  struct Case {
    int32_t alignment;
    bool header, swap;
    size_t bytes;
  };
  // A grab 5 wide and 2 high of 3-byte pixels: rows of 15 bytes give 30 at alignment 1 and 16 × 2
  // = 32 at alignment 4, plus 54 header bytes make 86.
  const Case cases[] = {
      {1, false, false, 30}, {4, false, false, 32}, {4, true, false, 86}, {4, false, true, 32}};
  int files = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.alignment << " " << c.header << " " << c.swap);
    CScreenGrab grab;
    grab.SetRowAlignment(c.alignment);
    grab.m_swap = c.swap;
    ASSERT_TRUE(grab.SetRect(2, 3, 5, 2));
    const std::string name = "grab" + std::to_string(files++) + ".bmp";
    ASSERT_TRUE(grab.SaveToFile(name, c.header));
    const std::string file = testsupport::ReadFile(m_dir / name);
    ASSERT_EQ(file.size(), c.bytes);
    // Blue, green, red as a bitmap holds it; red first with the swap.
    const size_t first = c.header ? 54 : 0;
    EXPECT_EQ(static_cast<uint8_t>(file[first + (c.swap ? 2 : 0)]), 0);
    EXPECT_EQ(static_cast<uint8_t>(file[first + (c.swap ? 0 : 2)]), 255);
    // Green from the clear's 0.5 comes out as 127 or 128.
    EXPECT_NEAR(static_cast<uint8_t>(file[first + 1]), 128, 1);
  }
  CBitmapImage image;
  CFileStream stream;
  // Opened by relative name, so it resolves in the base folder; the third case wrote headers.
  ASSERT_TRUE(stream.Open("grab2.bmp", CFileStream::kRead, true));  // the one with headers
  ASSERT_TRUE(image.Read(stream, nullptr));
  EXPECT_EQ(image.GetWidth(), 5);
  // Read back, the pixel holds red first.
  EXPECT_EQ(image.PixelAt(4, 1)[0], 255);
}

TEST_F(ControlsRenderTest, TextureListsUploadPackedAndPaddedRows) {
  const auto texels = [](GLenum target, int32_t texture, int32_t count) {
    std::vector<uint8_t> rgb(static_cast<size_t>(count) * 3);
    glBindTexture(target, static_cast<GLuint>(texture));
    // Pack alignment 1, so the readback has no row padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(target, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
  };
  CGLTextureList list;
  const int32_t square = list.MakeSineTexture(32, 32, 1, 1, 1, 1, 1);
  ASSERT_GT(square, 0);
  // The centre texel matches the 254 that the CPU-side sine test expects.
  EXPECT_EQ(texels(GL_TEXTURE_2D, square, 32 * 32)[(16 * 32 + 16) * 3], 254);
  // 2 x 2 RGB: packed rows of 6 bytes, not padded to 8.
  CByteBuffer packed;
  ASSERT_NE(packed.Allocate(12), nullptr);
  for (int i = 0; i < 12; ++i) packed.Get()[i] = static_cast<uint8_t>(10 * (i + 1));
  // Rows of 6 bytes only come back right if the upload does not assume rows padded to 4.
  const int32_t small = list.AddTexture(std::move(packed), 2, 2, 3, GL_RGB, false);
  EXPECT_EQ(texels(GL_TEXTURE_2D, small, 4),
            (std::vector<uint8_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
  CByteBuffer row;
  ASSERT_NE(row.Allocate(4 * 3), nullptr);
  for (int i = 0; i < 12; ++i) row.Get()[i] = static_cast<uint8_t>(i * 20);
  // The last argument true makes a 1D texture, read back through GL_TEXTURE_1D.
  const int32_t line = list.AddTexture(std::move(row), 4, 1, 3, GL_RGB, true);
  // Byte 9 is texel 3's red: 9 × 20 = 180.
  EXPECT_EQ(texels(GL_TEXTURE_1D, line, 4)[9], 180);
  EXPECT_EQ(list.GetTextures().size(), 3u);
  list.Clear();
  // Clear deleted the GL textures.
  EXPECT_FALSE(glIsTexture(static_cast<GLuint>(square)));

  // Through a texture manager: registered under the list's name, shared.
  CGLTextureList managed;
  managed.SetTextureManager(m_textures.get());
  managed.SetName("sine");
  const int32_t first = managed.MakeSineTexture(30, 4, 1, 1, 1, 1, 1);
  ASSERT_GT(first, 0);
  // Under the same name the second request, even of another size, returns the first texture and
  // adds a reference.
  EXPECT_EQ(managed.MakeSineTexture(32, 32, 1, 1, 1, 1, 1), first);
  EXPECT_EQ(m_textures->GetRefCount(first), 2);
  CByteBuffer tooSmall;
  ASSERT_NE(tooSmall.Allocate(5), nullptr);
  // 5 bytes where 2 × 2 × 3 = 12 are needed: refused with -1.
  EXPECT_EQ(managed.AddTexture(std::move(tooSmall), 2, 2, 3, GL_RGB, false), -1);
}

}  // namespace
}  // namespace plivor
