// Light sprites on a frame buffer with a depth buffer: hidden behind opaque
// faces and outside the viewport, drawn in front; the scene object draws
// its sprite where its light is.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>

#include "animator/CameraLight.h"
#include "animator/LightSprite.h"
#include "animator/SceneObject.h"
#include "gl/GlWindow.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/Screen.h"

namespace animator {
namespace {

using quillet::UNIPARAM;

constexpr int kSize = 64;

class Sprites : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
    ASSERT_TRUE(m_gl.create(kSize, kSize, 24));
    ASSERT_TRUE(m_gl.makeCurrent());
  }
  void TearDown() override { m_gl.doneCurrent(); }
  // A 90 degree view down -z with an opaque grey square at z = -50.
  static void Scene() {
    glViewport(0, 0, kSize, kSize);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90.0, 1.0, 1.0, 500.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glColor3ub(100, 100, 100);
    glBegin(GL_QUADS);
    glVertex3f(-10, -10, -50);
    glVertex3f(10, -10, -50);
    glVertex3f(10, 10, -50);
    glVertex3f(-10, 10, -50);
    glEnd();
  }
  platform::gl::GlOffscreen m_gl;
};

TEST_F(Sprites, HiddenBehindFacesAndOutsideTheView) {
  Scene();
  CapturedProjection projection;
  projection.Capture();
  const struct {
    const char* what;
    Vec3 position;
    bool visible;
  } cases[] = {
      {"in front of the square", {0, 0, -20}, true},
      {"behind the square", {0, 0, -100}, false},
      {"beside the square, far", {40, 0, -100}, true},
      {"outside the viewport", {500, 0, -100}, false},
      {"behind the camera", {0, 0, 10}, false},
  };
  for (const auto& c : cases) {
    CLightSprite sprite;
    sprite.SetSize(64.0);
    sprite.position = c.position;
    EXPECT_EQ(sprite.Test(projection), c.visible) << c.what;
    EXPECT_EQ(sprite.visible, c.visible ? 1 : 0) << c.what;
    // At distance 20 with a 90 degree view over 64 pixels, a pixel is 40/64
    // units: half of 64 pixels is 20 units.
    if (c.position.z == -20) {
      EXPECT_NEAR(sprite.halfUnits, 20.0, 0.5);
    }
  }
}

class Backdrop : public CAnimSceneObject {
 public:
  void GetGUID(quillet::ZVGUID& id) override { id = quillet::GUID_SkyboxClip; }
  IArrangeObj* Clone() override { return nullptr; }
  void DrawScene(RenderContext&) override { ++scenes; }
  int scenes = 0;
};

TEST_F(Sprites, TheSceneObjectDrawsItsSpriteAtItsLight) {
  Backdrop object;
  object.SetParam(quillet::GUID_SpriteOn, UNIPARAM::FromInt(1));
  CAnimCamera camera;
  CAnimLight light;
  RenderContext c;
  c.aspect = 1.0;
  c.camera = &camera;
  c.light = &light;
  std::fill(std::begin(c.diffuse), std::end(c.diffuse), 1.0f);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  object.Draw(c);
  EXPECT_EQ(object.scenes, 1);
  // Light function 0 puts the light above and behind the camera at
  // (0, 0, 100): the sprite takes its place and colour.
  EXPECT_EQ(object.Sprite().position, (Vec3{0, 500, 500}));
  EXPECT_FLOAT_EQ(object.Sprite().displayColour[0], 1.0f);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  // Behind the camera it is not drawn; looked at, it is.
  object.DrawSecond(c);
  EXPECT_EQ(object.Sprite().visible, 0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(90.0, 1.0, 1.0, 2000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0, 0, 100, 0, 500, 500, 0, 1, 0);
  glDisable(GL_TEXTURE_2D);
  object.DrawSecond(c);
  EXPECT_EQ(object.Sprite().visible, 1);
  uint8_t pixel[4] = {};
  glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[0], 255);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  // Switched off: nothing.
  object.SetParam(quillet::GUID_SpriteOn, UNIPARAM::FromInt(0));
  glClear(GL_COLOR_BUFFER_BIT);
  object.DrawSecond(c);
  glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[0], 0);
}

}  // namespace
}  // namespace animator
