// One 640 × 480 picture per scene-object type on a frame buffer with a
// depth buffer, lit by the default light (saved when screenshots are asked
// for), each checked for what the type must show.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <functional>
#include <string>

#include "animator/AnimatorModule.h"
#include "animator/CameraLight.h"
#include "animator/TextureObj.h"
#include "animator/graphics/AnimTexture.h"
#include "animator/objects/AnimFleisch.h"
#include "animator/objects/AnimFluids.h"
#include "animator/objects/AnimLSystem.h"
#include "animator/objects/AnimSkybox.h"
#include "animator/objects/AnimSkywall.h"
#include "animator/objects/AnimSterne.h"
#include "gl/GlFrame.h"
#include "gl/GlWindow.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/Screen.h"
#include "zvac/ZvRand15.h"

namespace animator {
namespace {

using quillet::UNIPARAM;

// At 640 by 480 the aspect ratio is 4:3; Lit counts all 307200 pixels.
constexpr int kWidth = 640, kHeight = 480;

class ObjectPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
    // The third argument requests the depth buffer that these pictures clear and use.
    ASSERT_TRUE(m_gl.create(kWidth, kHeight, 24));
    ASSERT_TRUE(m_gl.makeCurrent());
    CGLExtensions::Module().Load();
  }
  void TearDown() override { m_gl.doneCurrent(); }

  // Black, a 60 degree view from `eye` at `at`, light 0 on; then `draw`.
  platform::gl::GlFrame Picture(const std::string& name, Vec3 eye, Vec3 at,
                                const std::function<void(RenderContext&)>& draw) {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, double(kWidth) / kHeight, 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, at.x, at.y, at.z, 0, 1, 0);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_TEXTURE_2D);
    m_camera.position = eye;
    // The camera basis is built as it is for gluLookAt. For eye (0, 60, 260) looking at (0, 60,
    // 0): direction (0, 0, -1), right (0, 0, -1) × (0, 1, 0) = (1, 0, 0), up (1, 0, 0) × (0, 0,
    // -1) = (0, 1, 0). A direction along the y axis would make right zero, and no view here uses
    // one.
    m_camera.direction = (at - eye).Normalized();
    m_camera.right = m_camera.direction.Cross({0, 1, 0}).Normalized();
    m_camera.up = m_camera.right.Cross(m_camera.direction);
    RenderContext c;
    c.aspect = double(kWidth) / kHeight;
    c.width = kWidth;
    c.height = kHeight;
    c.camera = &m_camera;
    c.light = &m_light;
    c.random = &m_random;
    // Every component of the ambient and diffuse colours is filled, alpha included; a test may
    // overwrite them inside `draw`.
    std::fill(std::begin(c.ambient), std::end(c.ambient), 0.2f);
    std::fill(std::begin(c.diffuse), std::end(c.diffuse), 0.8f);
    draw(c);
    // glFinish makes sure drawing has completed before the frame is read back.
    glFinish();
    platform::gl::GlFrame frame = m_gl.readFrame();
    const std::string shot = testsupport::ScreenshotPath(name);
    if (!shot.empty()) {
      EXPECT_TRUE(platform::gl::writePng(frame, shot));
    }
    return frame;
  }
  // Pixels that are not black, and of those the ones not grey.
  static std::pair<int, int> Lit(const platform::gl::GlFrame& frame) {
    int lit = 0, coloured = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t* p = frame.pixel(x, y);
        // Any non-zero channel counts as lit. A pixel is counted as coloured only when its
        // channels differ, so black never counts as coloured.
        if (p[0] || p[1] || p[2]) ++lit;
        if (p[0] != p[1] || p[1] != p[2]) ++coloured;
      }
    return {lit, coloured};
  }

  platform::gl::GlOffscreen m_gl;
  CAnimCamera m_camera;
  CAnimLight m_light;
  zvac::ZvRand15 m_random{5};
};

TEST_F(ObjectPictures, TunnelTubesUntexturedAreWhiteAndLit) {
  CAnimFleisch tunnel;
  const auto frame =
      Picture("animator-tunnel.png", {0, 60, 260}, {0, 60, 0}, [&](RenderContext& c) {
        // Activate needs the context's generator, here seeded with 5, to build the tubes before
        // the first Draw.
        tunnel.Activate(c);
        c.time = 1.5;
        tunnel.Draw(c);
      });
  const auto [lit, coloured] = Lit(frame);
  EXPECT_GT(lit, 5000);
  // With no texture set, the tubes lit by white light stay grey everywhere, which gives zero
  // coloured pixels.
  EXPECT_EQ(coloured, 0);
}

TEST_F(ObjectPictures, AnLSystemGrowsAStepPyramid) {
  CAnimLSystem shape;
  UNIPARAM text;
  text.text =
      "#(4,3,0,0,300,0,0,0,600,0,0,1,1,1,1,1) *(1,1,0,0,4,-60,-60,0,60,-60,0,60,60,0,-60,60,0)";
  shape.SetParam(quillet::GUID_AnimFunction, text);
  shape.SetParam(quillet::GUID_AnimDepth, UNIPARAM::FromInt(4));
  shape.Realize();
  // At depth 4, Realize must expand the rules into more than 1000 faces before any drawing.
  EXPECT_GT(shape.Shape().Faces().size(), 1000u);
  const auto frame = Picture("animator-lsystem.png", {120, 160, 160}, {0, 0, 20},
                             [&](RenderContext& c) { shape.Draw(c); });
  EXPECT_GT(Lit(frame).first, 20000);
}

