// A scene of the bundled content in an animator module: the first sky box
// around the textured cube, with the star fountain and the tunnel when
// asked for. Pictures and meshes come from a resource folder (textures.erf
// and the .3ds files). The tracks are the scene's; it takes them out of the
// module when it goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "animator/AnimatorModule.h"

namespace korvan::animgen {

class BundledScene {
 public:
  BundledScene(animator::CAnimatorDisplayModule& module, const std::string& resourceFolder,
               bool starsAndTunnel = false);
  ~BundledScene();
  BundledScene(const BundledScene&) = delete;
  BundledScene& operator=(const BundledScene&) = delete;

 private:
  animator::CAnimatorDisplayModule& m_module;
  std::vector<std::unique_ptr<quillet::IPropertyObj>> m_pictures;
  std::vector<std::unique_ptr<quillet::IArrangeObj>> m_objects;
  animator::CAnimBackTrack m_background;
  std::vector<std::unique_ptr<animator::CAnimObjTrack>> m_tracks;
};

}  // namespace korvan::animgen
