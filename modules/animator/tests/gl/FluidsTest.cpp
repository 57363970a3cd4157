// The fluids object on a frame buffer: the first frame clears, the next
// shows the previous one faded through the grid, and the feedback texture
// follows the viewport's size.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>

#include "animator/AnimatorModule.h"
#include "animator/graphics/AnimTexture.h"
#include "animator/objects/AnimFluids.h"
#include "gl/GlWindow.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/Screen.h"

namespace animator {
namespace {

using quillet::UNIPARAM;

TEST(FluidsObject, FunctionAndTextureSides) {
  CAnimFluids fluids;
  const int32_t functions[][2] = {{-1, 0}, {0, 0}, {5, 5}, {11, 11}, {12, 11}};
  for (const auto& f : functions) {
    fluids.SetParam(quillet::GUID_AnimFunction, UNIPARAM::FromInt(f[0]));
    EXPECT_EQ(fluids.Function(), f[1]) << f[0];
  }
  const int32_t sides[][3] = {{800, 1024, 1024}, {600, 1024, 1024}, {512, 4096, 1024},
                              {3, 1024, 8},      {0, 1024, 1},      {5000, 2048, 2048}};
  for (const auto& s : sides) EXPECT_EQ(CAnimFluids::TextureSide(s[0], s[1]), s[2]) << s[0];
  // Programme 7 is half as bright and scattered, programme 9 a fixed map.
  zvac::ZvRand15 random(1);
  CFluidProgramme scattered(7, random);
  EXPECT_FLOAT_EQ(scattered.Brightness(100), 0.5f);
  CFluidProgramme map(9, random);
  EXPECT_DOUBLE_EQ(map.At(0)[0], 2.4 * 0.25 - 2.4 * 0.25 + 0.1 + 0.55);
}

class Fluids : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
  }
  void TearDown() override { CAnimTexture::PinSizeLimit(0); }
  // A frame: the fluids' first pass, then `draw`, then its second pass.
  template <class Draw>
  void Frame(CAnimFluids& fluids, RenderContext& c, Draw&& draw) {
    fluids.Draw(c);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    draw();
    fluids.DrawSecond(c);
  }
  static uint8_t Red(int x, int y) {
    uint8_t p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return p[0];
  }
};

TEST_F(Fluids, TheFirstFrameClearsThenTheLastFadesThroughTheGrid) {
  platform::gl::GlOffscreen gl;
  ASSERT_TRUE(gl.create(64, 48, 24));
  ASSERT_TRUE(gl.makeCurrent());
  {
    CAnimatorDisplayModule module;
    std::unique_ptr<quillet::IArrangeObj> made(module.CreateArrangeObj(quillet::GUID_FluidsClip));
    auto& fluids = dynamic_cast<CAnimFluids&>(*made);
    module.View().TextureList().Update();
    RenderContext c;
    c.width = 64;
    c.height = 48;
    c.aspect = 64.0 / 48.0;
    std::fill(std::begin(c.ambient), std::end(c.ambient), 0.2f);
    glViewport(0, 0, 64, 48);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    // Frame 1: cleared, then a grey square drawn and captured.
    Frame(fluids, c, [] {
      EXPECT_EQ(Red(2, 2), 0);
      // The scene object left lighting on ("Licht an").
      glDisable(GL_LIGHTING);
      glDisable(GL_TEXTURE_2D);
      glColor3ub(200, 200, 200);
      glRectf(-0.5f, -0.5f, 0.5f, 0.5f);
    });
    // The smallest powers of two above the viewport's sides.
    EXPECT_EQ(fluids.TextureWidth(), 128);
    EXPECT_EQ(fluids.TextureHeight(), 64);
    // Frame 2: the square again at 95 % (programme 0, ambient 0.2).
    Frame(fluids, c, [] {});
    EXPECT_NEAR(Red(32, 24), 190, 2);
    EXPECT_EQ(Red(2, 2), 0);
    // Frame 3: fading on.
    Frame(fluids, c, [] {});
    EXPECT_NEAR(Red(32, 24), 180, 2);
    module.View().TextureList().ReleaseAll();
  }
  gl.doneCurrent();
}

TEST_F(Fluids, ALargeViewportGetsATextureOfTheLimit) {
  platform::gl::GlOffscreen gl;
  ASSERT_TRUE(gl.create(800, 600));
  ASSERT_TRUE(gl.makeCurrent());
  CAnimTexture::PinSizeLimit(1024);
  {
    CAnimatorDisplayModule module;
    CAnimFluids fluids;
    fluids.BindTextureList(&module.View().TextureList());
    module.View().TextureList().Update();
    RenderContext c;
    c.width = 800;
    c.height = 600;
    glViewport(0, 0, 800, 600);
    fluids.DrawSecond(c);
    EXPECT_EQ(fluids.TextureWidth(), 1024);
    EXPECT_EQ(fluids.TextureHeight(), 1024);
    EXPECT_DOUBLE_EQ(fluids.ScaleX(), 0.78125);
    EXPECT_DOUBLE_EQ(fluids.ScaleY(), 0.5859375);
    // A new viewport size makes a new texture at the next capture.
    c.width = 400;
    c.height = 300;
    fluids.DrawSecond(c);
    EXPECT_EQ(fluids.TextureWidth(), 512);
    module.View().TextureList().ReleaseAll();
  }
  gl.doneCurrent();
}

}  // namespace
}  // namespace animator
