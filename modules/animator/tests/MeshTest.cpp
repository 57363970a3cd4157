// The mesh as the 3DS reader fills it from written files: what Finish makes
// of vertices, faces, groups and materials, and where the keyframe tracks
// put an object at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "animator/graphics/3DSReader.h"
#include "animator/graphics/AnimMesh.h"
#include "docfile/DocMemoryStream.h"
#include "mesh3ds/Mesh3DSWriter.h"

namespace animator {
namespace {

namespace m3 = korvan::mesh3ds;

// Reads and finishes a file into the mesh; the read's answer.
int32_t Load(CAnimMesh& mesh, const std::string& bytes) {
  // Reset runs before reading so nothing from an earlier load remains. Finish runs only when Read
  // answers nonzero; a failed read leaves the mesh as Read left it.
  quillet::CDocMemoryStream stream(bytes);
  mesh.Reset();
  const int32_t ok = C3DSReader().Read(stream, mesh);
  if (ok) mesh.Finish();
  return ok;
}

// Builds a model with one object "box", which has a single vertex at the origin, plus the given
// node. The keyframe tests use it.
m3::Bytes Keyframes(const m3::NodeDescription& node) {
  m3::ModelDescription model;
  model.objects.push_back({});
  model.objects.back().name = "box";
  model.objects.back().vertices = {{0, 0, 0}};
  model.nodes.push_back(node);
  return m3::Write(model);
}

TEST(Mesh, FinishTurnsVerticesLocalAndMakesNormals) {
  m3::ObjectDescription o;
  o.name = "o";
  // Axes x·2 and y·1, z of length 0 (that coordinate stays as read), origin (1, 1, 1).
  o.matrix = {2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1};
  // Vertex 1 (5, 1, 5) becomes x = 2 and y = (1 - 1)·1/1 = 0. Vertex 2 (1, 3, 5) becomes y = (3 -
  // 1)·1/1 = 2. Every z stays 5 or 7 as read.
  o.vertices = {{1, 1, 5}, {5, 1, 5}, {1, 3, 5}, {5, 3, 7}};
  // Face 1 names vertex 9: dropped, so the group's entries 1 and 2 become
  // face 1 (old 2) and the entry past the faces is skipped.
  o.faces = {{0, 1, 2, 6}, {0, 1, 9, 6}, {1, 3, 2, 6}};
  o.groups = {{"red", {0, 1, 2, 40}}};
  o.smoothing = {0, 0, 1};  // face 0 flat, old face 2 smoothed
  o.texCoords = {{0.5f, 0.25f}, {1, 1}};
  m3::ModelDescription model;
  model.materials.push_back({});
  model.materials.back().name = "red";
  model.objects.push_back(o);

  CAnimMesh mesh;
  ASSERT_EQ(Load(mesh, m3::Write(model)), 1);
  ASSERT_EQ(mesh.Objects().size(), 1u);
  const CAnimMeshObject& obj = *mesh.Objects()[0];
  const CAnimMeshVertex& v1 = obj.vertices[1];
  EXPECT_FLOAT_EQ(v1.x, 2.0f);  // (5 - 1) · 2 / 4
  EXPECT_FLOAT_EQ(v1.y, 0.0f);
  EXPECT_FLOAT_EQ(v1.z, 5.0f);  // as read
  EXPECT_FLOAT_EQ(obj.vertices[2].y, 2.0f);

  // Two faces remain after the dropped face. Old face 2 is now faces[1], with corner a = 1 and
  // smoothing group 1.
  ASSERT_EQ(obj.faces.size(), 2u);
  EXPECT_EQ(obj.faces[1].a, 1);
  EXPECT_EQ(obj.faces[1].smoothing, 1u);
  ASSERT_EQ(obj.groups.size(), 1u);
  EXPECT_EQ(obj.groups[0].material, mesh.Materials()[0].get());
  // Both group entries that map to face 1 appear only once, giving {0, 1}.
  EXPECT_EQ(obj.groups[0].faces, (std::vector<int32_t>{0, 1}));
  // Face 0 lies in z = 5 with counter-clockwise corners: normal +z.
  EXPECT_FLOAT_EQ(obj.faces[0].nz, 1.0f);
  // Vertex 0 is used only by the flat face: its normal stays zero.
  EXPECT_FLOAT_EQ(obj.vertices[0].nx * obj.vertices[0].nx +
                      obj.vertices[0].ny * obj.vertices[0].ny +
                      obj.vertices[0].nz * obj.vertices[0].nz,
                  0.0f);
  const CAnimMeshVertex& v3 = obj.vertices[3];
  // Vertex 3 belongs only to the smoothed face, and its averaged normal comes out at unit length.
  EXPECT_NEAR(std::sqrt(v3.nx * v3.nx + v3.ny * v3.ny + v3.nz * v3.nz), 1.0f, 1e-6f);
  // Two coordinates for four vertices: the first two take them.
  EXPECT_EQ(obj.hasTexCoords, 1);
  EXPECT_FLOAT_EQ(obj.vertices[0].u, 0.5f);
  EXPECT_FLOAT_EQ(obj.vertices[1].v, 1.0f);
  EXPECT_FLOAT_EQ(obj.vertices[2].u, 0.0f);
  // After Finish the object's own coordinate and smoothing lists are empty; their values now live
  // on the vertices and faces.
  EXPECT_TRUE(obj.texCoords.empty());
  EXPECT_TRUE(obj.smoothing.empty());
}

TEST(Mesh, MaterialsTakeColoursByTarget) {
  CAnimMesh mesh;
  mesh.SetColour(1, 2, 3);  // no material: nothing
  mesh.NewMaterial("m");
  CAnimMaterial& m = *mesh.Materials()[0];
  mesh.SetColour(255, 0, 0);  // no target yet
  EXPECT_FLOAT_EQ(m.diffuse[0], 1.0f);
  EXPECT_FLOAT_EQ(m.diffuse[1], 1.0f);
  mesh.SelectDiffuse();
  mesh.SetColour(0x1FF, 0, 51);  // the low byte counts
  EXPECT_FLOAT_EQ(m.diffuse[0], 1.0f);
  EXPECT_FLOAT_EQ(m.diffuse[1], 0.0f);
  // 51 / 255 = 0.2.
  EXPECT_FLOAT_EQ(m.diffuse[2], 0.2f);
  mesh.SelectSpecular();
  mesh.SetColour(0, 255, 0);
  EXPECT_FLOAT_EQ(m.specular[1], 1.0f);
  mesh.SelectAmbient();
  mesh.SetColour(0, 0, 0);
  // An ambient colour leaves diffuse untouched: diffuse[0] is still 1.
  EXPECT_FLOAT_EQ(m.diffuse[0], 1.0f);
  mesh.SelectShininess();
  mesh.SetPercentage(0.25f);
  EXPECT_FLOAT_EQ(m.shininess, 0.25f);
  mesh.SelectSelfIllumination();
  mesh.SetPercentage(0.5f);
  EXPECT_FLOAT_EQ(m.emission[0], 0.5f);
  // Emission is diffuse times the percentage: 1·0.5 = 0.5 in red, 0.2·0.5 = 0.1 in blue, and alpha
  // 0.5.
  EXPECT_FLOAT_EQ(m.emission[2], 0.1f);
  EXPECT_FLOAT_EQ(m.emission[3], 0.5f);
  mesh.SelectTransparency();
  mesh.SetColour(0, 0, 0);
  // A black transparency colour leaves the material non-additive.
  EXPECT_EQ(m.additive, 0);
  mesh.SetColour(0, 9, 0);
  EXPECT_EQ(m.additive, 1);
  // Any non-black transparency colour makes the material additive, and its green value 9/255 shows
  // up in diffuse[1].
  EXPECT_FLOAT_EQ(m.diffuse[1], 9.0f / 255.0f);
  mesh.SelectTextureMap();
  mesh.MarkTextureMap();
  EXPECT_EQ(m.hasTextureMap, 1);
  // The map is only marked; the texture stays null until a slot supplies one.
  EXPECT_EQ(m.texture, nullptr);
}

TEST(Mesh, TransparentMaterialsDrawInTheSecondPass) {
  m3::ModelDescription model = m3::Cube(1.0f, {"a.png", "b.png"});
  model.materials[1].transparency = 0.5f;
  CAnimMesh mesh;
  ASSERT_EQ(Load(mesh, m3::Write(model)), 1);
  const CAnimMaterial& glass = *mesh.Materials()[1];
  // A transparency of 0.5 becomes diffuse alpha 0.5 and makes the material additive.
  EXPECT_FLOAT_EQ(glass.diffuse[3], 0.5f);
  EXPECT_EQ(glass.additive, 1);
  const CAnimMeshObject& cube = *mesh.Objects()[0];
  ASSERT_EQ(cube.groups.size(), 1u);
  // The cube's faces split into one normal group and one additive group, the latter named after
  // material tex1.
  ASSERT_EQ(cube.additiveGroups.size(), 1u);
  EXPECT_EQ(cube.additiveGroups[0].name, "tex1");
  EXPECT_EQ(mesh.FirstTextured(), mesh.Materials()[0].get());
  EXPECT_EQ(mesh.NextTextured(mesh.FirstTextured()), &glass);
  // The walk over textured materials goes in material order and ends with null.
  EXPECT_EQ(mesh.NextTextured(&glass), nullptr);
}

TEST(Mesh, ScaleReachesVerticesOriginPivotAndPositionKeys) {
  m3::ModelDescription model;
  m3::ObjectDescription o;
  o.name = "box";
  o.vertices = {{1, 2, 3}};
  o.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 4, 0, 0};
  model.objects.push_back(o);
  // The tuple reads as: name, pivot (1, 1, 1), position keys at frames 0 and 10, no rotation keys,
  // and one scale key of 3.
  model.nodes.push_back({"box", {1, 1, 1}, {{0, 1, 0, 0}, {10, 2, 0, 0}}, {}, {{0, 3, 3, 3}}});
  CAnimMesh mesh;
  // The scale is set before Load, and the Reset inside Load keeps it, as the expectations below
  // rely on.
  mesh.SetScale(2.0f);
  ASSERT_EQ(Load(mesh, m3::Write(model)), 1);
  const CAnimMeshObject& box = *mesh.Objects()[0];
  EXPECT_FLOAT_EQ(box.matrix[12], 8.0f);
  // With scale 2 the origin 4 becomes 8, vertex x 1 becomes 2, and the local x is 2 - 8 = -6.
  EXPECT_FLOAT_EQ(box.vertices[0].x, 2.0f - 8.0f);  // scaled, then local
  EXPECT_FLOAT_EQ(box.pivot[0], 2.0f);
  EXPECT_FLOAT_EQ(box.positionKeys[1].values[0], 4.0f);
  // Scale keys are not multiplied: 3 stays 3, while position key x 2 becomes 4.
  EXPECT_FLOAT_EQ(box.scaleKeys[0].values[0], 3.0f);
}

TEST(Mesh, KeyframeTracksPlaceTheObject) {
  struct Case {
    const char* what;
    m3::NodeDescription node;
    float t;
    bool animated, hasPosition;
    float x;
  };
  // Wrap case: keys at 0 and 10 at time 15 give frame 5, so x = 5. After-last-key case: the
  // rotation key at 10 makes the last frame 10, so at 9 position holds its final 4.
  // Before-first-key case: frame 2 is before key 5, so there is no position.
  const Case cases[] = {
      {"one key per track: not animated",
       {"box", {}, {{0, 7, 0, 0}}, {{0, 1, 0, 0, 1}}, {}},
       15,
       false,
       true,
       7},
      {"between keys after the wrap",
       {"box", {}, {{0, 0, 0, 0}, {10, 10, 0, 0}}, {}, {}},
       15,
       true,
       true,
       5},
      {"after the track's last key",
       {"box", {}, {{0, 0, 0, 0}, {4, 4, 0, 0}}, {{10, 0, 0, 0, 1}}, {}},
       9,
       true,
       true,
       4},
      {"before the first key",
       {"box", {}, {{5, 1, 0, 0}, {10, 9, 0, 0}}, {}, {}},
       2,
       true,
       false,
       0},
      {"last frame 0: the first key",
       {"box", {}, {{0, 3, 0, 0}, {0, 8, 0, 0}}, {}, {}},
       15,
       true,
       true,
       3},
      {"not a number: the first key",
       {"box", {}, {{0, 3, 0, 0}, {10, 8, 0, 0}}, {}, {}},
       std::numeric_limits<float>::quiet_NaN(),
       true,
       true,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAnimMesh mesh;
    ASSERT_EQ(Load(mesh, Keyframes(c.node)), 1);
    const CAnimNodeTransform tr = mesh.Objects()[0]->TransformAt(c.t);
    EXPECT_EQ(tr.animated, c.animated);
    EXPECT_EQ(tr.hasPosition, c.hasPosition);
    EXPECT_NEAR(tr.position[0], c.x, 1e-4f);
    // When the node names an existing object, the whole-model node is never animated.
    EXPECT_FALSE(mesh.DefaultNode().animated);
  }
}

TEST(Mesh, KeysOfAnUnknownNodeMoveTheWholeModel) {
  // "nobody" matches no object, so its keys go to the whole-model node.
  m3::NodeDescription node{"nobody", {1, 2, 3}, {{0, 0, 0, 0}, {10, 10, 0, 0}}, {}, {}};
  node.rotationKeys = {{0, 0, 0, 0, 1}, {10, 1, 0, 0, 1}};
  CAnimMesh mesh;
  ASSERT_EQ(Load(mesh, Keyframes(node)), 1);
  EXPECT_TRUE(mesh.Objects()[0]->positionKeys.empty());
  const CAnimMeshObject& whole = mesh.DefaultNode();
  EXPECT_EQ(whole.animated, 1);
  EXPECT_FLOAT_EQ(whole.pivot[2], 3.0f);
  const CAnimNodeTransform tr = whole.TransformAt(5);
  // At frame 5, halfway between keys 0 and 10: x = 5 and angle 0.5 about z.
  EXPECT_FLOAT_EQ(tr.position[0], 5.0f);
  EXPECT_FLOAT_EQ(tr.angle, 0.5f);
  EXPECT_FLOAT_EQ(tr.axis[2], 1.0f);
  // Reset forgets the whole model's keys too.
  mesh.Reset();
  EXPECT_EQ(mesh.DefaultNode().animated, 0);
  EXPECT_TRUE(mesh.DefaultNode().positionKeys.empty());
}

TEST(Mesh, KeysOfEqualFramesKeepTheirOrder) {
  CAnimMesh mesh;
  mesh.NewObject("o");
  // Keys added out of order end up sorted by frame. Equal frames keep their order of arrival: 2
  // (frame 0), then 1 and 3 (both frame 5). lastFrame is the largest frame, 5.
  mesh.AddPositionKey(5, 1, 0, 0);
  mesh.AddPositionKey(0, 2, 0, 0);
  mesh.AddPositionKey(5, 3, 0, 0);
  const auto& keys = mesh.Objects()[0]->positionKeys;
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_FLOAT_EQ(keys[0].values[0], 2.0f);
  EXPECT_FLOAT_EQ(keys[1].values[0], 1.0f);
  EXPECT_FLOAT_EQ(keys[2].values[0], 3.0f);
  EXPECT_EQ(mesh.Objects()[0]->lastFrame, 5);
}

TEST(Mesh, DamagedFilesLeaveNothingToDraw) {
  const m3::Bytes good = m3::Write(m3::Cube(1.0f, {"a.png"}));
  // Each damaged variant must either fail the read and leave no objects or materials, or load with
  // every index in range.
  for (const auto& [what, bytes] : m3::DamagedVariants(good)) {
    SCOPED_TRACE(what);
    CAnimMesh mesh;
    if (Load(mesh, bytes) == 0) {
      EXPECT_TRUE(mesh.Objects().empty());
      EXPECT_TRUE(mesh.Materials().empty());
      continue;
    }
    // Read to its end: every face and group entry left names what exists.
    for (const auto& object : mesh.Objects()) {
      for (const CAnimMeshFace& f : object->faces)
        for (int32_t v : {f.a, f.b, f.c})
          EXPECT_LT(v, static_cast<int32_t>(object->vertices.size()));
      for (const auto& g : object->groups)
        for (int32_t face : g.faces) EXPECT_LT(face, static_cast<int32_t>(object->faces.size()));
    }
  }
}

}  // namespace
}  // namespace animator
