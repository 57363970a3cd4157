// The clip names' font of the generated data (tier i) drawn as the clips
// draw their names, at the arranger's pixels per world unit, on the software
// renderer: each letter shows its stored rows one to a pixel, and an "o"
// reads closed and unlike an "a". The picture of "holow 01" is saved.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "arranger/ArrangerResources.h"
#include "arranger/items/ClipItems.h"
#include "gl/GlWindow.h"
#include "gltoolkit/GLState.h"
#include "gltoolkit/nodes/GLText.h"
#include "gltoolkit/resources/BitmapFont.h"
#include "gltoolkit/resources/FileStream.h"
#include "gltoolkit/resources/TextureManager.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"

namespace plivor {
namespace {

// A letter as drawn: its coverage (0 to 255) by pixel, and the box of the
// pixels with ink.
struct Picture {
  static constexpr int kInk = 32;
  int32_t width = 0, height = 0;
  std::vector<int> ink;
  int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive

  int At(int32_t x, int32_t y) const { return ink[static_cast<size_t>(y * width + x)]; }
  // The ink of the columns [xa, xb) and rows [ya, yb).
  int Sum(int32_t xa, int32_t xb, int32_t ya, int32_t yb) const {
    int sum = 0;
    for (int32_t y = ya; y < yb; ++y)
      for (int32_t x = xa; x < xb; ++x) sum += At(x, y);
    return sum;
  }
  std::string Text() const {
    std::string text;
    for (int32_t y = y0; y <= y1; ++y) {
      for (int32_t x = x0; x <= x1; ++x) text += " .:-=+*#%@"[At(x, y) * 10 / 256];
      text += "|\n";
    }
    return text;
  }
};

class ClipFontTest : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 96, kHeight = 32;

  void SetUp() override {
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
    ASSERT_TRUE(m_gl.create(kWidth, kHeight));
    ASSERT_TRUE(m_gl.makeCurrent());
    SetBasePath(std::string(KORVAN_MODULES_DIR) + "/");
    ASSERT_TRUE(m_constants.Load("ArrangerConstants\\ArrangerConstants_i.txt", true));
    ASSERT_GT(m_constants.m_scale, 0);
    // The arranger's world: y grows downwards, m_scale world units a pixel.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth * m_constants.m_scale, kHeight * m_constants.m_scale, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    ASSERT_TRUE(CBitmapFont::Configure(
        &m_face, &m_font, m_constants.GetSection("Mix_Track_Clip_TextFont"), &m_textures));
  }
  // A file name of the constants (backslashes between folders) in the
  // module folder.
  static std::string Resolved(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return std::string(KORVAN_MODULES_DIR) + "/" + name;
  }
  void TearDown() override {
    SetBasePath("");
    m_gl.doneCurrent();
  }

  // The text drawn white on black as a clip draws its name, the clip's body
  // from the pixel (8, 8).
  Picture Draw(const std::string& text) {
    glClearColor(0, 0, 0, 1);
    GLClearBuffers(true, false);
    const float scale = m_constants.m_scale;
    CGLTextLine line;
    line.SetText(text, &m_face);
    line.Translate(8 * scale + m_constants.m_clipTextDistanceLeft,
                   8 * scale + m_constants.m_clipTextDistanceTop, 0);
    line.m_colour = {1, 1, 1, 1};
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    clipdraw::BindTexture(m_face.GetTexture(), GL_CLAMP_TO_EDGE);
    clipdraw::Text(line);
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth * kHeight * 3));
    GLReadPixels(0, 0, kWidth, kHeight, rgb.data(), 1);
    Picture p;
    p.width = kWidth;
    p.height = kHeight;
    p.x0 = kWidth;
    p.y0 = kHeight;
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x) {
        const int ink = rgb[static_cast<size_t>(((kHeight - 1 - y) * kWidth + x) * 3)];
        p.ink.push_back(ink);
        if (ink < Picture::kInk) continue;
        p.x0 = std::min(p.x0, x);
        p.x1 = std::max(p.x1, x);
        p.y0 = std::min(p.y0, y);
        p.y1 = std::max(p.y1, y);
      }
    return p;
  }

  platform::gl::GlOffscreen m_gl;
  CArrangerResources m_constants;
  CTextureManager m_textures;
  CBitmapFont m_font;
  CGLFontFace m_face;
};

TEST_F(ClipFontTest, LettersShowTheirStoredRowsAndAnOReadsUnlikeAnA) {
  const std::string fontFile =
      m_constants.GetSection("Mix_Track_Clip_TextFont")->GetString("FontFile");
  const std::string bytes = testsupport::ReadFile(Resolved(fontFile));
  ASSERT_FALSE(bytes.empty()) << fontFile;
  const int32_t rows = m_font.GetHeight();
  const float top = m_constants.m_clipTextDistanceTop / m_constants.m_scale;
  for (const char letter : std::string("holwa")) {
    const Picture p = Draw(std::string(1, letter));
    SCOPED_TRACE(std::string(1, letter) + "\n" + p.Text());
    ASSERT_GT(p.x1, p.x0);
    // Row by row the ink of the stored glyph, in the same proportion.
    const CBitmapFont::Glyph& g = m_font.GetGlyphInfo(letter - 32);
    std::vector<int> stored(static_cast<size_t>(rows));
    for (int32_t y = 0; y < rows; ++y)
      for (int32_t x = 0; x < g.width; ++x)
        stored[static_cast<size_t>(y)] +=
            static_cast<uint8_t>(bytes[static_cast<size_t>(g.offset + y * g.width + x)]);
    int storedAll = 0, storedMost = 0;
    for (const int r : stored) {
      storedAll += r;
      storedMost = std::max(storedMost, r);
    }
    const double share = static_cast<double>(p.Sum(0, p.width, 0, p.height)) / storedAll;
    const int32_t first = 8 + static_cast<int32_t>(std::lround(top));
    for (int32_t y = 0; y < rows; ++y)
      EXPECT_NEAR(p.Sum(0, p.width, first + y, first + y + 1), share * stored[y],
                  share * storedMost * 0.15)
          << "row " << y;
  }
  // The "o" is closed at the left where the "a" is open, and has ink on the
  // right at the top as the "a" has.
  const Picture o = Draw("o"), a = Draw("a");
  SCOPED_TRACE("o\n" + o.Text() + "a\n" + a.Text());
  const int32_t half = (o.y1 - o.y0 + 1) / 2, third = (o.x1 - o.x0 + 1) / 3;
  const auto upperLeft = [&](const Picture& p) {
    return p.Sum(p.x0, p.x0 + third, p.y0 + 1, p.y0 + half);
  };
  const auto upperRight = [&](const Picture& p) {
    return p.Sum(p.x1 + 1 - third, p.x1 + 1, p.y0, p.y0 + half);
  };
  EXPECT_GT(upperLeft(o), 2 * upperLeft(a));
  EXPECT_GT(upperRight(o), upperLeft(o) * 3 / 4);
  EXPECT_GT(upperRight(o), upperRight(a) / 2);

  Draw("holow 01");
  const std::string shot = testsupport::ScreenshotPath("arranger-clip-font.png");
  if (!shot.empty()) {
    EXPECT_TRUE(platform::gl::writePng(m_gl.readFrame(), shot));
  }
}

}  // namespace
}  // namespace plivor
