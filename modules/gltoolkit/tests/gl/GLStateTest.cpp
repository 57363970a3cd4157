/*
 * Checks the GLState helpers against a real offscreen GL context: projection to and from window
 * pixels, the visible world rect, enable and blend-function save and restore, viewport size and
 * aspect, and a blended quad read back from the frame buffer. TearDown turns the rotated-view flag
 * off, so one test's rotation never reaches the next.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "gl/GlWindow.h"
#include "gltoolkit/GLState.h"
#include "gltoolkit/Vector.h"
#include "gltoolkit/nodes/GLPicture.h"
#include "testsupport/Screen.h"

namespace plivor {
namespace {

// A 128 x 128 frame buffer whose world is its pixels (x right, y up); the
// sizes keep the projection exact in binary.
class GLStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_gl.create(128, 128));
    ASSERT_TRUE(m_gl.makeCurrent());
    Ortho(0, 128, 0, 128);
  }
  void TearDown() override {
    GLSetViewRotated(false);
    m_gl.doneCurrent();
  }
  static void Ortho(double l, double r, double b, double t) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(l, r, b, t, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  platform::gl::GlOffscreen m_gl;
};

// The world equals the pixels, so only rounding acts: 10.5 gives 11, -10.5 gives -11, -0.5 gives
// -1, 20.25 gives 20.
TEST_F(GLStateTest, ProjectionRoundsHalvesAwayFromZero) {
  struct Case {
    float x, y;
    Int2 pixel;
  };
  const Case cases[] = {
      {10.5f, 20.25f, {11, 20}}, {-10.5f, -0.5f, {-11, -1}}, {0.25f, 99.5f, {0, 100}}};
  for (const Case& c : cases) EXPECT_EQ(GLProjectToWindow(c.x, c.y, 0), c.pixel) << c.x;
  const Float2 world = GLUnprojectFromWindow(25, 75, 0);
  EXPECT_NEAR(world[0], 25, 1e-4);
  EXPECT_NEAR(world[1], 75, 1e-4);
}

TEST_F(GLStateTest, VisibleWorldRectSortsOnlyWhenRotated) {
  // y up: the top-left window corner is world (0, 128).
  EXPECT_EQ(GLGetVisibleWorldRect(0), CGLRect(0, 128, 128, 0));
  // Rotation switches the rect to sorted order, with y0 below y1.
  GLSetViewRotated(true);
  EXPECT_EQ(GLGetVisibleWorldRect(0), CGLRect(0, 0, 128, 128));
}

TEST_F(GLStateTest, SwitchesAreRememberedAndRestored) {
  GLboolean mask = GL_FALSE;
  // Switching the depth test also drives the depth write mask. The restore brings back the value
  // from before the last switch, which is on here.
  GLSetEnable(GL_DEPTH_TEST, true);
  GLSetEnable(GL_DEPTH_TEST, false);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(mask, GL_FALSE);
  GLRestoreEnable(GL_DEPTH_TEST);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(mask, GL_TRUE);

  glBlendFunc(GL_ONE, GL_ZERO);
  GLSetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  GLRestoreBlendFunc();
  GLint source = 0;
  glGetIntegerv(GL_BLEND_SRC, &source);
  EXPECT_EQ(source, GL_ONE);
  GLRestoreBlendFunc();  // a second restore swaps back
  glGetIntegerv(GL_BLEND_SRC, &source);
  EXPECT_EQ(source, GL_SRC_ALPHA);

  GLSetViewportSize(640, 480);
  EXPECT_FLOAT_EQ(GLGetWindowAspect(), 640.0f / 480.0f);
  GLSetViewportSize(100, 0);  // no height: the aspect stays
  EXPECT_FLOAT_EQ(GLGetWindowAspect(), 640.0f / 480.0f);
  EXPECT_EQ(GLGetWindowSize(), (Int2{100, 0}));
}

// The read-back red near 128 is half of 255 blended over black, and the tolerance of 2 covers
// rounding.
TEST_F(GLStateTest, HalfTransparentQuadOverBlack) {
  glClearColor(0, 0, 0, 1);
  GLClearBuffers(true, false);
  GLSetEnable(GL_BLEND, true);
  GLSetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  CGLQuad quad;
  quad.m_rect = CGLRect(32, 32, 96, 96);
  quad.m_colour = ColourFromRgba(0xFF000080);
  quad.Draw();
  GLRestoreBlendFunc();
  GLRestoreEnable(GL_BLEND);

  uint8_t centre[3] = {};
  GLReadPixels(64, 64, 1, 1, centre, 1);
  EXPECT_NEAR(centre[0], 128, 2);
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(centre[2], 0);
  // Prefilled with 9, so a zero read proves the corner at (5, 5), outside the 32..96 quad, was
  // written and is still black.
  uint8_t corner[3] = {9, 9, 9};
  GLReadPixels(5, 5, 1, 1, corner, 4);
  EXPECT_EQ(corner[0], 0);
  // An empty path means no screenshot is wanted.
  const std::string shot = testsupport::ScreenshotPath("gltoolkit-quad.png");
  if (!shot.empty()) {
    EXPECT_TRUE(platform::gl::writePng(m_gl.readFrame(), shot));
  }
}

}  // namespace
}  // namespace plivor