TEST_F(ObjectPictures, StarsFountainGlows) {
  CAnimSterne stars;
  stars.SetParam(quillet::GUID_AnimFunction, UNIPARAM::FromInt(1));
  stars.SetParam(quillet::GUID_AnimSize, UNIPARAM::FromDouble(16.0));
  const auto frame = Picture("animator-stars.png", {0, 0, 150}, {0, 0, 0}, [&](RenderContext& c) {
    // Thirty frames of 1/30 s take the fountain through one second of time.
    c.frameDuration = 1.0 / 30.0;
    for (int i = 0; i < 30; ++i) {
      c.time = i / 30.0;
      // Each frame clears first, so the picture holds only the last frame's stars.
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      stars.Draw(c);
      stars.DrawSecond(c);
    }
  });
  EXPECT_GT(stars.Programme().Stars().size(), 10u);
  EXPECT_GT(Lit(frame).first, 500);
}

TEST_F(ObjectPictures, SkyboxSurroundsTheCamera) {
  CAnimSkybox box;
  box.SetParam(quillet::GUID_CameraFunction, UNIPARAM::FromInt(1));
  // With the eye at the centre of the box, every direction meets a face.
  const auto frame = Picture("animator-skybox.png", {0, 0, 0}, {0, 0, -1}, [&](RenderContext& c) {
    c.time = 2.0;
    // This replaces the ambient level of 0.2 that Picture set, and it is the tint the faces are
    // drawn in.
    std::fill(std::begin(c.ambient), std::end(c.ambient), 0.15f);
    box.Draw(c);
  });
  // Every pixel shows a face in the tint.
  EXPECT_EQ(Lit(frame).first, kWidth * kHeight);
}

TEST_F(ObjectPictures, FluidsLeaveSwirlingTrails) {
  CAnimatorDisplayModule module;
  CAnimFluids fluids;
  // The fluids need the module's texture list for their texture, and the list is updated before
  // the first frame.
  fluids.BindTextureList(&module.View().TextureList());
  fluids.SetParam(quillet::GUID_AnimFunction, UNIPARAM::FromInt(2));
  module.View().TextureList().Update();
  const auto frame = Picture("animator-fluids.png", {0, 0, 100}, {0, 0, 0}, [&](RenderContext& c) {
    for (int i = 0; i < 40; ++i) {
      // Forty frames at 0.1 s each put the square on 40 points of a circle of radius 0.5, in the
      // coordinates set by the identity matrices below.
      c.time = i / 10.0;
      fluids.Draw(c);
      // A small square moving along a circle, drawn over the trails.
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      // The square is drawn flat, without lighting or texture. Texturing is switched back on
      // before the fluids' second pass.
      glDisable(GL_LIGHTING);
      glDisable(GL_TEXTURE_2D);
      glColor3ub(255, 160, 40);
      const float x = 0.5f * static_cast<float>(std::cos(i * 0.3)),
                  y = 0.5f * static_cast<float>(std::sin(i * 0.3));
      glRectf(x - 0.05f, y - 0.05f, x + 0.05f, y + 0.05f);
      glEnable(GL_TEXTURE_2D);
      fluids.DrawSecond(c);
    }
  });
  // The trails cover far more than the last square.
  EXPECT_GT(Lit(frame).first, 3 * 32 * 24);
  // The textures are released while the context is still current.
  module.View().TextureList().ReleaseAll();
}

TEST_F(ObjectPictures, SkywallFillsTheViewAtFullBrightnessOrBlack) {
  CAnimatorDisplayModule module;
  // Blue to the left, red to the right (pictures hold blue, green, red).
  CAnimPicture picture(64, 32, 3);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      // Pixels are addressed through Stride, even though 64 × 3 = 192 bytes already fill whole
      // words.
      uint8_t* p = picture.Pixels() + y * picture.Stride() + 3 * x;
      p[0] = static_cast<uint8_t>(x < 32 ? 200 : 0);
      p[1] = 60;
      p[2] = static_cast<uint8_t>(x < 32 ? 0 : 200);
    }
  CAnimTextureObj texture(module.View().TextureList().NewNodeFromPicture(picture, 0, 0, 0, 0, 0));
  CAnimSkywall wall;
  wall.SetPropertyObj(quillet::GUID_TextureFront, &texture);
  wall.SetParam(quillet::GUID_AnimLayers, UNIPARAM::FromInt(3));
  wall.SetParam(quillet::GUID_AnimFunction, UNIPARAM::FromInt(2));
  module.View().TextureList().Update();
  const auto frame = Picture("animator-skywall.png", {0, 0, 0}, {0, 0, -1}, [&](RenderContext& c) {
    c.time = 3.0;
    wall.Draw(c);
  });
  // Three layers of a 3-byte picture add up; the left stays blue, the
  // right red.
  EXPECT_GT(frame.pixel(40, 240)[2], 190);
  EXPECT_EQ(frame.pixel(40, 240)[0], 0);
  EXPECT_GT(frame.pixel(600, 240)[0], 190);
  // An alpha of -2 must leave every pixel black, while the texture and layers stay the same.
  wall.SetParam(quillet::GUID_AnimAlpha, UNIPARAM::FromDouble(-2.0));
  const auto black = Picture("animator-skywall-black.png", {0, 0, 0}, {0, 0, -1},
                             [&](RenderContext& c) { wall.Draw(c); });
  EXPECT_EQ(Lit(black).first, 0);
  module.View().TextureList().ReleaseAll();
}

}  // namespace
}  // namespace animator
