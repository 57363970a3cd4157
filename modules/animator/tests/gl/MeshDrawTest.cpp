// Meshes and the mesh object drawn on an offscreen frame buffer: which
// groups each pass draws, face culling either way round, and a textured
// cube pulsing with the beat (saved as pictures when screenshots are asked
// for).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <memory>
#include <string>

#include "animator/AnimatorModule.h"
#include "animator/TextureObj.h"
#include "animator/graphics/3DSReader.h"
#include "animator/graphics/AnimMesh.h"
#include "animator/objects/Anim3DSObject.h"
#include "docfile/DocMemoryStream.h"
#include "gl/GlFrame.h"
#include "gl/GlWindow.h"
#include "interfaces/ZvGuids.h"
#include "mesh3ds/Mesh3DSWriter.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"

namespace animator {
namespace {

namespace m3 = korvan::mesh3ds;
using quillet::UNIPARAM;

// With glOrtho(-4, 4, -3, 3) in Clear, this size gives 80 pixels a unit on both axes: 640 / 8 and
// 480 / 6.
constexpr int kWidth = 640, kHeight = 480;

class MeshDrawing : public ::testing::Test {
 protected:
  // A test skips before anything else when there is no X screen; the context is made current
  // before the extensions load and before any drawing.
  void SetUp() override {
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
    ASSERT_TRUE(m_gl.create(kWidth, kHeight));
    ASSERT_TRUE(m_gl.makeCurrent());
    CGLExtensions::Module().Load();
    // The temporary folder serves as both the home folder and the object path, so a bare file name
    // such as cube.3ds written into it is found on Realize.
    m_module.SetHomeFolder(m_dir.Path());
    UNIPARAM folder;
    folder.text = m_dir.Path().c_str();
    m_module.SetParam(quillet::GUID_ObjectPath, folder);
  }
  void TearDown() override {
    // Clearing m_textures first destroys the texture objects; Update then runs while the context
    // is still current, before doneCurrent.
    m_textures.clear();
    m_module.View().TextureList().Update();
    m_gl.doneCurrent();
  }
  // Black, an orthographic view of 80 pixels a unit looking down -z.
  static void Clear() {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The depth range of -10 to 10 keeps the unit cube, whose faces lie at ±1, well inside the
    // volume.
    glOrtho(-4, 4, -3, 3, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With lighting off, a drawn pixel keeps the plain texture or material colour, so the tests
    // can compare exact values.
    glDisable(GL_LIGHTING);
  }
  // A texture object whose picture is one colour (pictures hold blue,
  // green, red).
  CAnimTextureObj* Colour(uint8_t r, uint8_t g, uint8_t b) {
    // An 8 by 8 picture of 3 bytes a pixel has rows of 24 bytes, already a whole number of words,
    // so no padding is added and index 3 * i walks every pixel in turn.
    CAnimPicture picture(8, 8, 3);
    for (int32_t i = 0; i < 64; ++i) {
      picture.Pixels()[3 * i] = b;
      picture.Pixels()[3 * i + 1] = g;
      picture.Pixels()[3 * i + 2] = r;
    }
    CAnimTextureList& list = m_module.View().TextureList();
    m_textures.push_back(
        std::make_unique<CAnimTextureObj>(list.NewNodeFromPicture(picture, 0, 1, 1, 0, 0)));
    // The objects stay alive in m_textures until TearDown, because the mesh object keeps only the
    // pointer.
    return m_textures.back().get();
  }
  static uint32_t At(const platform::gl::GlFrame& frame, int x, int y) {
    const uint8_t* p = frame.pixel(x, y);
    // Packs the red, green and blue bytes as 0xRRGGBB. A pixel outside the frame gives 0xFFFFFFFF,
    // which matches no packed colour and counts as lit in LitWidth.
    return p ? (uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) : 0xFFFFFFFF;
  }
  // How many pixels of the middle row are not black.
  static int LitWidth(const platform::gl::GlFrame& frame) {
    int lit = 0;
    for (int x = 0; x < kWidth; ++x) lit += At(frame, x, kHeight / 2) != 0;
    return lit;
  }

  testsupport::TempDir m_dir{"meshdraw"};
  platform::gl::GlOffscreen m_gl;
  CAnimatorDisplayModule m_module;
  std::vector<std::unique_ptr<CAnimTextureObj>> m_textures;
};

// The square spans -1 to 1, which is 2 units or 160 pixels. A material with transparency 0 is
// drawn in pass 0 and one with 0.5 in pass 1. Faces outside every group are drawn in neither pass.
TEST_F(MeshDrawing, PassesDrawTheirGroupsOnly) {
  // A square of two faces: drawn white in the pass of its material, or
  // not at all without a group.
  const auto square = [](bool grouped, float transparency) {
    m3::ModelDescription model;
    model.materials.push_back({});
    model.materials[0].name = "m";
    model.materials[0].transparency = transparency;
    m3::ObjectDescription o;
    o.name = "sq";
    o.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    o.faces = {{0, 1, 2, 6}, {0, 2, 3, 6}};
    if (grouped) o.groups = {{"m", {0, 1}}};
    model.objects.push_back(o);
    return m3::Write(model);
  };
  const struct {
    const char* what;
    m3::Bytes file;
    int firstPass, secondPass;
  } cases[] = {
      {"opaque group", square(true, 0.0f), 160, 0},
      {"additive group", square(true, 0.5f), 0, 160},
      {"no group", square(false, 0.0f), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CAnimMesh mesh;
    quillet::CDocMemoryStream stream(c.file);
    // Read returns 1 on success, and Finish runs before the first Draw.
    ASSERT_EQ(C3DSReader().Read(stream, mesh), 1);
    mesh.Finish();
    for (int pass = 0; pass < 2; ++pass) {
      Clear();
      mesh.Draw(0.0f, pass);
      EXPECT_EQ(LitWidth(m_gl.readFrame()), pass == 0 ? c.firstPass : c.secondPass) << pass;
      // Each pass must also leave no OpenGL error behind.
      EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
  }
}

TEST_F(MeshDrawing, FaceCullingEitherWayRound) {
  // The cube has six materials, a to f, and only the slots for sides +z and -z get colours, so the
  // centre pixel shows which of the two was drawn.
  testsupport::WriteFile(m_dir / "cube.3ds",
                         m3::Write(m3::Cube(1.0f, {"a", "b", "c", "d", "e", "f"})));
  CAnim3DSObject obj(&m_module);
  obj.SetPropertyObj(quillet::GUID_TextureFront, Colour(255, 0, 0));  // side +z
  obj.SetPropertyObj(quillet::GUID_TextureLeft, Colour(0, 255, 0));   // side -z
  UNIPARAM name;
  name.text = "cube.3ds";
  obj.SetParam(quillet::GUID_AnimFileName, name);
  obj.Realize();
  m_module.View().TextureList().Update();
  // Seen along -z: the near side faces the viewer counter-clockwise.
  const struct {
    int32_t culling;
    uint32_t centre;
  } cases[] = {{1, 0xFF0000}, {-1, 0x00FF00}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.culling);
    obj.SetParam(quillet::GUID_FaceCulling, UNIPARAM::FromInt(c.culling));
    Clear();
    RenderContext context;
    obj.Draw(context);
    EXPECT_EQ(At(m_gl.readFrame(), kWidth / 2, kHeight / 2), c.centre);
    GLint front = 0;
    glGetIntegerv(GL_FRONT_FACE, &front);
    // After drawing, the front-face winding is back to GL_CCW and culling is off, whichever mode
    // was asked for.
    EXPECT_EQ(front, GL_CCW);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  }
}

TEST_F(MeshDrawing, ATexturedCubePulsesWithTheBeat) {
  testsupport::WriteFile(m_dir / "cube.3ds", m3::Write(m3::Cube(1.0f, {"a"})));
  CAnim3DSObject obj(&m_module);
  obj.SetPropertyObj(quillet::GUID_TextureFront, Colour(40, 160, 255));
  UNIPARAM name;
  name.text = "cube.3ds";
  obj.SetParam(quillet::GUID_AnimFileName, name);
  obj.SetParam(quillet::GUID_AnimFunction, UNIPARAM::FromInt(1));
  obj.Realize();
  m_module.View().TextureList().Update();
  // 80 pixels a unit: the cube is 160 wide at scale 1.
  const struct {
    double t;
    int width;
    const char* shot;
  } cases[] = {{0.0, 208, "animator-cube-pulse-0.png"},
               {0.125, 134, "animator-cube-pulse-0.125.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    Clear();
    RenderContext context;
    context.time = c.t;
    obj.Draw(context);
    obj.DrawSecond(context);
    const platform::gl::GlFrame frame = m_gl.readFrame();
    EXPECT_NEAR(LitWidth(frame), c.width, 2);
    // 0x28A0FF is exactly 40, 160, 255, so the texture colour reaches the centre unlit and
    // unblended in both poses.
    EXPECT_EQ(At(frame, kWidth / 2, kHeight / 2), 0x28A0FFu);
    const std::string shot = testsupport::ScreenshotPath(c.shot);
    // A picture is written only when ScreenshotPath gives a non-empty path.
    if (!shot.empty()) {
      EXPECT_TRUE(platform::gl::writePng(frame, shot));
    }
  }
}

}  // namespace
}  // namespace animator
