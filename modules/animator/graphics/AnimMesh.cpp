/*
 * Collects a model through the builder callbacks, prepares it once and draws it with
 * immediate-mode OpenGL. During a read, geometry goes to the current object and colours and
 * percentages go to the current material, according to its colour target. Keyframes go to the
 * selected object or, with none selected, to a default node, and positions are multiplied by the
 * scale as they arrive. Finish turns each object's raw lists into local vertices, normals, texture
 * coordinates and resolved material groups, split into opaque and additive ones. Draw applies each
 * object's keyframe transform or mesh matrix and emits the groups of the requested pass.
 */
#include "animator/graphics/AnimMesh.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "animator/graphics/ModuleUtilities.h"
#include "animator/graphics/TextureList.h"

namespace animator {

namespace {

struct V3 {
  float x, y, z;
  V3 operator-(const V3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  V3 Cross(const V3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

V3 Position(const CAnimMeshVertex& v) { return {v.x, v.y, v.z}; }

// The track's values at t: false when t lies before its first key. With
// `first` set the first key holds.
bool Sample(const std::vector<CAnimKey>& keys, double t, bool first, float (&out)[4]) {
  if (keys.empty()) return false;
  if (first) {
    std::copy(std::begin(keys.front().values), std::end(keys.front().values), out);
    return true;
  }
  // Keys are sorted by frame (AddKey inserts them in order), so the first key past t closes the
  // interval. With keys at frames 0 and 10 holding 0 and 20, t = 2.5 gives g = 0.25 and the value
  // 5.
  const auto after =
      std::find_if(keys.begin(), keys.end(), [t](const CAnimKey& k) { return k.frame > t; });
  // When t lies before the first key, the track is left out of the transform.
  if (after == keys.begin()) return false;
  if (after == keys.end()) {
    std::copy(std::begin(keys.back().values), std::end(keys.back().values), out);
    return true;
  }
  const CAnimKey& a = *(after - 1);
  const CAnimKey& b = *after;
  const double span = static_cast<double>(b.frame) - a.frame;
  const double g = span > 0.0 ? (t - a.frame) / span : 0.0;
  for (int i = 0; i < 4; ++i)
    out[i] = static_cast<float>(a.values[i] + g * (b.values[i] - a.values[i]));
  return true;
}

void ApplyTransform(const CAnimMeshObject& node, float t) {
  if (!node.animated) {
    glMultMatrixf(node.matrix);
    return;
  }
  const CAnimNodeTransform tr = node.TransformAt(t);
  // Position is applied, then rotation and scale about the pivot, because the pivot translation is
  // undone after them; in fixed-function order, the last call acts first on the vertices.
  if (tr.hasPosition) glTranslatef(tr.position[0], tr.position[1], tr.position[2]);
  glTranslatef(tr.pivot[0], tr.pivot[1], tr.pivot[2]);
  if (tr.hasRotation)
    glRotatef(static_cast<float>(tr.angle * kRadToDeg), tr.axis[0], tr.axis[1], tr.axis[2]);
  if (tr.hasScale) glScalef(tr.scale[0], tr.scale[1], tr.scale[2]);
  glTranslatef(-tr.pivot[0], -tr.pivot[1], -tr.pivot[2]);
}

void ApplyMaterial(const CAnimMaterial* material) {
  // A group without a material is drawn with the default-constructed one: opaque white, with no
  // specular or emission.
  static const CAnimMaterial kPlain;
  const CAnimMaterial& m = material ? *material : kPlain;
  // Shininess is clamped to 0–128, the range OpenGL accepts for GL_SHININESS.
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.shininess, 0.0f, 128.0f));
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m.specular);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, m.emission);
  // Additive groups add their colour onto what is already drawn, unlit and without writing depth;
  // the attribute push in DrawObject restores the enable and depth-mask state afterwards.
  if (m.additive) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
  } else {
    glDepthMask(GL_TRUE);
  }
  // Because Draw enables GL_COLOR_MATERIAL for ambient and diffuse, this colour sets both.
  glColor4fv(m.diffuse);
  if (m.texture) {
    CAnimTextureList::BindNode(m.texture);
    glEnable(GL_TEXTURE_2D);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
}

}  // namespace

