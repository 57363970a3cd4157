// The sky box under the orbiting camera: which face is ahead, the tint of a
// face without a picture, and the options a picture gets once.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <vector>

#include "animator/AnimatorModule.h"
#include "animator/CameraLight.h"
#include "animator/TextureObj.h"
#include "animator/objects/AnimSkybox.h"
#include "gl/GlFrame.h"
#include "gl/GlWindow.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/Screen.h"

namespace animator {
namespace {

using quillet::UNIPARAM;

// Side of the square offscreen frame; CentreAt reads the pixel at (32, 32), the middle of it.
constexpr int kSize = 64;

class Skybox : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test is skipped without an X screen; the extensions are loaded only after the context
    // is current.
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
    ASSERT_TRUE(m_gl.create(kSize, kSize, 24));
    ASSERT_TRUE(m_gl.makeCurrent());
    CGLExtensions::Module().Load();
  }
  void TearDown() override {
    // Pictures are dropped first, then the list is updated while the GL context is still current,
    // before doneCurrent releases it.
    m_pictures.clear();
    m_module.View().TextureList().Update();
    m_gl.doneCurrent();
  }
  // A texture object of one colour (pictures hold blue, green, red).
  CAnimTextureObj* Colour(uint8_t r, uint8_t g, uint8_t b) {
    // Four by four pixels at three bytes each: 16 pixels, pixel i at bytes 3*i to 3*i+2 in blue,
    // green, red order.
    CAnimPicture picture(4, 4, 3);
    for (int i = 0; i < 16; ++i) {
      picture.Pixels()[3 * i] = b;
      picture.Pixels()[3 * i + 1] = g;
      picture.Pixels()[3 * i + 2] = r;
    }
    // The returned pointer stays valid until TearDown, because m_pictures owns the object.
    m_pictures.push_back(std::make_unique<CAnimTextureObj>(
        m_module.View().TextureList().NewNodeFromPicture(picture, 0, 0, 0, 0, 0)));
    return m_pictures.back().get();
  }
  // One frame of the sky box at time t; the colour at the centre.
  uint32_t CentreAt(CAnimSkybox& box, double t, float ambient = 0.2f) {
    // Updating the list first uploads pictures set since the last frame, so Draw sees their
    // textures.
    m_module.View().TextureList().Update();
    glViewport(0, 0, kSize, kSize);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    CAnimCamera camera;
    CAnimLight light;
    RenderContext c;
    c.aspect = 1.0;
    c.time = t;
    c.camera = &camera;
    c.light = &light;
    // Every ambient component gets the same value; the tint test depends on this level.
    std::fill(std::begin(c.ambient), std::end(c.ambient), ambient);
    box.Draw(c);
    const platform::gl::GlFrame frame = m_gl.readFrame();
    const uint8_t* p = frame.pixel(kSize / 2, kSize / 2);
    // The first byte goes highest, so red 255 reads as 0xFF0000, the form the expectations use.
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }

  platform::gl::GlOffscreen m_gl;
  CAnimatorDisplayModule m_module;
  std::vector<std::unique_ptr<CAnimTextureObj>> m_pictures;
};

TEST_F(Skybox, TheOrbitingCameraSeesTheFrontThenTheLeft) {
  std::unique_ptr<quillet::IArrangeObj> made(m_module.CreateArrangeObj(quillet::GUID_SkyboxClip));
  auto& box = dynamic_cast<CAnimSkybox&>(*made);
  // With camera function 1 the view turns a quarter every 4 time units: front at 0, left at 4,
  // back at 8, right at 12.
  box.SetParam(quillet::GUID_CameraFunction, UNIPARAM::FromInt(1));
  // Slot i gets colours[i], so FaceNode(5) is the bottom face.
  const quillet::ZVGUID* slots[6] = {&quillet::GUID_TextureFront, &quillet::GUID_TextureLeft,
                                     &quillet::GUID_TextureBack,  &quillet::GUID_TextureRight,
                                     &quillet::GUID_TextureTop,   &quillet::GUID_TextureBottom};
  const uint8_t colours[6][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                 {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
  for (int i = 0; i < 6; ++i)
    box.SetPropertyObj(*slots[i], Colour(colours[i][0], colours[i][1], colours[i][2]));
  EXPECT_EQ(CentreAt(box, 0.0), 0xFF0000u);   // front
  EXPECT_EQ(CentreAt(box, 4.0), 0x00FF00u);   // left
  EXPECT_EQ(CentreAt(box, 8.0), 0x0000FFu);   // back
  EXPECT_EQ(CentreAt(box, 12.0), 0xFFFF00u);  // right
}

TEST_F(Skybox, AFaceWithoutAPictureShowsTheTint) {
  CAnimSkybox box;
  // A new box shares the list's empty node for faces without a picture.
  EXPECT_EQ(box.FaceNode(0), &CAnimTextureList::EmptyNode());
  // Ambient 0.2 gives the full tint, 0.1 half of it.
  EXPECT_EQ(CentreAt(box, 0.0), 0xFFFFFFu);
  // At ambient 0.1 red is about 128 and blue equals red, so the tint is half as bright.
  const uint32_t half = CentreAt(box, 0.0, 0.1f);
  EXPECT_NEAR(int(half >> 16), 128, 1);
  EXPECT_EQ(half & 0xFF, half >> 16);
}

TEST_F(Skybox, APictureGetsItsOptionsOnce) {
  CAnimSkybox box;
  CAnimTextureObj* picture = Colour(1, 2, 3);
  CAnimTextureNode* node = picture->Node();
  m_module.View().TextureList().Update();
  // The first Update uploaded the node once.
  ASSERT_EQ(node->uploaded, 1);
  box.SetPropertyObj(quillet::GUID_TextureTop, picture);
  // Giving the picture to a face sets its five options, which sum to 5, and clears uploaded so the
  // next Update uploads it again.
  EXPECT_EQ(node->clampH + node->clampV + node->keepEdgeColumns + node->keepEdgeRows + node->filter,
            5);
  EXPECT_EQ(node->uploaded, 0);
  m_module.View().TextureList().Update();
  // The second face finds the options set: no new upload.
  box.SetPropertyObj(quillet::GUID_TextureBottom, picture);
  // A second face finds the options already set and leaves uploaded at 1.
  EXPECT_EQ(node->uploaded, 1);
  EXPECT_EQ(box.FaceNode(5), node);
  EXPECT_EQ(box.ModuleSpecific23(quillet::GUID_TextureBottom), picture);
  // Null empties the face again.
  box.SetPropertyObj(quillet::GUID_TextureBottom, nullptr);
  EXPECT_EQ(box.FaceNode(5), &CAnimTextureList::EmptyNode());
  EXPECT_EQ(box.GetPropertySlotCnt(), 7);
}

}  // namespace
}  // namespace animator
