#include "animator/AnimatorContent.h"

namespace korvan::animcontent {

const float kSkyboxCorners[6][4][3] = {
    {{-10, -10, -10}, {10, -10, -10}, {10, 10, -10}, {-10, 10, -10}},  // front
    {{-10, -10, 10}, {-10, -10, -10}, {-10, 10, -10}, {-10, 10, 10}},  // left
    {{10, -10, 10}, {-10, -10, 10}, {-10, 10, 10}, {10, 10, 10}},      // back
    {{10, -10, -10}, {10, -10, 10}, {10, 10, 10}, {10, 10, -10}},      // right
    {{-10, 10, -10}, {10, 10, -10}, {10, 10, 10}, {-10, 10, 10}},      // top
    {{-10, -10, 10}, {10, -10, 10}, {10, -10, -10}, {-10, -10, -10}},  // bottom
};
const char* const kSkyboxFaceNames[6] = {"FRONT", "LEFT", "BACK", "RIGHT", "TOP", "BOTTOM"};

namespace {

// Three sky boxes: a day sky, a nebula, a sunset; faces 128 pixels square.
void AddSkybox(std::vector<PictureDescription>& out, const std::string& name, uint32_t seed,
               uint32_t a, uint32_t b) {
  for (int32_t face = 0; face < 6; ++face)
    out.push_back({name + "_" + kSkyboxFaceNames[face], PictureKind::SkyboxFace, 128, 128, 24, face,
                   seed, a, b});
}

std::vector<PictureDescription> MakePictures() {
  std::vector<PictureDescription> p;
  p.push_back({"LOGO", PictureKind::Logo, 256, 64, 32, 0, 0, 0xFFFFFF, 0x3080FF});
  AddSkybox(p, "SKY1", 11, 0x4A7FD0, 0xF4F8FF);
  AddSkybox(p, "SKY2", 23, 0x05020F, 0xB040C0);
  AddSkybox(p, "SKY3", 37, 0xF08030, 0x301050);
  p.push_back({"WALL_CLOUDS", PictureKind::Clouds, 256, 128, 24, 0, 41, 0x3070C0, 0xFFFFFF});
  p.push_back({"WALL_WAVES", PictureKind::Waves, 256, 128, 24, 0, 43, 0x003050, 0x40C0E0});
  p.push_back({"WALL_SKYLINE", PictureKind::Skyline, 256, 128, 24, 0, 47, 0xF06020, 0x101018});
  p.push_back({"WALL_AURORA", PictureKind::Aurora, 256, 128, 24, 0, 53, 0x20FF90, 0x000814});
  p.push_back({"STAR", PictureKind::StarSprite, 64, 64, 32, 0, 0, 0xFFFFE0, 0});
  p.push_back({"LIGHT", PictureKind::LightSprite, 64, 64, 8, 0, 0, 0xFFFFFF, 0});
  p.push_back({"TUNNEL", PictureKind::TunnelSkin, 128, 128, 24, 0, 59, 0x40D0FF, 0x101830});
  p.push_back({"LSYS_STONE", PictureKind::Stone, 64, 64, 24, 0, 61, 0x908070, 0x403830});
  p.push_back({"LSYS_LEAF", PictureKind::Leaf, 64, 64, 24, 0, 67, 0x40A030, 0xC0F080});
  return p;
}

std::vector<MeshDescription> MakeMeshes() {
  return {
      {"cube.3ds",
       MeshKind::TexturedCube,
       "",
       {"SKY1_FRONT", "SKY1_LEFT", "SKY1_BACK", "SKY1_RIGHT", "SKY1_TOP", "SKY1_BOTTOM"}},
      {"icosphere.3ds", MeshKind::Icosphere, "", {"LSYS_STONE"}},
      {"torus.3ds", MeshKind::Torus, "", {"TUNNEL"}},
      {"ring.3ds", MeshKind::KeyframedRing, "", {}},
      {"korvan.3ds", MeshKind::Lettering, "KORVAN", {}},
  };
}

std::vector<std::string> SkyboxFaces(const std::string& name) {
  std::vector<std::string> faces;
  for (const char* face : kSkyboxFaceNames) faces.push_back(name + "_" + face);
  return faces;
}

// L-system descriptions (see the animator's L-system shape): a rule is
// '#(' polygon size, pattern, offset x y z, turn x y z, scale, texture
// shift u v, the rules of children 1 to 5 ')', a seed is '*(' front rule,
// back rule, texture u v, corner count, corners ')', all in thousandths
// where fractions. Texture coordinates start in the middle of the picture
// and stay well inside it.
//
// A square base raised level by level into a twisting tower of smaller
// squares; every side gets a panel with a stud on it.
const char* const kStoneTower =
    "#(4,3,0,0,350,0,0,20,750,0,60,1,2,2,2,2) "
    "#(4,3,0,0,80,0,0,0,600,50,0,3,0,0,0,0) "
    "#(4,0,0,0,250,0,0,0,0,30,30) "
    "*(1,0,500,500,4,-30,-30,0,30,-30,0,30,30,0,-30,30,0)";
// A triangle whose corners and middle fold up again and again, turning a
// little each time: a veined leaf, grown on both sides.
const char* const kLeaf =
    "#(3,2,0,0,120,0,0,30,500,40,30,1,1,1,1) "
    "*(1,1,500,500,3,0,-45,0,35,25,0,-35,25,0)";

std::vector<MixDescription> MakeMixes() {
  return {
      {"BACKGROUNDS/BG1", "Day sky", ObjectKind::Skybox, 1, SkyboxFaces("SKY1"), ""},
      {"BACKGROUNDS/BG1", "Nebula", ObjectKind::Skybox, 2, SkyboxFaces("SKY2"), ""},
      {"BACKGROUNDS/BG1", "Sunset", ObjectKind::Skybox, 0, SkyboxFaces("SKY3"), ""},
      {"BACKGROUNDS/BG2", "Clouds", ObjectKind::Skywall, 0, {"WALL_CLOUDS"}, ""},
      {"BACKGROUNDS/BG2", "Waves", ObjectKind::Skywall, 1, {"WALL_WAVES"}, ""},
      {"BACKGROUNDS/BG2", "Skyline", ObjectKind::Skywall, 2, {"WALL_SKYLINE"}, ""},
      {"BACKGROUNDS/BG2", "Aurora", ObjectKind::Skywall, 3, {"WALL_AURORA"}, ""},
      {"BACKGROUNDS/BG3", "Swirls", ObjectKind::Fluids, 0, {}, ""},
      {"BACKGROUNDS/BG3", "Streams", ObjectKind::Fluids, 1, {}, ""},
      {"OBJECTS/OB1", "Sky cube", ObjectKind::Mesh, 1, SkyboxFaces("SKY1"), "cube.3ds"},
      {"OBJECTS/OB1", "Stone ball", ObjectKind::Mesh, 2, {"LSYS_STONE"}, "icosphere.3ds"},
      {"OBJECTS/OB2", "Torus", ObjectKind::Mesh, 3, {"TUNNEL"}, "torus.3ds"},
      {"OBJECTS/OB2", "Ring", ObjectKind::Mesh, 0, {}, "ring.3ds"},
      {"OBJECTS/OB3", "Korvan", ObjectKind::Mesh, 1, {}, "korvan.3ds"},
      {"OBJECTS/OB4", "Star field", ObjectKind::Stars, 0, {"STAR"}, ""},
      {"OBJECTS/OB4", "Fountain", ObjectKind::Stars, 1, {"STAR"}, ""},
      {"OBJECTS/OB5", "Tunnel", ObjectKind::Tunnel, 0, {"TUNNEL"}, ""},
      {"OBJECTS/OB5", "Stone tower", ObjectKind::LSystem, 6, {"LSYS_STONE"}, "", kStoneTower},
      {"OBJECTS/OB5", "Leaf", ObjectKind::LSystem, 5, {"LSYS_LEAF"}, "", kLeaf},
  };
}

}  // namespace

const std::vector<MixDescription>& Mixes() {
  static const std::vector<MixDescription> mixes = MakeMixes();
  return mixes;
}

const std::vector<PictureDescription>& Pictures() {
  static const std::vector<PictureDescription> pictures = MakePictures();
  return pictures;
}

const std::vector<MeshDescription>& Meshes() {
  static const std::vector<MeshDescription> meshes = MakeMeshes();
  return meshes;
}

}  // namespace korvan::animcontent