void CAnimMeshObject::Finish(const std::vector<std::unique_ptr<CAnimMaterial>>& materials) {
  // Local coordinates along the mesh matrix's axes; an axis of length 0
  // leaves its coordinate as read.
  const float* origin = matrix + 12;
  // Each vertex is projected onto each axis and divided by the axis's squared length; for axes at
  // right angles this undoes the mesh matrix that Draw multiplies back in. For example, an x axis
  // (2, 0, 0) at origin 0 turns x = 4 into 8 / 4 = 2.
  for (CAnimMeshVertex& v : vertices) {
    const float p[3] = {v.x, v.y, v.z};
    const float d[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
    float local[3];
    for (int k = 0; k < 3; ++k) {
      const float* axis = matrix + 4 * k;
      const float length2 = axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2];
      local[k] =
          length2 > 0.0f ? (d[0] * axis[0] + d[1] * axis[1] + d[2] * axis[2]) / length2 : p[k];
    }
    v.x = local[0];
    v.y = local[1];
    v.z = local[2];
    // Vertex normals start at zero because they are summed from the faces below.
    v.nx = v.ny = v.nz = 0.0f;
  }

  // Faces naming vertices the object lacks are dropped; the groups follow
  // the faces' new numbers.
  const int32_t vertexCount = static_cast<int32_t>(vertices.size());
  const int32_t faceCount = static_cast<int32_t>(faces.size());
  std::vector<int32_t> renumber(faces.size(), -1);
  std::vector<CAnimMeshFace> kept;
  kept.reserve(faces.size());
  for (int32_t i = 0; i < faceCount; ++i) {
    CAnimMeshFace f = faces[static_cast<size_t>(i)];
    if (f.a < 0 || f.b < 0 || f.c < 0 || f.a >= vertexCount || f.b >= vertexCount ||
        f.c >= vertexCount)
      continue;
    // Smoothing values pair with faces by their index as read; a face without one gets 0 and is
    // drawn flat.
    f.smoothing = static_cast<size_t>(i) < smoothing.size() ? smoothing[static_cast<size_t>(i)] : 0;
    const V3 a = Position(vertices[static_cast<size_t>(f.a)]);
    const V3 b = Position(vertices[static_cast<size_t>(f.b)]);
    const V3 c = Position(vertices[static_cast<size_t>(f.c)]);
    // The face normal is (b - a) × (c - b), normalised unless the triangle is degenerate, in which
    // case it stays zero.
    V3 n = (b - a).Cross(c - b);
    const float length = n.Length();
    if (length > 0.0f) n = {n.x / length, n.y / length, n.z / length};
    f.nx = n.x;
    f.ny = n.y;
    f.nz = n.z;
    // renumber maps each original face index to its position among the kept faces, and stays -1
    // for dropped faces.
    renumber[static_cast<size_t>(i)] = static_cast<int32_t>(kept.size());
    kept.push_back(f);
  }
  faces = std::move(kept);

  // A vertex normal is the normalised sum of the normals of the smoothed faces that use the
  // vertex; a vertex used only by flat faces keeps a zero normal.
  for (const CAnimMeshFace& f : faces) {
    if (f.smoothing == 0) continue;
    for (int32_t index : {f.a, f.b, f.c}) {
      CAnimMeshVertex& v = vertices[static_cast<size_t>(index)];
      v.nx += f.nx;
      v.ny += f.ny;
      v.nz += f.nz;
    }
  }
  for (CAnimMeshVertex& v : vertices) {
    const float length = std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz);
    if (length > 0.0f) {
      v.nx /= length;
      v.ny /= length;
      v.nz /= length;
    }
  }

  // Coordinates pair with vertices by index, as far as both lists reach; for example, 5 vertices
  // and 3 pairs set u and v on the first 3 vertices only.
  const size_t coordinates = std::min(vertices.size(), texCoords.size() / 2);
  for (size_t i = 0; i < coordinates; ++i) {
    vertices[i].u = texCoords[2 * i];
    vertices[i].v = texCoords[2 * i + 1];
  }
  if (coordinates > 0) hasTexCoords = 1;

  std::vector<CAnimMaterialGroup> opaque;
  for (CAnimMaterialGroup& group : groups) {
    std::vector<int32_t> members;
    members.reserve(group.faces.size());
    for (int32_t face : group.faces)
      if (face >= 0 && face < faceCount && renumber[static_cast<size_t>(face)] >= 0)
        members.push_back(renumber[static_cast<size_t>(face)]);
    group.faces = std::move(members);
    group.material = nullptr;
    // The first material with the group's name wins; with no match the material stays null, and
    // the group draws in the opaque pass with the default material.
    for (const auto& m : materials)
      if (m->name == group.name) {
        group.material = m.get();
        break;
      }
    if (group.material && group.material->additive)
      additiveGroups.push_back(std::move(group));
    else
      opaque.push_back(std::move(group));
  }
  groups = std::move(opaque);
  // The groups were split and reordered, so the old index no longer names the same group.
  currentGroup = -1;

  // Their contents now live in the faces and vertices.
  smoothing = {};
  texCoords = {};
}

