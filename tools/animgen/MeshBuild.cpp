/*
 * Builds a 3DS model description in code for each mesh description: a sphere from a subdivided
 * icosahedron, tori from a grid of rings, lettering from boxes set on a dot font, and a cube left
 * to the mesh3ds library. Each geometry builder fills an object's vertices, faces and texture
 * coordinates first. OneMaterial must run afterwards, because it puts every face then present into
 * one group and gives each face a smoothing value of 1. The keyframed ring adds a node track on
 * top of its torus.
 */
#include "animgen/MeshBuild.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace korvan::animgen {

namespace ac = animcontent;
namespace m3 = mesh3ds;

namespace {

constexpr float kPi = 3.14159265358979f;

// Divides by the length, so v must not be the zero vector.
m3::Vec3f Normalised(const m3::Vec3f& v, float radius) {
  const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / length * radius, v[1] / length * radius, v[2] / length * radius};
}

// One material over every face of the object, mapped when a map is named.
void OneMaterial(m3::ModelDescription& model, const std::string& name, m3::Vec3f colour,
                 const std::string& map) {
  m3::MaterialDescription material;
  material.name = name;
  material.diffuse = colour;
  material.specular = {0.6f, 0.6f, 0.6f};
  material.shininess = 0.4f;
  material.textureMap = map;
  model.materials.push_back(material);
  // Works on the last object, so the caller must already have pushed it and filled its faces.
  m3::ObjectDescription& object = model.objects.back();
  m3::GroupDescription group{name, {}};
  for (uint32_t f = 0; f < object.faces.size(); ++f) group.faces.push_back(f);
  object.groups.push_back(group);
  object.smoothing.assign(object.faces.size(), 1);
}

// An icosahedron split twice (320 faces) on a sphere of radius 10, with
// spherical texture coordinates.
m3::ModelDescription Icosphere(const std::string& map) {
  // t is the golden ratio. The twelve points (±1, ±t, 0) and their cyclic shifts are the
  // icosahedron's corners, and the next line pushes them onto the sphere.
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<m3::Vec3f> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                              {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                              {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (auto& p : v) p = Normalised(p, 10.0f);
  std::vector<std::array<uint32_t, 3>> faces = {
      {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
      {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
      {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  // Each pass splits every triangle into four. Faces go 20, 80, 320 and vertices go 12, 42, 162,
  // gaining one per edge.
  for (int level = 0; level < 2; ++level) {
    // Midpoints are shared through this map, keyed by the ordered index pair, so the two faces on
    // an edge reuse one new vertex. The map is rebuilt on each level because the edges change.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> middles;
    auto middle = [&](uint32_t a, uint32_t b) {
      const auto key = std::minmax(a, b);
      const auto it = middles.find(key);
      if (it != middles.end()) return it->second;
      v.push_back(Normalised({v[a][0] + v[b][0], v[a][1] + v[b][1], v[a][2] + v[b][2]}, 10.0f));
      const auto index = static_cast<uint32_t>(v.size() - 1);
      middles.emplace(key, index);
      return index;
    };
    std::vector<std::array<uint32_t, 3>> finer;
    for (const auto& f : faces) {
      const uint32_t ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
      finer.push_back({f[0], ab, ca});
      finer.push_back({f[1], bc, ab});
      finer.push_back({f[2], ca, bc});
      finer.push_back({ab, bc, ca});
    }
    faces = std::move(finer);
  }
  m3::ModelDescription model;
  model.objects.push_back({});
  m3::ObjectDescription& object = model.objects.back();
  object.name = "sphere";
  object.vertices = v;
  for (const auto& f : faces) object.faces.push_back({f[0], f[1], f[2], 6});
  // u follows the longitude from atan2, mapped from -π..π into 0..1. v follows the latitude from
  // asin, mapped from -π/2..π/2 into 0..1.
  for (const auto& p : v)
    object.texCoords.push_back(
        {0.5f + std::atan2(p[2], p[0]) / (2.0f * kPi), 0.5f + std::asin(p[1] / 10.0f) / kPi});
  OneMaterial(model, "stone", {0.8f, 0.8f, 0.8f}, map);
  return model;
}

// A ring of `around` x `tube` quads (two faces each) about the y axis.
m3::ObjectDescription Torus(const std::string& name, float major, float minor, int32_t around,
                            int32_t tube) {
  m3::ObjectDescription object;
  object.name = name;
  // Both loops run to their bound inclusive, so the seam vertices are repeated at 2π with u = 4
  // and v = 1, and the texture repeats four times around. A 32 × 16 torus has 33 × 17 = 561
  // vertices and 32 × 16 × 2 = 1024 faces.
  for (int32_t i = 0; i <= around; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(around);
    for (int32_t j = 0; j <= tube; ++j) {
      const float b = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(tube);
      const float r = major + minor * std::cos(b);
      object.vertices.push_back({r * std::cos(a), minor * std::sin(b), r * std::sin(a)});
      object.texCoords.push_back({static_cast<float>(i) / static_cast<float>(around) * 4.0f,
                                  static_cast<float>(j) / static_cast<float>(tube)});
    }
  }
  // Index of ring i, tube step j in the grid of (tube + 1)-wide rows.
  const auto at = [tube](int32_t i, int32_t j) {
    return static_cast<uint32_t>(i * (tube + 1) + j);
  };
  for (int32_t i = 0; i < around; ++i)
    for (int32_t j = 0; j < tube; ++j) {
      object.faces.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1), 6});
      object.faces.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j), 6});
    }
  return object;
}

