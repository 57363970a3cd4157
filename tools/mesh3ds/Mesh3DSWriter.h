#pragma once
// Writes 3DS mesh files. The chunk helpers put any chunk together (with a
// forced size for damaged files); Write builds a whole file from a model
// description; DamagedVariants spoils a good file in the ways a reader must
// survive.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvan::mesh3ds {

using Bytes = std::string;

// Chunk identifiers the animator reads.
enum ChunkId : uint16_t {
  kMain = 0x4D4D,
  kEditor = 0x3D3D,
  kObject = 0x4000,
  kTriMesh = 0x4100,
  kVertices = 0x4110,
  kFaces = 0x4120,
  kFaceMaterial = 0x4130,
  kTexCoords = 0x4140,
  kSmoothing = 0x4150,
  kMeshMatrix = 0x4160,
  kMaterial = 0xAFFF,
  kMaterialName = 0xA000,
  kAmbient = 0xA010,
  kDiffuse = 0xA020,
  kSpecular = 0xA030,
  kShininess = 0xA040,
  kTransparency = 0xA050,
  kSelfIllumination = 0xA084,
  kTextureMap = 0xA200,
  kMapFileName = 0xA300,
  kColourFloat = 0x0010,
  kColourByte = 0x0011,
  kPercentInt = 0x0030,
  kPercentFloat = 0x0031,
  kKeyframer = 0xB000,
  kObjectNode = 0xB002,
  kNodeHeader = 0xB010,
  kPivot = 0xB013,
  kPositionTrack = 0xB020,
  kRotationTrack = 0xB021,
  kScaleTrack = 0xB022,
  kViewport = 0x3DAA,
};

Bytes U16(uint32_t value);
Bytes U32(uint32_t value);
Bytes F32(float value);
// A name with its terminating zero.
Bytes Name(const std::string& text);
// A chunk whose size counts its six header bytes; sizeOverride >= 0 writes
// that size instead (damaged files).
Bytes Chunk(uint16_t id, const Bytes& payload, int64_t sizeOverride = -1);

using Vec3f = std::array<float, 3>;
// Vertex indices A, B, C and the flag word (6: keep the order).
using Face = std::array<uint32_t, 4>;

Bytes VertexList(const std::vector<Vec3f>& vertices);
// The face list with its sub-chunks (material groups, smoothing) inside.
Bytes FaceList(const std::vector<Face>& faces, const Bytes& inside = {});
Bytes MaterialGroup(const std::string& material, const std::vector<uint32_t>& faces);
Bytes Smoothing(const std::vector<uint32_t>& groups);
Bytes TexCoordList(const std::vector<std::array<float, 2>>& coordinates);
// Four rows of three: x axis, y axis, z axis, origin.
Bytes MeshMatrix(const std::array<float, 12>& rows);
// A named object holding a triangle mesh made of these chunks.
Bytes Object(const std::string& name, const Bytes& meshChunks);
// A keyframe track: per key the frame then the values (3 or 4 floats);
// count >= 0 writes that key count instead of the real one.
Bytes Track(uint16_t id, const std::vector<std::vector<float>>& keys, int count = -1);
// Main chunk with an editor chunk around the given chunks.
Bytes MainWithEditor(const Bytes& editorChunks, const Bytes& afterEditor = {});

// A whole model.
struct MaterialDescription {
  std::string name;
  Vec3f diffuse{1.0f, 1.0f, 1.0f};
  Vec3f specular{0.0f, 0.0f, 0.0f};
  float shininess = 0.0f;
  float transparency = 0.0f;  // a fraction; 0 writes no chunk
  std::string textureMap;     // empty: no map
};
struct GroupDescription {
  std::string material;
  std::vector<uint32_t> faces;
};
struct ObjectDescription {
  std::string name;
  std::vector<Vec3f> vertices;
  std::vector<Face> faces;
  std::vector<std::array<float, 2>> texCoords;
  std::vector<GroupDescription> groups;
  std::vector<uint32_t> smoothing;
  std::array<float, 12> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
};
struct NodeDescription {
  std::string name;
  Vec3f pivot{0.0f, 0.0f, 0.0f};
  std::vector<std::vector<float>> positionKeys;  // frame, x, y, z
  std::vector<std::vector<float>> rotationKeys;  // frame, angle, axis x, y, z
  std::vector<std::vector<float>> scaleKeys;     // frame, x, y, z
};
struct ModelDescription {
  std::vector<MaterialDescription> materials;
  std::vector<ObjectDescription> objects;
  std::vector<NodeDescription> nodes;
};

Bytes Write(const ModelDescription& model);

// A cube of edge 2·half about the origin, 12 faces smoothed flat (group 0),
// each side its own material group "side0" … "side5" with texture
// coordinates per corner; materials named as given textured with their map.
ModelDescription Cube(float half, const std::vector<std::string>& textureMaps);
// A flat grid of about `faces` triangles in one object and one material.
ModelDescription Grid(int32_t faces);

// Damaged copies of a good file: cut at several points, chunk sizes 0, 5
// and past the end, a count past its chunk, a name without its zero.
std::vector<std::pair<std::string, Bytes>> DamagedVariants(const Bytes& good);

}  // namespace korvan::mesh3ds