CAnimNodeTransform CAnimMeshObject::TransformAt(float t) const {
  CAnimNodeTransform r;
  r.animated = animated != 0;
  std::copy(std::begin(pivot), std::end(pivot), r.pivot);
  // fmod keeps t within one loop: with last frame 100, t = 250 gives 50. A negative t stays
  // negative and falls before a key at frame 0.
  const bool first = lastFrame <= 0 || !std::isfinite(t);
  const double at = first ? 0.0 : std::fmod(static_cast<double>(t), lastFrame);
  float values[4] = {};
  if ((r.hasPosition = Sample(positionKeys, at, first, values)))
    std::copy(values, values + 3, r.position);
  // Rotation keys store the angle first and then the axis.
  if ((r.hasRotation = Sample(rotationKeys, at, first, values))) {
    r.angle = values[0];
    std::copy(values + 1, values + 4, r.axis);
  }
  if ((r.hasScale = Sample(scaleKeys, at, first, values))) std::copy(values, values + 3, r.scale);
  return r;
}

void CAnimMeshObject::ClearTracks() {
  positionKeys.clear();
  rotationKeys.clear();
  scaleKeys.clear();
  animated = 0;
  lastFrame = 0;
}

void CAnimMesh::Finish() {
  // Each object resolves its groups against the whole material list.
  for (auto& object : m_objects) object->Finish(m_materials);
}

void CAnimMesh::Reset() {
  m_objects.clear();
  m_materials.clear();
  m_object = nullptr;
  m_material = nullptr;
  // The default node holds the keys that arrive while no object is selected; only its tracks are
  // cleared here.
  m_defaultNode.ClearTracks();
}

void CAnimMesh::SetColour(int32_t r, int32_t g, int32_t b) {
  if (!m_material) return;
  // Channels are masked to 0–255 before scaling, so the 306 that ChannelOf gives for 1.2 becomes
  // 50.
  const float rgb[3] = {static_cast<float>(r & 0xFF) / 255.0f,
                        static_cast<float>(g & 0xFF) / 255.0f,
                        static_cast<float>(b & 0xFF) / 255.0f};
  // Only the diffuse, specular and transparency targets use colours; the other targets, and -1
  // before any Select, ignore them. A transparency colour marks the material additive unless it is
  // black, and then falls through to become the diffuse colour too.
  switch (m_material->colourTarget) {
    case 4:
      m_material->additive = ((r & 0xFF) | (g & 0xFF) | (b & 0xFF)) != 0;
      [[fallthrough]];
    case 1:
      std::copy(rgb, rgb + 3, m_material->diffuse);
      break;
    case 2:
      std::copy(rgb, rgb + 3, m_material->specular);
      break;
    default:
      break;
  }
}