// Dots of five columns by seven rows for the letters the lettering uses.
const std::map<char, std::array<const char*, 7>>& DotFont() {
  // Each row string holds five characters: '#' is a dot and anything else leaves the cell empty.
  static const std::map<char, std::array<const char*, 7>> font = {
      {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
      {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
      {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
      {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
      {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
      {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
  };
  return font;
}

// A box of edge 2·half at a centre: 8 corners, 12 faces wound outwards.
void AddBox(m3::ObjectDescription& object, const m3::Vec3f& c, float half) {
  // Corner k takes +half on x, y or z where bit 0, 1 or 2 of k is set. kQuads names each side by
  // these bit patterns; for example {0, 2, 3, 1} all have bit 2 clear, which is the -z side.
  const auto base = static_cast<uint32_t>(object.vertices.size());
  for (int k = 0; k < 8; ++k)
    object.vertices.push_back({c[0] + (k & 1 ? half : -half), c[1] + (k & 2 ? half : -half),
                               c[2] + (k & 4 ? half : -half)});
  static const uint32_t kQuads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                        {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  // Each quad is split along its first-to-third diagonal into two triangles that keep its winding.
  for (const auto& q : kQuads) {
    object.faces.push_back({base + q[0], base + q[1], base + q[2], 6});
    object.faces.push_back({base + q[0], base + q[2], base + q[3], 6});
  }
}

m3::ModelDescription Lettering(const std::string& text) {
  m3::ModelDescription model;
  model.objects.push_back({});
  m3::ObjectDescription& object = model.objects.back();
  object.name = "lettering";
  const float pitch = 2.0f;
  // Every character takes six columns of pitch 2 (five dots and a gap), and width centres the text
  // on x = 0. For "KORVAN" the width is 6 × 6 × 2 = 72, so the first column sits at x = -36. Row 3
  // lands on y = 0.
  const float width = static_cast<float>(text.size()) * 6.0f * pitch;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto glyph = DotFont().find(text[i]);
    // A character missing from the dot font leaves an empty cell but still advances the position.
    if (glyph == DotFont().end()) continue;
    for (int32_t row = 0; row < 7; ++row)
      for (int32_t column = 0; column < 5; ++column)
        if (glyph->second[static_cast<size_t>(row)][column] == '#')
          AddBox(
              object,
              {(static_cast<float>(i) * 6.0f + static_cast<float>(column)) * pitch - width / 2.0f,
               (3.0f - static_cast<float>(row)) * pitch, 0.0f},
              pitch * 0.45f);
  }
  OneMaterial(model, "letters", {0.9f, 0.7f, 0.2f}, "");
  return model;
}

}  // namespace

m3::ModelDescription BuildMesh(const ac::MeshDescription& mesh) {
  // Only the cube takes every named map; every other kind uses the first map, or none.
  const std::string map = mesh.textureMaps.empty() ? "" : mesh.textureMaps.front();
  switch (mesh.kind) {
    case ac::MeshKind::TexturedCube:
      return m3::Cube(10.0f, mesh.textureMaps);
    case ac::MeshKind::Icosphere:
      return Icosphere(map);
    case ac::MeshKind::Torus: {
      m3::ModelDescription model;
      model.objects.push_back(Torus("torus", 10.0f, 3.5f, 32, 16));
      OneMaterial(model, "skin", {1.0f, 1.0f, 1.0f}, map);
      return model;
    }
    case ac::MeshKind::KeyframedRing: {
      m3::ModelDescription model;
      model.objects.push_back(Torus("ring", 12.0f, 1.0f, 48, 8));
      OneMaterial(model, "chrome", {0.7f, 0.8f, 1.0f}, "");
      // A turn about the tilted axis and a bob up and down over 100 frames.
      model.nodes.push_back({"ring",
                             {0.0f, 0.0f, 0.0f},
                             {{0, 0, 0, 0}, {50, 0, 4, 0}, {100, 0, 0, 0}},
                             {{0, 0, 0.3f, 1, 0}, {50, kPi, 0.3f, 1, 0}, {100, kPi, 0.3f, 1, 0}},
                             {{0, 1, 1, 1}, {50, 1.2f, 1.2f, 1.2f}, {100, 1, 1, 1}}});
      return model;
    }
    case ac::MeshKind::Lettering:
      return Lettering(mesh.text);
  }
  // Reached only for a value outside the enumerators, and yields an empty model.
  return {};
}

}  // namespace korvan::animgen
