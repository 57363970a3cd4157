#pragma once
// A triangle model as a model reader delivers it: named objects with
// vertices, faces, texture coordinates, material and smoothing groups,
// materials, and keyframe tracks. Finish prepares it once for drawing
// (local coordinates, normals, material lookup, opaque and additive
// groups); Draw draws it in two passes, animated by a time in key frames.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "animator/graphics/ModelBuilder.h"
#include "animator/objects/Axis.h"

namespace animator {

struct CAnimTextureNode;

struct CAnimMaterial {
  std::string name;
  float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float specular[4] = {};
  float emission[4] = {};
  float shininess = 0.0f;
  int32_t additive = 0;
  // The picture drawn on the material's faces; null draws them untextured.
  CAnimTextureNode* texture = nullptr;
  int32_t hasTextureMap = 0;
  // What the next colour or percentage sets: 0 ambient, 1 diffuse,
  // 2 specular, 3 shininess, 4 transparency, 5 self-illumination, 10 texture
  // map, -1 none.
  int32_t colourTarget = -1;
};

struct CAnimMeshVertex {
  float x = 0, y = 0, z = 0, u = 0, v = 0, nx = 0, ny = 0, nz = 0;
};

struct CAnimMeshFace {
  int32_t a = 0, b = 0, c = 0;
  uint32_t smoothing = 0;
  float nx = 0, ny = 0, nz = 0;
};

struct CAnimMaterialGroup {
  std::string name;
  CAnimMaterial* material = nullptr;
  std::vector<int32_t> faces;
};

// A key of a track: its frame and the values (x, y, z for position and
// scale; angle in radians and axis x, y, z for rotation).
struct CAnimKey {
  int32_t frame = 0;
  float values[4] = {};
};

// What the keyframe tracks of an object give at one time; a track without a
// key before the time is not applied.
struct CAnimNodeTransform {
  bool animated = false;
  bool hasPosition = false, hasRotation = false, hasScale = false;
  float position[3] = {};
  float pivot[3] = {};
  float angle = 0;  // radians
  float axis[3] = {};
  float scale[3] = {1, 1, 1};
};

// One named part of the model, and the keyframe node of that name.
struct CAnimMeshObject {
  std::string name;
  std::vector<CAnimMeshVertex> vertices;
  std::vector<CAnimMeshFace> faces;
  std::vector<float> texCoords;  // u, v pairs as delivered, until Finish
  std::vector<uint32_t> smoothing;
  std::vector<CAnimMaterialGroup> groups;
  std::vector<CAnimMaterialGroup> additiveGroups;
  int32_t currentGroup = -1;
  // Column-major: x axis, y axis, z axis (w 0), origin (w 1).
  float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  int32_t hasTexCoords = 0;
  int32_t animated = 0;
  float pivot[3] = {};
  std::vector<CAnimKey> positionKeys;
  std::vector<CAnimKey> rotationKeys;
  std::vector<CAnimKey> scaleKeys;
  int32_t lastFrame = 0;

  // Local coordinates, normals, texture coordinates into the vertices,
  // group materials, additive groups; faces naming vertices the object
  // lacks are dropped and group entries naming no face skipped.
  void Finish(const std::vector<std::unique_ptr<CAnimMaterial>>& materials);
  // The keyframe tracks at time t (key frames): t is taken modulo the last
  // frame; with the last frame 0 (or t not a number) the first keys hold.
  CAnimNodeTransform TransformAt(float t) const;
  void ClearTracks();
};

struct CAnimMeshPlacement {
  Vec3 position;
  Vec3 spare;
  Vec3 direction{0, 0, -1};
  Vec3 up{0, 1, 0};
  Vec3 right{1, 0, 0};
};

class CAnimMesh : public CModelBuilder {
 public:
  CAnimMesh() = default;
  CAnimMesh(const CAnimMesh&) = delete;
  CAnimMesh& operator=(const CAnimMesh&) = delete;

  void Finish() override;
  void Reset() override;
  void SetColour(int32_t r, int32_t g, int32_t b) override;
  void SetPercentage(float value) override;
  void NewObject(const std::string& name) override;
  void AddVertex(float x, float y, float z) override;
  void AddTexCoord(float u, float v) override;
  void AddFace(int32_t a, int32_t b, int32_t c) override;
  void SetMeshMatrix(const float (&rows)[12]) override;
  void AddMaterialGroup(const std::string& material) override;
  void AddGroupFace(int32_t face) override;
  void AddSmoothingGroup(uint32_t value) override;
  void NewMaterial(const std::string& name) override;
  void SelectAmbient() override { Target(0); }
  void SelectDiffuse() override { Target(1); }
  void SelectSpecular() override { Target(2); }
  void SelectShininess() override { Target(3); }
  void SelectTransparency() override { Target(4); }
  void SelectSelfIllumination() override { Target(5); }
  void SelectTextureMap() override { Target(10); }
  void MarkTextureMap() override;
  void SelectNode(const std::string& name) override;
  void SetPivot(float x, float y, float z) override;
  void AddPositionKey(int32_t frame, float x, float y, float z) override;
  void AddRotationKey(int32_t frame, float angle, float x, float y, float z) override;
  void AddScaleKey(int32_t frame, float x, float y, float z) override;

  // Animated drawing at time t (key frames); pass 0 draws the opaque
  // groups, pass 1 the additive ones. A context current.
  void Draw(float t, int32_t pass);
  // Drawing at the mesh matrices, without the keyframes.
  void DrawStatic(int32_t pass);

  // The materials with a texture map, in list order: the first, and the
  // one after a given one (null at the end).
  CAnimMaterial* FirstTextured();
  CAnimMaterial* NextTextured(const CAnimMaterial* after);

  void SetScale(float scale) { m_scale = scale; }
  float Scale() const { return m_scale; }
  CAnimMeshPlacement& Placement() { return m_placement; }
  const std::vector<std::unique_ptr<CAnimMeshObject>>& Objects() const { return m_objects; }
  const std::vector<std::unique_ptr<CAnimMaterial>>& Materials() const { return m_materials; }
  const CAnimMeshObject& DefaultNode() const { return m_defaultNode; }

 private:
  void Target(int32_t target) {
    if (m_material) m_material->colourTarget = target;
  }
  CAnimMeshObject& KeyNode() { return m_object ? *m_object : m_defaultNode; }
  void AddKey(std::vector<CAnimKey> CAnimMeshObject::*track, const CAnimKey& key);
  void DrawObject(const CAnimMeshObject& object, int32_t pass);

  CAnimMeshPlacement m_placement;
  std::vector<std::unique_ptr<CAnimMaterial>> m_materials;
  std::vector<std::unique_ptr<CAnimMeshObject>> m_objects;
  CAnimMeshObject m_defaultNode;
  CAnimMaterial* m_material = nullptr;
  CAnimMeshObject* m_object = nullptr;
  float m_scale = 1.0f;
};

}  // namespace animator