void CAnimMesh::SetPercentage(float value) {
  if (!m_material) return;
  CAnimMaterial& m = *m_material;
  switch (m.colourTarget) {
    case 3:
      m.shininess = value;
      break;
    case 4:
      // A transparency of 0.5 gives alpha 0.5, and any nonzero transparency makes the material
      // additive.
      m.diffuse[3] = 1.0f - value;
      m.additive = value != 0.0f;
      break;
    case 5:
      // Self-illumination scales all four diffuse channels, alpha included, into the emission.
      for (int i = 0; i < 4; ++i) m.emission[i] = value * m.diffuse[i];
      break;
    default:
      break;
  }
}

void CAnimMesh::NewObject(const std::string& name) {
  auto object = std::make_unique<CAnimMeshObject>();
  object->name = name;
  m_objects.push_back(std::move(object));
  // The new object becomes current, so later vertices, faces and groups go to it; objects with
  // duplicate names are all kept, and SelectNode finds the first.
  m_object = m_objects.back().get();
}

void CAnimMesh::AddVertex(float x, float y, float z) {
  if (!m_object) return;
  CAnimMeshVertex v;
  // Positions are scaled as they arrive, so SetScale must be called before the read to take
  // effect.
  v.x = x * m_scale;
  v.y = y * m_scale;
  v.z = z * m_scale;
  m_object->vertices.push_back(v);
}

void CAnimMesh::AddTexCoord(float u, float v) {
  if (!m_object) return;
  m_object->texCoords.push_back(u);
  m_object->texCoords.push_back(v);
}

void CAnimMesh::AddFace(int32_t a, int32_t b, int32_t c) {
  if (!m_object) return;
  CAnimMeshFace f;
  f.a = a;
  f.b = b;
  f.c = c;
  // Indices are stored unchecked here; Finish drops faces that name missing vertices.
  m_object->faces.push_back(f);
}

void CAnimMesh::SetMeshMatrix(const float (&rows)[12]) {
  if (!m_object) return;
  float* m = m_object->matrix;
  // rows holds three axes and then the origin, three floats each, and each becomes one column of a
  // 4×4 matrix. Only the origin is scaled, to match the vertices, which were already scaled.
  for (int column = 0; column < 4; ++column) {
    const float k = column == 3 ? m_scale : 1.0f;
    for (int i = 0; i < 3; ++i) m[4 * column + i] = rows[3 * column + i] * k;
    m[4 * column + 3] = column == 3 ? 1.0f : 0.0f;
  }
}

void CAnimMesh::AddMaterialGroup(const std::string& material) {
  if (!m_object) return;
  m_object->groups.push_back({material, nullptr, {}});
  // The new group becomes the target of the following AddGroupFace calls.
  m_object->currentGroup = static_cast<int32_t>(m_object->groups.size()) - 1;
}

void CAnimMesh::AddGroupFace(int32_t face) {
  // Faces that arrive before any group are ignored.
  if (!m_object || m_object->currentGroup < 0) return;
  m_object->groups[static_cast<size_t>(m_object->currentGroup)].faces.push_back(face);
}

void CAnimMesh::AddSmoothingGroup(uint32_t value) {
  if (m_object) m_object->smoothing.push_back(value);
}

void CAnimMesh::NewMaterial(const std::string& name) {
  auto material = std::make_unique<CAnimMaterial>();
  material->name = name;
  m_materials.push_back(std::move(material));
  m_material = m_materials.back().get();
}

void CAnimMesh::MarkTextureMap() {
  if (!m_material) return;
  m_material->texture = nullptr;
  m_material->hasTextureMap = 1;
}

void CAnimMesh::SelectNode(const std::string& name) {
  // The current object is cleared first, so an unknown name leaves none current. Later pivots and
  // keys then go to the default node, and later geometry is ignored.
  m_object = nullptr;
  for (auto& object : m_objects)
    if (object->name == name) {
      m_object = object.get();
      return;
    }
}

void CAnimMesh::SetPivot(float x, float y, float z) {
  CAnimMeshObject& node = KeyNode();
  node.pivot[0] = x * m_scale;
  node.pivot[1] = y * m_scale;
  node.pivot[2] = z * m_scale;
}

