// The mesh object: its parameters and slots, where it finds its file, what
// reading it does to the slots, the motion programmes, clones, and the
// texture objects the slots take.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <string>

#include "animator/AnimatorModule.h"
#include "animator/TextureObj.h"
#include "animator/objects/Anim3DSObject.h"
#include "animgen/ResourceWriter.h"
#include "interfaces/ZvGuids.h"
#include "mesh3ds/Mesh3DSWriter.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "zvac/ZvRand15.h"

namespace animator {
namespace {

namespace m3 = korvan::mesh3ds;
using quillet::UNIPARAM;
using quillet::ZVGUID;

// The six texture slot identifiers in the order the object reports its property slots. Descr reads
// this array by slot number, so index 0 is the front slot and 5 the bottom one, and the slot
// checks compare GetPropertySlotGUID(i) against entry i.
const ZVGUID* const kSlots[6] = {&quillet::GUID_TextureFront, &quillet::GUID_TextureLeft,
                                 &quillet::GUID_TextureBack,  &quillet::GUID_TextureRight,
                                 &quillet::GUID_TextureTop,   &quillet::GUID_TextureBottom};

// Produces a written cube whose materials name `maps` picture files m0.png, m1.png and so on. For
// example, 2 gives m0.png and m1.png, and 0 gives a cube with an empty name list.
m3::Bytes CubeWithMaps(int maps) {
  std::vector<std::string> names;
  for (int i = 0; i < maps; ++i) names.push_back("m" + std::to_string(i) + ".png");
  return m3::Write(m3::Cube(1.0f, names));
}

// Every test gets its own temporary folder and its own display module. The module's home folder
// and object path are that folder, which holds two.3ds (two mapped materials), eight.3ds (eight
// mapped materials) and a resource file of pictures.
class MeshObject : public ::testing::Test {
 protected:
  void SetUp() override {
    m_module.SetHomeFolder(m_dir.Path());
    // FindFile and Load resolve names against this folder, so the model files written below must
    // sit inside it.
    m_module.SetParam(quillet::GUID_ObjectPath, Text(m_dir.Path()));
    testsupport::WriteFile(m_dir / "two.3ds", CubeWithMaps(2));
    testsupport::WriteFile(m_dir / "eight.3ds", CubeWithMaps(8));
    // The resource file texture objects load from: "sky" and "LOGO", 8 x 4
    // pixels of 24 bits.
    namespace erf = korvan::animgen;
    // Both bitmaps share these pixel rows: RowStride(8, 24) bytes per row times 4 rows, all filled
    // with the same byte.
    const std::string rows(static_cast<size_t>(erf::RowStride(8, 24) * 4), '\x40');
    testsupport::WriteFile(m_dir / "textures.erf",
                           erf::NameChunk("sky") + erf::BitmapChunk(8, 4, 24, 1, rows) +
                               erf::NameChunk("LOGO") + erf::BitmapChunk(8, 4, 24, 1, rows));
    // Texture("sky") and the module's logo in Realize look their pictures up in this file.
    m_module.SetParam(quillet::GUID_BitmapResourceFile, Text(m_dir / "textures.erf"));
  }
  // The UNIPARAM stores the string's own pointer without taking a copy. It is only valid while s
  // lives, so every caller passes the result straight into SetParam within one expression.
  static UNIPARAM Text(const std::string& s) {
    UNIPARAM v;
    v.text = s.c_str();
    return v;
  }
  // Sets the file name and then calls Realize. The tests inspect the mesh only after this pair of
  // calls.
  void Load(CAnim3DSObject& obj, const std::string& name) {
    obj.SetParam(quillet::GUID_AnimFileName, Text(name));
    obj.Realize();
  }
  // A null description becomes "(null)", so the comparisons against std::string never build a
  // string from a null pointer.
  static std::string Descr(CAnim3DSObject& obj, int slot) {
    const char* d = obj.ModuleSpecific26(*kSlots[slot]);
    return d ? d : "(null)";
  }
  // A texture object over a fresh node of the module's texture list.
  std::unique_ptr<CAnimTextureObj> Texture() {
    return std::unique_ptr<CAnimTextureObj>(
        static_cast<CAnimTextureObj*>(m_module.CreatePropertyObj(quillet::GUID_Texture, "pic")));
  }

