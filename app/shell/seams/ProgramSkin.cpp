#include "shell/seams/ProgramSkin.h"

#include <algorithm>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/windows/Hintergrund.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "skin/scenes/RQSceneWindow.h"
#include "window/Message.h"

namespace korvan {

namespace win = platform::win;

namespace {

// The machine as the program's engine sees it, but that no dialog is found
// by its title: the engine would adopt a dialog it waits for as a child of
// the background window, where the windows of the engine's GL displays,
// which cover every plain child window, would hide it. Dialogs stay
// top-level windows above the surface, as the message box is.
class TopLevelDialogsSeam final : public EngineSeam {
 public:
  int32_t FindWindowByTitle(const std::string&) override { return 0; }
};

}  // namespace

ProgramSkinEngine::ProgramSkinEngine(std::unique_ptr<EngineSeam> seam)
    : RQAppMaster2(seam ? std::move(seam) : std::make_unique<TopLevelDialogsSeam>()) {}

ProgramSkinEngine::~ProgramSkinEngine() = default;

WaveEditorElement* ProgramSkinEngine::WaveEditor(const std::string& name) {
  if (GetWaveeditorElement(name) == nullptr) return nullptr;
  std::unique_ptr<FxWaveEditor>& editor = m_waveEditors[name];
  if (!editor) editor = std::make_unique<FxWaveEditor>(*this, name);
  return editor.get();
}

int32_t ProgramSkinEngine::init(const std::string& applikationsini, const std::string& appName,
                                const std::string& applikationpath, const std::string& iconPath,
                                bool onblack, const std::string& mainSceneName, bool noResize,
                                int32_t forceResolution) {
  const int32_t result = RQAppMaster2::init(applikationsini, appName, applikationpath, iconPath,
                                            onblack, mainSceneName, noResize, forceResolution);
  if (result == -1) return result;
  AskEndOnClose(Background().Window());
  for (size_t i = 1; i < m_sceneWindows.size(); ++i) {
    if (m_sceneWindows[i]) AskEndOnClose(m_sceneWindows[i]->Window());
  }
  return result;
}

void ProgramSkinEngine::AskEndOnClose(platform::win::Window& window) {
  window.addHook(
      [](win::Message& m, int32_t&) {
        // The window stays open; the user's answer decides.
        if (m.message == win::msg::Close) UniMatrix::AskEndProgram();
      },
      nullptr);
}

int32_t ProgramSkinEngine::SetScene(const SceneComposite& scenes) {
  SceneChildren children{};
  std::copy(scenes.begin() + 1, scenes.end(), children.begin());
  return RQAppMaster2::SetScene(scenes[0], children);
}

}  // namespace korvan