void CAnimMesh::AddKey(std::vector<CAnimKey> CAnimMeshObject::*track, const CAnimKey& key) {
  // A key that cannot be stored is reported and dropped; the read goes on.
  CatchToFalse([&] {
    CAnimMeshObject& node = KeyNode();
    std::vector<CAnimKey>& keys = node.*track;
    // upper_bound places the key after any key with the same frame, keeping the track sorted for
    // Sample and equal-frame keys in arrival order.
    const auto at =
        std::upper_bound(keys.begin(), keys.end(), key.frame,
                         [](int32_t frame, const CAnimKey& k) { return frame < k.frame; });
    keys.insert(at, key);
    // A single key does not make the object animated, so Draw keeps using its mesh matrix.
    if (keys.size() > 1) node.animated = 1;
    node.lastFrame = std::max(node.lastFrame, key.frame);
  });
}

void CAnimMesh::AddPositionKey(int32_t frame, float x, float y, float z) {
  // Position keys are scaled like vertices; rotation and scale keys are not.
  AddKey(&CAnimMeshObject::positionKeys, {frame, {x * m_scale, y * m_scale, z * m_scale, 0.0f}});
}

void CAnimMesh::AddRotationKey(int32_t frame, float angle, float x, float y, float z) {
  AddKey(&CAnimMeshObject::rotationKeys, {frame, {angle, x, y, z}});
}

void CAnimMesh::AddScaleKey(int32_t frame, float x, float y, float z) {
  AddKey(&CAnimMeshObject::scaleKeys, {frame, {x, y, z, 0.0f}});
}

CAnimMaterial* CAnimMesh::FirstTextured() { return NextTextured(nullptr); }

CAnimMaterial* CAnimMesh::NextTextured(const CAnimMaterial* after) {
  // A null after starts from the first textured material; an after that is not in the list finds
  // nothing.
  bool passed = after == nullptr;
  for (auto& m : m_materials) {
    if (passed && m->hasTextureMap) return m.get();
    if (m.get() == after) passed = true;
  }
  return nullptr;
}

void CAnimMesh::DrawObject(const CAnimMeshObject& object, int32_t pass) {
  // Any pass other than 0 draws the additive groups.
  const auto& groups = pass == 0 ? object.groups : object.additiveGroups;
  for (const CAnimMaterialGroup& group : groups) {
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
    ApplyMaterial(group.material);
    glBegin(GL_TRIANGLES);
    for (int32_t index : group.faces) {
      const CAnimMeshFace& f = object.faces[static_cast<size_t>(index)];
      // Flat faces take one normal per face, and smoothed faces take one normal per vertex.
      if (f.smoothing == 0) glNormal3f(f.nx, f.ny, f.nz);
      for (int32_t vi : {f.a, f.b, f.c}) {
        const CAnimMeshVertex& v = object.vertices[static_cast<size_t>(vi)];
        if (object.hasTexCoords) glTexCoord2f(v.u, v.v);
        if (f.smoothing != 0) glNormal3f(v.nx, v.ny, v.nz);
        glVertex3f(v.x, v.y, v.z);
      }
    }
    glEnd();
    glPopAttrib();
  }
}

void CAnimMesh::Draw(float t, int32_t pass) {
  glPushAttrib(GL_ENABLE_BIT);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  // An animated default node moves the whole model, on top of each object's own transform.
  const bool whole = m_defaultNode.animated != 0;
  if (whole) {
    glPushMatrix();
    ApplyTransform(m_defaultNode, t);
  }
  for (const auto& object : m_objects) {
    glPushMatrix();
    // An object without animation gets back the mesh matrix whose effect Finish removed from its
    // vertices.
    if (object->animated)
      ApplyTransform(*object, t);
    else
      glMultMatrixf(object->matrix);
    DrawObject(*object, pass);
    glPopMatrix();
  }
  if (whole) glPopMatrix();
  glPopAttrib();
}

void CAnimMesh::DrawStatic(int32_t pass) {
  glPushAttrib(GL_ENABLE_BIT);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  for (const auto& object : m_objects) {
    glPushMatrix();
    // Keys are ignored here, even on animated objects.
    glMultMatrixf(object->matrix);
    DrawObject(*object, pass);
    glPopMatrix();
  }
  glPopAttrib();
}

}  // namespace animator
