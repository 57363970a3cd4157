/*
 * Builds 3DS files byte by byte. The number helpers write little-endian fields, Chunk wraps a
 * payload under a six-byte header, and the list helpers nest these into mesh, material and
 * keyframe chunks. Write assembles a whole file from a ModelDescription. Cube and Grid fill such
 * descriptions, and DamagedVariants cuts or extends a finished file. Each builder returns a
 * complete byte string, so a parent chunk takes its size from children that are already built and
 * no size is patched afterwards.
 */
#include "mesh3ds/Mesh3DSWriter.h"

#include <algorithm>
#include <cstring>

namespace korvan::mesh3ds {

// Low byte first. Bits above 16 are dropped, so a count of 65536 is written as 0.
Bytes U16(uint32_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// Two 16-bit halves, low half first: U32(0x01020304) gives the bytes 04 03 02 01.
Bytes U32(uint32_t value) { return U16(value & 0xFFFF) + U16(value >> 16); }

// The float's bit pattern is copied with memcpy, then written little-endian like any 32-bit value.
Bytes F32(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return U32(bits);
}

Bytes Name(const std::string& text) { return text + Bytes(1, '\0'); }

// The size counts the two id bytes and the four size bytes, so a 3-byte payload gives size 9. An
// override changes only the field: the payload is still written whole.
Bytes Chunk(uint16_t id, const Bytes& payload, int64_t sizeOverride) {
  const uint32_t size = sizeOverride >= 0 ? static_cast<uint32_t>(sizeOverride)
                                          : static_cast<uint32_t>(payload.size() + 6);
  return U16(id) + U32(size) + payload;
}

// A 16-bit count, then 12 bytes per vertex: two vertices make a 26-byte payload and a 32-byte
// chunk.
Bytes VertexList(const std::vector<Vec3f>& vertices) {
  Bytes p = U16(static_cast<uint32_t>(vertices.size()));
  for (const Vec3f& v : vertices) p += F32(v[0]) + F32(v[1]) + F32(v[2]);
  return Chunk(kVertices, p);
}

// Each face takes eight bytes, with its indices cut to 16 bits. The sub-chunks follow the face
// data inside the same chunk, so the face chunk's size includes them.
Bytes FaceList(const std::vector<Face>& faces, const Bytes& inside) {
  Bytes p = U16(static_cast<uint32_t>(faces.size()));
  for (const Face& f : faces) p += U16(f[0]) + U16(f[1]) + U16(f[2]) + U16(f[3]);
  return Chunk(kFaces, p + inside);
}

// The material name with its zero, a 16-bit count, then one 16-bit face index per face.
Bytes MaterialGroup(const std::string& material, const std::vector<uint32_t>& faces) {
  Bytes p = Name(material) + U16(static_cast<uint32_t>(faces.size()));
  for (uint32_t f : faces) p += U16(f);
  return Chunk(kFaceMaterial, p);
}

// Only the 32-bit group words are written, with no count before them.
Bytes Smoothing(const std::vector<uint32_t>& groups) {
  Bytes p;
  for (uint32_t g : groups) p += U32(g);
  return Chunk(kSmoothing, p);
}

// A 16-bit count, then two floats per coordinate pair.
Bytes TexCoordList(const std::vector<std::array<float, 2>>& coordinates) {
  Bytes p = U16(static_cast<uint32_t>(coordinates.size()));
  for (const auto& uv : coordinates) p += F32(uv[0]) + F32(uv[1]);
  return Chunk(kTexCoords, p);
}

// Twelve floats: a 48-byte payload and a 54-byte chunk.
Bytes MeshMatrix(const std::array<float, 12>& rows) {
  Bytes p;
  for (float f : rows) p += F32(f);
  return Chunk(kMeshMatrix, p);
}

// The name comes first, then a triangle-mesh chunk that wraps the given mesh chunks.
Bytes Object(const std::string& name, const Bytes& meshChunks) {
  return Chunk(kObject, Name(name) + Chunk(kTriMesh, meshChunks));
}

Bytes Track(uint16_t id, const std::vector<std::vector<float>>& keys, int count) {
  // Ten zero bytes come before the key count and a zero word after it. A given count replaces the
  // real one, so the written count can disagree with the keys that follow.
  Bytes p = Bytes(10, '\0') + U16(static_cast<uint32_t>(count >= 0 ? count : keys.size())) + U16(0);
  for (const auto& key : keys) {
    // The frame is key[0] cut to 16 bits, followed by four zero bytes. An empty key still writes
    // these six bytes and no values.
    p += U16(key.empty() ? 0u : static_cast<uint32_t>(key[0])) + U32(0);
    for (size_t i = 1; i < key.size(); ++i) p += F32(key[i]);
  }
  return Chunk(id, p);
}

// afterEditor lands inside the main chunk, after the editor chunk.
Bytes MainWithEditor(const Bytes& editorChunks, const Bytes& afterEditor) {
  return Chunk(kMain, Chunk(kEditor, editorChunks) + afterEditor);
}

namespace {

// The target chunk holds a single float-colour sub-chunk of three floats.
Bytes FloatColour(uint16_t target, const Vec3f& c) {
  return Chunk(target, Chunk(kColourFloat, F32(c[0]) + F32(c[1]) + F32(c[2])));
}

// Name, diffuse, specular and shininess are always written. Transparency is written only when it
// is nonzero. A texture map is written only when a file is named, and it always carries the
// percentage 100.
Bytes Material(const MaterialDescription& m) {
  Bytes p = Chunk(kMaterialName, Name(m.name)) + FloatColour(kDiffuse, m.diffuse) +
            FloatColour(kSpecular, m.specular) +
            Chunk(kShininess, Chunk(kPercentFloat, F32(m.shininess)));
  if (m.transparency != 0.0f) p += Chunk(kTransparency, Chunk(kPercentFloat, F32(m.transparency)));
  if (!m.textureMap.empty())
    p += Chunk(kTextureMap, Chunk(kPercentInt, U16(100)) + Chunk(kMapFileName, Name(m.textureMap)));
  return Chunk(kMaterial, p);
}

// Material groups and smoothing go inside the face chunk. The mesh chunks come in the order
// vertices, optional texture coordinates, matrix, faces.
Bytes ObjectChunk(const ObjectDescription& o) {
  Bytes groups;
  for (const GroupDescription& g : o.groups) groups += MaterialGroup(g.material, g.faces);
  if (!o.smoothing.empty()) groups += Smoothing(o.smoothing);
  Bytes mesh = VertexList(o.vertices);
  if (!o.texCoords.empty()) mesh += TexCoordList(o.texCoords);
  mesh += MeshMatrix(o.matrix) + FaceList(o.faces, groups);
  return Object(o.name, mesh);
}

// Header (name and three 16-bit words), pivot, then the tracks in the order position, rotation,
// scale.
Bytes Node(const NodeDescription& n) {
  Bytes p = Chunk(kNodeHeader, Name(n.name) + U16(0) + U16(0) + U16(0xFFFF)) +
            Chunk(kPivot, F32(n.pivot[0]) + F32(n.pivot[1]) + F32(n.pivot[2])) +
            Track(kPositionTrack, n.positionKeys) + Track(kRotationTrack, n.rotationKeys) +
            Track(kScaleTrack, n.scaleKeys);
  return Chunk(kObjectNode, p);
}

}  // namespace

Bytes Write(const ModelDescription& model) {
  // A version chunk and a mesh version chunk, which the reader skips.
  Bytes editor = Chunk(0x3D3E, U32(3));
  // All materials come before all objects inside the editor chunk.
  for (const MaterialDescription& m : model.materials) editor += Material(m);
  for (const ObjectDescription& o : model.objects) editor += ObjectChunk(o);
  Bytes keyframer;
  // The keyframer chunk is added only when nodes exist. Without nodes the main chunk holds only
  // the version chunk and the editor chunk.
  if (!model.nodes.empty()) {
    Bytes nodes;
    for (const NodeDescription& n : model.nodes) nodes += Node(n);
    keyframer = Chunk(kKeyframer, nodes);
  }
  return Chunk(kMain, Chunk(0x0002, U32(3)) + Chunk(kEditor, editor) + keyframer);
}

ModelDescription Cube(float half, const std::vector<std::string>& textureMaps) {
  ModelDescription model;
  // There is at least one material. With no maps, one untextured "white" is made; otherwise one
  // material per map, named "tex0", "tex1" and so on.
  for (size_t i = 0; i < std::max<size_t>(textureMaps.size(), 1); ++i) {
    MaterialDescription m;
    m.name = textureMaps.empty() ? "white" : "tex" + std::to_string(i);
    if (!textureMaps.empty()) m.textureMap = textureMaps[i];
    model.materials.push_back(m);
  }
  // Per side: the outward normal n and two edges u, v with u × v = n, so
  // that the corners run counter-clockwise seen from outside.
  struct Side {
    Vec3f n, u, v;
  };
  const Side sides[6] = {
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
  };
  ObjectDescription o;
  o.name = "cube";
  for (auto& m : model.materials) o.groups.push_back({m.name, {}});
  // Corner offsets along u and v. For side 0, corner (-1, -1) gives half·(-1, -1, 1). Texture
  // coordinates map -1..1 onto 0..1.
  const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int s = 0; s < 6; ++s) {
    const uint32_t base = static_cast<uint32_t>(o.vertices.size());
    for (const auto& c : corner) {
      Vec3f p;
      for (int k = 0; k < 3; ++k)
        p[k] = half * (sides[s].n[k] + c[0] * sides[s].u[k] + c[1] * sides[s].v[k]);
      o.vertices.push_back(p);
      o.texCoords.push_back({(c[0] + 1) / 2, (c[1] + 1) / 2});
    }
    // Sides are shared round-robin among the groups: with one material all six sides fall in one
    // group, with two the sides alternate.
    GroupDescription& g = o.groups[static_cast<size_t>(s) % o.groups.size()];
    g.faces.push_back(static_cast<uint32_t>(o.faces.size()));
    // Two triangles per side share the diagonal from base to base+2, giving 24 vertices and 12
    // faces in all.
    o.faces.push_back({base, base + 1, base + 2, 6});
    g.faces.push_back(static_cast<uint32_t>(o.faces.size()));
    o.faces.push_back({base, base + 2, base + 3, 6});
    o.smoothing.push_back(0);
    o.smoothing.push_back(0);
  }
  model.objects.push_back(std::move(o));
  return model;
}

ModelDescription Grid(int32_t faces) {
  // Face and vertex counts are 16-bit: objects of at most 128 × 128 cells.
  constexpr int32_t kCells = 128;
  ModelDescription model;
  model.materials.push_back({});
  model.materials.back().name = "grid";
  // Rounds up to whole quads of two triangles each, with at least one quad: 5 faces give 3 quads
  // (6 triangles), and 0 or a negative count gives 1 quad.
  const int32_t quads = std::max(1, (faces + 1) / 2);
  int32_t made = 0;
  // Each part takes at most 16384 quads. A full part has 129·129 = 16641 vertices and 32768 faces,
  // both within 16 bits.
  for (int32_t part = 0; made < quads; ++part) {
    const int32_t here = std::min(quads - made, kCells * kCells);
    const int32_t columns = std::min(here, kCells);
    // Example with here = 300: columns is 128 and rows is 3, with 44 quads in the last row and 516
    // vertices.
    const int32_t rows = (here + columns - 1) / columns;
    ObjectDescription o;
    o.name = "grid" + std::to_string(part);
    for (int32_t y = 0; y <= rows; ++y)
      for (int32_t x = 0; x <= columns; ++x)
        o.vertices.push_back({static_cast<float>(x), static_cast<float>(y + part * kCells), 0.0f});
    GroupDescription g{"grid", {}};
    for (int32_t q = 0; q < here; ++q) {
      const uint32_t x = static_cast<uint32_t>(q % columns), y = static_cast<uint32_t>(q / columns);
      // a is the quad's lower-left vertex and c the vertex one row above it. The triangles are a,
      // a+1, c+1 and a, c+1, c.
      const uint32_t a = y * static_cast<uint32_t>(columns + 1) + x;
      const uint32_t c = a + static_cast<uint32_t>(columns + 1);
      g.faces.push_back(static_cast<uint32_t>(o.faces.size()));
      o.faces.push_back({a, a + 1, c + 1, 6});
      g.faces.push_back(static_cast<uint32_t>(o.faces.size()));
      o.faces.push_back({a, c + 1, c, 6});
      o.smoothing.push_back(1);
      o.smoothing.push_back(1);
    }
    o.groups.push_back(std::move(g));
    model.objects.push_back(std::move(o));
    made += here;
  }
  return model;
}

// Cut variants keep a prefix of good; an empty input gives empty cuts. Each other variant appends
// one damaged chunk after the intact file, so the damage starts only past its end.
std::vector<std::pair<std::string, Bytes>> DamagedVariants(const Bytes& good) {
  // The bytes of a single vertex, used where the vertex count claims three.
  const Bytes vertex = F32(1) + F32(2) + F32(3);
  std::vector<std::pair<std::string, Bytes>> out = {
      {"cut-third", good.substr(0, good.size() / 3)},
      {"cut-half", good.substr(0, good.size() / 2)},
      {"cut-last-byte", good.substr(0, good.size() ? good.size() - 1 : 0)},
      {"size-0", good + Chunk(0x1234, "", 0)},
      {"size-5", good + Chunk(kMain, "", 5)},
      {"size-past-end", good + Chunk(0x7777, "xy", 0x7FFFFFFF)},
      {"vertex-count-past-chunk",
       good + MainWithEditor(Object("o", Chunk(kVertices, U16(3) + vertex)))},
      {"name-without-zero", good + MainWithEditor(Chunk(kObject, "abc"))},
      {"group-count-past-chunk",
       good + MainWithEditor(Object("o", Chunk(kFaceMaterial, Name("m") + U16(5) + U16(0))))},
      {"track-count-past-chunk",
       good + Chunk(kKeyframer, Track(kPositionTrack, {{0, 1, 2, 3}}, 2))},
      {"indices-past-vertices",
       good + MainWithEditor(
                  Object("o", VertexList({{0, 0, 0}}) +
                                  FaceList({{7, 8, 65535, 6}}, MaterialGroup("m", {0, 3, 900}))))},
  };
  return out;
}

}  // namespace korvan::mesh3ds