  // m_dir is declared before m_module, so it is built first and destroyed last. The folder
  // therefore still exists while the module is torn down.
  testsupport::TempDir m_dir{"meshobj"};
  CAnimatorDisplayModule m_module;
};

TEST_F(MeshObject, ParametersInTheirOrderWithDefaults) {
  CAnim3DSObject obj(&m_module);
  ZVGUID type;
  obj.GetGUID(type);
  EXPECT_EQ(type, quillet::GUID_3DSClip);
  struct Row {
    const char* name;
    const ZVGUID* id;
    quillet::PARAMTYPE type;
  };
  const Row rows[] = {{"Dateiname", &quillet::GUID_AnimFileName, quillet::PT_TEXT},
                      {"Skalierung", &quillet::GUID_AnimScale, quillet::PT_DOUBLE},
                      {"Face culling", &quillet::GUID_FaceCulling, quillet::PT_INTEGER},
                      {"Two side lighting", &quillet::GUID_TwoSideLighting, quillet::PT_INTEGER},
                      {"Funktion", &quillet::GUID_AnimFunction, quillet::PT_INTEGER},
                      {"Geschwindigkeit", &quillet::GUID_AnimSpeed, quillet::PT_DOUBLE}};
  // The count is an ASSERT, so the loop below never asks for an index beyond what the object
  // reports.
  ASSERT_EQ(obj.GetParamCnt(), 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_STREQ(obj.GetParamDescr(i), rows[i].name);
    EXPECT_EQ(obj.GetParamType(i), rows[i].type);
    ZVGUID id;
    obj.GetParamGUID(i, id);
    EXPECT_EQ(id, *rows[i].id);
  }
  // Expected defaults: an empty file name, scale 1.0, face culling 1 and speed 1.0.
  UNIPARAM v;
  obj.GetParam(quillet::GUID_AnimFileName, v);
  EXPECT_STREQ(v.text, "");
  obj.GetParam(quillet::GUID_AnimScale, v);
  EXPECT_DOUBLE_EQ(v.dValue, 1.0);
  obj.GetParam(quillet::GUID_FaceCulling, v);
  EXPECT_EQ(v.iValue, 1);
  obj.GetParam(quillet::GUID_AnimSpeed, v);
  EXPECT_DOUBLE_EQ(v.dValue, 1.0);
  // A null text empties the name; an unknown identifier leaves the output.
  obj.SetParam(quillet::GUID_AnimFileName, Text("x"));
  UNIPARAM null;
  null.text = nullptr;
  // A null text pointer is accepted and resets the name to empty, so the earlier "x" does not
  // survive.
  obj.SetParam(quillet::GUID_AnimFileName, null);
  obj.GetParam(quillet::GUID_AnimFileName, v);
  EXPECT_STREQ(v.text, "");
  // 77 is a sentinel. GUID_LightOn is not one of the six parameters, so GetParam must leave the
  // output untouched.
  v.iValue = 77;
  obj.GetParam(quillet::GUID_LightOn, v);
  EXPECT_EQ(v.iValue, 77);
  ASSERT_EQ(obj.GetPropertySlotCnt(), 6);
  for (int i = 0; i < 6; ++i) {
    ZVGUID slot;
    obj.GetPropertySlotGUID(i, slot);
    EXPECT_EQ(slot, *kSlots[i]);
    // Before any file is read, every slot describes itself as "<leer>".
    EXPECT_EQ(Descr(obj, i), "<leer>");
  }
}

TEST_F(MeshObject, FunctionIsClampedAndEverySetResetsThePlacement) {
  CAnim3DSObject obj(&m_module);
  // Each pair is {value set, value expected}: -3 becomes 0 and 12 becomes 9, while 0, 4 and 9 pass
  // through unchanged.
  const int32_t cases[][2] = {{-3, 0}, {0, 0}, {4, 4}, {9, 9}, {12, 9}};
  for (const auto& c : cases) {
    // The placement is disturbed before each set. That way the checks prove SetParam itself put
    // position back at the origin and up back to +y, even when the value is unchanged or clamped.
    obj.Mesh().Placement().position = {1, 2, 3};
    obj.Mesh().Placement().up = {0, 5, 0};
    obj.SetParam(quillet::GUID_AnimFunction, UNIPARAM::FromInt(c[0]));
    EXPECT_EQ(obj.Function(), c[1]) << c[0];
    EXPECT_EQ(obj.Mesh().Placement().position, (Vec3{0, 0, 0}));
    EXPECT_EQ(obj.Mesh().Placement().up, (Vec3{0, 1, 0}));
  }
}

// Each case creates programme `number` on a fresh placement and applies it once at beat time t.
// All four vectors are then compared to their expected values.
TEST(ObjectMotion, ProgrammesMoveThePlacementWithTheBeat) {
  const double pi = 3.14159265358979323846;
  struct Case {
    int32_t number;
    double t;
    Vec3 position, direction, up, right;
  };
  // These are the expected scales for programme 1: 1.3 at t = 0 and 1 - 0.3·e^-0.625 at t = 0.125.
  // The case at t = 3.125 expects the same scale as the one at 0.125.
  const double s0 = 1.3, s1 = 1.0 - 0.3 * std::exp(-0.625);
  // At half a beat programme 2 is expected to yaw by a = 0.4π. Direction (sin a, 0, -cos a) and
  // right (cos a, 0, sin a) remain perpendicular.
  const double a = 0.4 * pi;
  // At a quarter beat programme 7 sits on a path of radius 20 with azimuth π/4 and elevation
  // 0.05π. So cos 0.05π scales x and y, and sin 0.05π gives z.
  const double c7 = std::cos(0.05 * pi);
  const Case cases[] = {
      {0, 0.7, {}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
      {1, 0.0, {}, {0, 0, -s0}, {0, s0, 0}, {s0, 0, 0}},
      {1, 0.125, {}, {0, 0, -s1}, {0, s1, 0}, {s1, 0, 0}},
      {1, 3.125, {}, {0, 0, -s1}, {0, s1, 0}, {s1, 0, 0}},
      {2, 0.5, {}, {std::sin(a), 0, -std::cos(a)}, {0, 1, 0}, {std::cos(a), 0, std::sin(a)}},
      {4, 0.5, {0, 10, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
      {7,
       0.25,
       {-20 * c7 * std::sin(pi / 4), 20 * c7 * std::cos(pi / 4), 20 * std::sin(0.05 * pi)},
       {0, 0, -1},
       {0, 1, 0},
       {1, 0, 0}},
      {8, 0.25, {}, {0, 0, -1}, {0, 0.7, 0}, {1.0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "programme " << c.number << " at " << c.t);
    CAnimMeshPlacement p;
    auto motion = CObjectMotion::Create(c.number, p);
    RenderContext context;
    context.time = c.t;
    motion->Apply(context);
    // A case fails if the length of the difference vector reaches 1e-9, so any single component
    // being off is caught.
    const auto near = [](const Vec3& x, const Vec3& y) { return (x - y).Length() < 1e-9; };
    EXPECT_TRUE(near(p.position, c.position));
    EXPECT_TRUE(near(p.direction, c.direction));
    EXPECT_TRUE(near(p.up, c.up));
    EXPECT_TRUE(near(p.right, c.right));
  }
}

TEST(ObjectMotion, JumpsEaseTowardARandomTargetAndRenewEachStretch) {
  struct Case {
    int32_t number;
    double stretch;  // beats between renewals
    bool pulses;
  };
  for (const Case& c : {Case{5, 1.0, false}, Case{6, 0.5, false}, Case{9, 1.0, true}}) {
    SCOPED_TRACE(c.number);
    CAnimMeshPlacement p;
    auto motion = CObjectMotion::Create(c.number, p);
    // The fixed seed makes the random targets the same on every run.
    zvac::ZvRand15 random(7);
    RenderContext context;
    context.random = &random;
    // The first stretch starts from the origin; each stays in the box.
    Vec3 last;
    // The loop steps through four beats in 0.01 increments. At every step each coordinate must
    // stay inside the box |x| ≤ 25, |y| ≤ 10, |z| ≤ 25.
    for (double t = 0.01; t < 4.0; t += 0.01) {
      context.time = t;
      motion->Apply(context);
      EXPECT_LE(std::fabs(p.position.x), 25.0);
      EXPECT_LE(std::fabs(p.position.y), 10.0);
      EXPECT_LE(std::fabs(p.position.z), 25.0);
      last = p.position;
    }
    // Going back in time renews the stretch from where the object is.
    context.time = 0.01;
    motion->Apply(context);
    // After the jump back, the position must differ from the last one the loop left.
    EXPECT_NE(p.position, last);
    // Only programme 9 is expected to pulse: its up.y differs from 1. Programmes 5 and 6 keep up.y
    // at exactly 1.
    EXPECT_EQ(p.up.y != 1.0, c.pulses);
  }
  // The random turn stays within ±0.4π and eases out.
  CAnimMeshPlacement p;
  // Programme 3 is the random turn. asin(direction.x) recovers its yaw, which must stay within
  // 0.4π (plus a small tolerance) at every step over eight beats.
  auto turn = CObjectMotion::Create(3, p);
  zvac::ZvRand15 random(3);
  RenderContext context;
  context.random = &random;
  for (double t = 0.0; t < 8.0; t += 0.05) {
    context.time = t;
    turn->Apply(context);
    EXPECT_LE(std::fabs(std::asin(p.direction.x)), 0.4 * 3.14159265358979323846 + 1e-9);
  }
}

TEST_F(MeshObject, FileFoundUnderTheFolderOrByItsTitleOnly) {
  // mkdir must return 0, so a leftover "sub" would stop the test at once rather than let it test
  // the wrong layout.
  ASSERT_EQ(::mkdir((m_dir / "sub").c_str(), 0700), 0);
  testsupport::WriteFile(m_dir / "sub/d.3ds", CubeWithMaps(0));
  // This second folder also holds a two.3ds. The cases that name it through ".." or by absolute
  // path are still expected to resolve to the copy inside folder.
  testsupport::TempDir outside{"meshobj-outside"};
  testsupport::WriteFile(outside / "two.3ds", CubeWithMaps(0));
  // FindFile matching is expected to ignore letter case and to treat backslashes as separators. A
  // name that has no match under the folder falls back to its bare title. A directory, an empty
  // name, "..", or a missing file all give "".
  const std::string folder = m_dir.Path();
  const struct {
    std::string name, found;
  } cases[] = {
      {"two.3ds", folder + "/two.3ds"},
      {"a\\b\\two.3ds", folder + "/two.3ds"},
      {"TWO.3DS", folder + "/two.3ds"},
      {"Sub\\D.3ds", folder + "/sub/d.3ds"},
      {"..\\" + outside.Path().substr(outside.Path().rfind('/') + 1) + "\\two.3ds",
       folder + "/two.3ds"},
      {outside / "two.3ds", folder + "/two.3ds"},
      {"C:\\models\\two.3ds", folder + "/two.3ds"},
      {"sub", ""},
      {"", ""},
      {"..", ""},
      {"missing.3ds", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CAnim3DSObject::FindFile(folder, c.name), c.found) << c.name;
}

TEST_F(MeshObject, ReadingNamesTheSlotsAfterTheTexturedMaterials) {
  CAnim3DSObject obj(&m_module);
  auto front = Texture();
  auto top = Texture();
  obj.SetPropertyObj(quillet::GUID_TextureFront, front.get());
  obj.SetPropertyObj(quillet::GUID_TextureTop, top.get());
  // The name carries a Windows path. Its title alone, two.3ds, is what matches in the home folder.
  Load(obj, "a\\b\\two.3ds");
  ASSERT_EQ(obj.Mesh().Materials().size(), 2u);
  // The two textured materials give slots 0 and 1 the names tex0 and tex1. The remaining slots
  // stay "<leer>".
  const char* expected[6] = {"tex0", "tex1", "<leer>", "<leer>", "<leer>", "<leer>"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Descr(obj, i), expected[i]);
  // Slot 0 reached its material; slot 4 is kept but has none.
  EXPECT_EQ(obj.Mesh().Materials()[0]->texture, front->Node());
  // Material 1 has no texture because slot 1 (left) was never given one.
  EXPECT_EQ(obj.Mesh().Materials()[1]->texture, nullptr);
  // Slot 4 (top) keeps its texture object even though no material sits at that index.
  EXPECT_EQ(obj.ModuleSpecific23(quillet::GUID_TextureTop), top.get());
  // A later picture on slot 1 reaches the second material; null clears it.
  obj.SetPropertyObjByIndex(1, top.get());
  EXPECT_EQ(obj.Mesh().Materials()[1]->texture, top->Node());
  obj.SetPropertyObj(quillet::GUID_TextureLeft, nullptr);
  EXPECT_EQ(obj.Mesh().Materials()[1]->texture, nullptr);
  // Clearing the slot by identifier empties both the material's texture and the slot's object.
  EXPECT_EQ(obj.ModuleSpecific24(1), nullptr);

  // Eight textured materials fill the six slots; a missing file empties the
  // mesh and keeps the names.
  Load(obj, "eight.3ds");
  // Eight textured materials meet six slots, so only tex0 to tex5 are used.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Descr(obj, i), "tex" + std::to_string(i));
  Load(obj, "missing.3ds");
  EXPECT_TRUE(obj.Mesh().Objects().empty());
  EXPECT_EQ(Descr(obj, 5), "tex5");
}

TEST_F(MeshObject, CloneCopiesParametersAndReadsTheFileWithoutTextures) {
  auto* made = m_module.CreateArrangeObj(quillet::GUID_3DSClip);
  ASSERT_NE(made, nullptr);
  auto& obj = *static_cast<CAnim3DSObject*>(made);
  auto front = Texture();
  obj.SetPropertyObj(quillet::GUID_TextureFront, front.get());
  obj.SetParam(quillet::GUID_AnimScale, UNIPARAM::FromDouble(2.0));
  obj.SetParam(quillet::GUID_AnimFunction, UNIPARAM::FromInt(7));
  // Face culling -1 is set here only so the parameter comparison below covers a value other than
  // the default.
  obj.SetParam(quillet::GUID_FaceCulling, UNIPARAM::FromInt(-1));
  Load(obj, "two.3ds");
  // The test owns the clone through unique_ptr. The original stays with the module and is
  // destroyed at the end of the test.
  std::unique_ptr<CAnim3DSObject> clone(static_cast<CAnim3DSObject*>(obj.Clone()));
  ASSERT_NE(clone, nullptr);
  // Values are compared by parameter type: text by content, doubles with EXPECT_DOUBLE_EQ,
  // integers exactly.
  for (int i = 0; i < obj.GetParamCnt(); ++i) {
    UNIPARAM a, b;
    obj.GetParamByIndex(i, a);
    clone->GetParamByIndex(i, b);
    if (obj.GetParamType(i) == quillet::PT_TEXT)
      EXPECT_STREQ(a.text, b.text);
    else if (obj.GetParamType(i) == quillet::PT_DOUBLE)
      EXPECT_DOUBLE_EQ(a.dValue, b.dValue);
    else
      EXPECT_EQ(a.iValue, b.iValue);
  }
  // The clone has already read the file: it holds one object, and its first vertex matches the
  // original's.
  ASSERT_EQ(clone->Mesh().Objects().size(), 1u);
  EXPECT_FLOAT_EQ(clone->Mesh().Objects()[0]->vertices[0].x,
                  obj.Mesh().Objects()[0]->vertices[0].x);
  // Textures are not carried over. The clone's slot 0 and its material are empty, while the
  // original keeps the front texture.
  EXPECT_EQ(clone->ModuleSpecific24(0), nullptr);
  EXPECT_EQ(clone->Mesh().Materials()[0]->texture, nullptr);
  EXPECT_EQ(obj.Mesh().Materials()[0]->texture, front->Node());
  m_module.DestroyArrangeObj(made);
}

TEST_F(MeshObject, TextureObjectsCarryTheNodeOptionsAndUses) {
  auto texture = Texture();
  ASSERT_NE(texture, nullptr);
  // Asking the module for a property object of a clip type gives null.
  EXPECT_EQ(m_module.CreatePropertyObj(quillet::GUID_3DSClip, "x"), nullptr);
  ZVGUID type;
  texture->GetGUID(type);
  EXPECT_EQ(type, quillet::GUID_Texture);
  EXPECT_STREQ(texture->GetFilePath(), "pic");
  CAnimTextureNode* node = texture->Node();
  // A new node starts with one use.
  EXPECT_EQ(node->uses, 1u);
  // Created with filter 1 and kept edges.
  UNIPARAM v;
  // Index 2 holds the filter value the object was created with.
  texture->GetParamByIndex(2, v);
  EXPECT_EQ(v.iValue, 1);
  // uploaded is set by hand to see what resets it. Clamp sets both clampH and clampV, yet uploaded
  // stays 1 until Realize.
  node->uploaded = 1;
  texture->SetParam(quillet::GUID_TextureClamp, UNIPARAM::FromInt(1));
  texture->GetParam(quillet::GUID_TextureClamp, v);
  EXPECT_EQ(v.iValue, 1);
  EXPECT_EQ(node->clampH, 1);
  EXPECT_EQ(node->clampV, 1);
  EXPECT_EQ(node->uploaded, 1);  // not before Realize
  // Index 0 clears both edge-keeping flags together.
  texture->SetParamByIndex(0, UNIPARAM::FromInt(0));
  EXPECT_EQ(node->keepEdgeColumns, 0);
  EXPECT_EQ(node->keepEdgeRows, 0);
  node->uploaded = 1;
  // Realize is what clears uploaded and marks the module's texture list as not up to date.
  texture->Realize();
  EXPECT_EQ(node->uploaded, 0);
  EXPECT_FALSE(m_module.View().TextureList().IsUpToDate());
  EXPECT_STREQ(texture->GetParamDescr(1), "Clamp");
  // Index 3 has no description; Clamp sits at index 1.
  EXPECT_EQ(texture->GetParamDescr(3), nullptr);
  // Uses: 1 + 2 AddRef = 3; Release gives 2.
  texture->AddRef();
  EXPECT_EQ(texture->AddRef(), 3);
  EXPECT_EQ(texture->Release(), 2);
  // The second Release and the deletion by reset bring the node's uses to 0. The node is still
  // read afterwards.
  texture->Release();
  texture.reset();
  EXPECT_EQ(node->uses, 0u);
}

TEST_F(MeshObject, TextureObjectsLoadPicturesByName) {
  std::unique_ptr<quillet::IPropertyObj> known(
      m_module.CreatePropertyObj(quillet::GUID_Texture, "sky"));
  CAnimTextureNode* node = static_cast<CAnimTextureObj*>(known.get())->Node();
  // "sky" is found in the resource file: an 8-pixel-wide picture that is not yet uploaded.
  EXPECT_EQ(node->picture.Width(), 8);
  EXPECT_EQ(node->uploaded, 0);
  // An unknown name (or none) keeps the one-pixel picture.
  for (const char* name : {"nothing", static_cast<const char*>(nullptr)}) {
    std::unique_ptr<quillet::IPropertyObj> unknown(
        m_module.CreatePropertyObj(quillet::GUID_Texture, name));
    auto* texture = static_cast<CAnimTextureObj*>(unknown.get());
    EXPECT_EQ(texture->Node()->picture.Width(), 1);
    // For a null name, GetFilePath answers "" rather than null.
    EXPECT_STREQ(texture->GetFilePath(), name ? name : "");
  }
  // The logo comes from the file too.
  m_module.Realize();
  // This is an ASSERT, so Width is never read through a null logo.
  ASSERT_NE(m_module.Logo(), nullptr);
  EXPECT_EQ(m_module.Logo()->picture.Width(), 8);
}

}  // namespace
}  // namespace animator
