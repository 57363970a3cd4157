// The animator's bundled content in one description: the pictures of its
// resource file (textures.erf) and its meshes (.3ds). korvan_animgen draws
// and writes them from this table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvan::animcontent {

enum class PictureKind {
  Logo,         // the module's own picture "LOGO"
  SkyboxFace,   // one face of a sky box: a 3D noise field sampled on the cube
  Clouds,       // a sky wall of soft clouds (tiles both ways)
  Waves,        // a sky wall of bands of waves (tiles both ways)
  Skyline,      // a sky wall of a city skyline at dusk
  Aurora,       // a sky wall of curtains of light
  StarSprite,   // a star with rays on transparent black
  LightSprite,  // a soft round glow
  TunnelSkin,   // rings and panels for the inside of a tube
  Stone,        // an L-system surface: cobbles
  Leaf,         // an L-system surface: veined green
};

struct PictureDescription {
  std::string name;
  PictureKind kind;
  int32_t width, height;
  int32_t bits;          // 8, 24 or 32 in the file
  int32_t face = 0;      // sky box face: 0 front, 1 left, 2 back, 3 right, 4 top, 5 bottom
  uint32_t seed = 0;     // noise field
  uint32_t colourA = 0;  // 0xRRGGBB
  uint32_t colourB = 0;
};

enum class MeshKind { TexturedCube, Icosphere, Torus, KeyframedRing, Lettering };

struct MeshDescription {
  std::string file;  // in the 3D resource folder
  MeshKind kind;
  std::string text;                      // lettering
  std::vector<std::string> textureMaps;  // picture names the materials map
};

// One scene object saved alone as a mini mix of the sample library.
enum class ObjectKind { Skybox, Skywall, Fluids, Mesh, Stars, Tunnel, LSystem };

struct MixDescription {
  std::string folder;  // below the sample library, e.g. "BACKGROUNDS/BG1"
  std::string name;    // the file is <name>.mix
  ObjectKind kind;
  // "Funktion" (motion, wall, fluid or star programme); a sky box's
  // "Kamerafunktion"; an L-system's "Depth".
  int32_t function;
  std::vector<std::string> textures;  // slots front, left, back, right, top, bottom
  std::string mesh;                   // mesh objects: the file in the 3D resource folder
  std::string description = {};       // L-systems: the rules and seeds it grows from
};

const std::vector<PictureDescription>& Pictures();
const std::vector<MixDescription>& Mixes();
const std::vector<MeshDescription>& Meshes();

// The six faces of a sky box as the animator draws them: corners seen from
// inside, texture coordinates (0, 0), (1, 0), (1, 1), (0, 1) at the corners.
extern const float kSkyboxCorners[6][4][3];
extern const char* const kSkyboxFaceNames[6];

}  // namespace korvan::animcontent
