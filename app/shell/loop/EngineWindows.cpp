// Every main-loop pass: the engine draws the display windows of the screen
// shown (the arranger, the 3D view, the sample pool's archive view).
#include <string>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "shell/loop/EngineFollow.h"
#include "shell/loop/FollowParts.h"
#include "shell/loop/ScreenJobs.h"

namespace korvan::UniMatrix {

using follow::Bridge;

void UpdateEngineWindows() {
  const auto send = [](const char* command) {
    shellstep::Step("engine windows", [&] { Bridge().R_SendProxyCommand(command, 0); });
  };
  std::string scene;
  bool poolInUse = false;
  if (organizer != nullptr) {
    scene = organizer->actualScene;
    poolInUse = organizer->poolInUse;
  }
  const auto is = [&scene](const char* name) { return EqualsText(scene, name); };
  if (is("ANIMATOR")) {
    send("Update3D");
    if (!animatorFullScreen) send("UpdateArranger");
  } else if (is("MAIN") || is("MIXER")) {
    send("UpdateArranger");
  } else if (is("HYPERGENERATOR") || is("BASSGENERATOR") || is("DRUMMATRIX")) {
    send("UpdateArranger");
    UpdateSceneClip();
  }
  if (poolInUse && !animatorFullScreen) send("UpdateSampleWindow");
}

}  // namespace korvan::UniMatrix
