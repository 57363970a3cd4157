/*
 * Builds the bundled demo scene inside an animator module and takes it down again. The constructor
 * first points the module at the resource folder, using only the folder's own name and its parent.
 * It then creates and owns the scene objects and pictures, wires the six sky faces into both the
 * sky box and the cube, and realizes every object. After that it places the sky box on a
 * background track at position 0 and each foreground object on its own track after it. The
 * destructor removes every track from the module before emptying it. That order matters because
 * the module only borrows these objects.
 */
#include "animgen/BundledScene.h"

#include <filesystem>

#include "interfaces/ZvGuids.h"

namespace korvan::animgen {

using quillet::UNIPARAM;

namespace {

const quillet::ZVGUID* const kFaces[6] = {
    &quillet::GUID_TextureFront, &quillet::GUID_TextureLeft, &quillet::GUID_TextureBack,
    &quillet::GUID_TextureRight, &quillet::GUID_TextureTop,  &quillet::GUID_TextureBottom};
const char* const kFaceNames[6] = {"FRONT", "LEFT", "BACK", "RIGHT", "TOP", "BOTTOM"};

}  // namespace

BundledScene::BundledScene(animator::CAnimatorDisplayModule& module,
                           const std::string& resourceFolder, bool starsAndTunnel)
    : m_module(module) {
  // Names relative to the folder that holds the resource folder, as the
  // program gives them: what a saved mix stores holds no path of this machine.
  const std::filesystem::path folder = std::filesystem::path(resourceFolder).lexically_normal();
  const std::filesystem::path inside =
      folder.has_filename() ? folder : folder.parent_path();  // no trailing "/"
  module.SetHomeFolder(inside.parent_path().string());
  const std::string name = inside.filename().string();
  const std::string erf = name + "/textures.erf";
  module.SetParam(quillet::GUID_BitmapResourceFile, UNIPARAM::FromText(erf.c_str()));
  module.SetParam(quillet::GUID_ObjectPath, UNIPARAM::FromText(name.c_str()));
  // The module is realized only after its resource file and object path are set, and before any
  // object is created from it.
  module.Realize();
  // The vectors own what the lambdas create, and callers get raw pointers. Those pointers stay
  // valid because each unique_ptr keeps its target when the vector grows.
  auto make = [&](const quillet::ZVGUID& type) {
    m_objects.emplace_back(module.CreateArrangeObj(type));
    return m_objects.back().get();
  };
  auto picture = [&](const std::string& name) {
    m_pictures.emplace_back(module.CreatePropertyObj(quillet::GUID_Texture, name.c_str()));
    return m_pictures.back().get();
  };
  // The sky box and the cube share the six faces of the first sky box; the
  // camera orbits and the cube turns.
  quillet::IArrangeObj* box = make(quillet::GUID_SkyboxClip);
  quillet::IArrangeObj* cube = make(quillet::GUID_3DSClip);
  // Each face picture is created once and handed to both objects, so m_pictures holds six sky
  // pictures, not twelve.
  for (int face = 0; face < 6; ++face) {
    quillet::IPropertyObj* p = picture(std::string("SKY1_") + kFaceNames[face]);
    box->SetPropertyObj(*kFaces[face], p);
    cube->SetPropertyObj(*kFaces[face], p);
  }
  cube->SetParam(quillet::GUID_AnimFileName, UNIPARAM::FromText("cube.3ds"));
  box->SetParam(quillet::GUID_CameraFunction, UNIPARAM::FromInt(1));
  cube->SetParam(quillet::GUID_AnimFunction, UNIPARAM::FromInt(1));
  std::vector<quillet::IArrangeObj*> foreground = {cube};
  if (starsAndTunnel) {
    quillet::IArrangeObj* stars = make(quillet::GUID_StarsClip);
    stars->SetParam(quillet::GUID_AnimFunction, UNIPARAM::FromInt(1));
    stars->SetPropertyObj(quillet::GUID_TextureFront, picture("STAR"));
    quillet::IArrangeObj* tunnel = make(quillet::GUID_TunnelClip);
    tunnel->SetPropertyObj(quillet::GUID_TextureFront, picture("TUNNEL"));
    foreground.push_back(stars);
    foreground.push_back(tunnel);
  }
  // Objects are realized only after all their parameters and pictures are set.
  for (auto& object : m_objects) object->Realize();
  m_background.InsertArrangeObj(box, 0.0, 1e6, 0.0);
  module.InsertTopObj(&m_background, 0);
  for (quillet::IArrangeObj* object : foreground) {
    m_tracks.push_back(std::make_unique<animator::CAnimObjTrack>());
    m_tracks.back()->InsertArrangeObj(object, 0.0, 1e6, 0.0);
    // The background takes slot 0. The foreground tracks follow as 1, 2, 3 in the order cube,
    // stars, tunnel.
    module.InsertTopObj(m_tracks.back().get(), static_cast<int>(m_tracks.size()));
  }
}

// Tracks leave the module before their children are emptied, and the background goes last. The
// members are then destroyed in reverse order, so the tracks go before the objects they held.
BundledScene::~BundledScene() {
  for (auto& track : m_tracks) {
    m_module.RemoveTopObj(track.get());
    track->EmptyChildren();
  }
  m_module.RemoveTopObj(&m_background);
  m_background.EmptyChildren();
}

}  // namespace korvan::animgen
