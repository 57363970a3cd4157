// The composite of scenes: showing it, loading each scene at its first use
// with its module's second set-up, and the message box over it.
#include <string>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/scenes/OrganizerSupport.h"
#include "shell/scenes/RQSceneOrganizer.h"

namespace korvan {

using namespace organizer;

namespace {

// The scenes whose first loading sets up a module, in the order of
// comparison; `always`: also when the scene is loaded without set-up.
struct SceneModule {
  const char* scene;
  // Read through a function at each use, so the row sees whichever module object Modules() holds
  // when the scene loads, and passes that pointer, null or not, on to Need.
  IAppModule* (*module)();
  bool always;
};
// A scene name the skin does not register gets index 0, which no registered scene has, so its row
// never matches; the first row whose index matches ends the search.
constexpr SceneModule kSceneModules[] = {
    {kAnimator, []() -> IAppModule* { return Modules().studio3D; }, true},
    {kMain, []() -> IAppModule* { return Modules().arranger; }, true},
    {kBassGenerator, []() -> IAppModule* { return Modules().bassGenerator; }, false},
    {kNoiseGenerator, []() -> IAppModule* { return Modules().noiseGenerator; }, false},
    {kShortcutBox, []() -> IAppModule* { return Modules().shortCuts; }, false},
    {kDrumMatrix, []() -> IAppModule* { return Modules().drumMatrix; }, false},
    {kDrumPads, []() -> IAppModule* { return Modules().drumPads; }, true},
    {kHyperGenerator, []() -> IAppModule* { return Modules().hyperGenerator; }, false},
    {kImpressum, []() -> IAppModule* { return Modules().impressum; }, true},
    {kMixerEffects, []() -> IAppModule* { return Modules().mixer; }, true},
    {kRecordingStudio, []() -> IAppModule* { return Modules().recordingStudio; }, true},
    {kFxBox, []() -> IAppModule* { return Modules().sampleEditor; }, false},
    {kSamplePool, []() -> IAppModule* { return Modules().samplePool; }, true},
};

}  // namespace

// False both for an index that GetScenes never registered and for a registered scene that has not
// been loaded yet.
bool RQSceneOrganizer::SceneLoaded(int32_t sceneIndex) const {
  const auto it = m_sceneLoaded.find(sceneIndex);
  return it != m_sceneLoaded.end() && it->second;
}

// The Trace lines bracket the skin call in the debug messages; 0 comes back unless the Step body
// runs and stores the skin's answer.
int32_t RQSceneOrganizer::LoadSceneSources(int32_t sceneIndex) {
  Trace("bLoadSources: " + std::to_string(sceneIndex));
  int32_t result = 0;
  Step([&] { result = Skin().LoadSources(sceneIndex); });
  Trace("aLoadSources: " + std::to_string(sceneIndex));
  return result;
}

// Same bracketing as LoadSceneSources, for painting the scene.
int32_t RQSceneOrganizer::PaintSzene(int32_t sceneIndex) {
  Trace("bPaintSzene: " + std::to_string(sceneIndex));
  int32_t result = 0;
  Step([&] { result = Skin().PaintScene(sceneIndex); });
  Trace("aPaintSzene: " + std::to_string(sceneIndex));
  return result;
}

// An unknown name gives 0 and loads nothing. The scene is marked loaded without being painted and
// without its module's second set-up, so a later SzeneLaden for it returns at once and does
// neither.
int32_t RQSceneOrganizer::LoadScene(const std::string& scenename) {
  const int32_t index = GetSceneIndex(scenename);
  if (index == 0) return 0;
  LoadSceneSources(index);
  m_sceneLoaded[index] = true;
  return index;
}

// Runs once per scene: after the first call the flag is true, and every later call returns at its
// first check. Indexes missing from m_sceneLoaded are skipped too; GetScenes fills it with the
// indexes 1 to n.
void RQSceneOrganizer::SzeneLaden(int32_t szenenIndex, bool init) {
  // Index 0 would load every scene of the skin: only registered scenes load.
  const auto entry = m_sceneLoaded.find(szenenIndex);
  if (entry == m_sceneLoaded.end() || entry->second) return;
  LoadSceneSources(szenenIndex);
  PaintSzene(szenenIndex);
  // When kVideoExport is not registered its index is 0, which never equals a registered index, so
  // the module table is searched instead.
  if (szenenIndex == GetSceneIndex(kVideoExport)) {
    // Both boxes load together.
    const int32_t advanced = GetSceneIndex(kVideoExportAdvanced);
    // The advanced box is marked loaded here, so a later SzeneLaden for it returns without
    // painting it again.
    if (advanced != 0) {
      LoadSceneSources(advanced);
      PaintSzene(advanced);
      m_sceneLoaded[advanced] = true;
    }
  } else {
    // Example: the first load of the bass generator with init false finds its row, skips
    // SecondInit because always is false, and still breaks. The scene is then marked loaded, so a
    // later call with init true no longer runs SecondInit.
    for (const SceneModule& row : kSceneModules) {
      if (szenenIndex != GetSceneIndex(row.scene)) continue;
      if (row.always || init) Step([&] { Need(row.module(), row.scene).SecondInit(); });
      break;
    }
  }
  // Set after the loading steps, whatever they returned.
  m_sceneLoaded[szenenIndex] = true;
}

// m_shownScenes keeps the composite between calls. A parent other than -1 rewrites the parent and
// all ten child slots, child slot 9 included. A parent of -1 changes only slot 9, to the dialog
// box or to 0.
int32_t RQSceneOrganizer::SceneSwitch(int32_t indexParent, const std::array<int32_t, 10>& children,
                                      bool showTheMessage) {
  Step([] { UniMatrix::RefreshKeys(); });
  if (indexParent != -1) {
    m_shownScenes[kParent] = indexParent;
    for (size_t slot = 0; slot < children.size(); ++slot)
      m_shownScenes[Child(slot)] = children[slot];
  } else if (showTheMessage) {
    UniMatrix::dialogOpen = true;
    Step([&] { Skin().Scene_ResetScenePos(GetSceneIndex(kDialogBox)); });
    Step([] { Need(Modules().message, "message box").messageInUse = true; });
    m_shownScenes[Child(9)] = GetSceneIndex(kDialogBox);
  } else {
    UniMatrix::dialogOpen = false;
    Step([] { Need(Modules().message, "message box").messageInUse = false; });
    m_shownScenes[Child(9)] = 0;
  }

  // Every nonzero slot goes through SzeneLaden with init true; slots already loaded return at
  // once, so only a scene's first appearance costs a load.
  for (int32_t index : m_shownScenes) {
    if (index != 0) Step([&] { SzeneLaden(index, true); });
  }
  // The child slots are copied in slot order into the array that the skin takes together with the
  // parent.
  Step([&] {
    std::array<int32_t, 10> shownChildren;
    for (size_t slot = 0; slot < shownChildren.size(); ++slot)
      shownChildren[slot] = m_shownScenes[Child(slot)];
    Skin().SetScene(m_shownScenes[kParent], shownChildren);
  });
  LiftScenesOverArranger();
  Universal("YR_SetFocus");
  // The window is updated only when the message box has just been taken away.
  if (indexParent == -1 && !showTheMessage) Universal("YR_UpdateWindow");

  // The engine's displays of the screen shown.
  const auto proxy = [](const char* command) {
    Step([&] { Bridge().R_SendProxyCommand(std::string(command), 0); });
  };
  // actualScene is not changed in this method, so the displays refreshed follow the screen last
  // switched to, not indexParent.
  if (Is(actualScene, kAnimator)) {
    proxy("Update3D");
    proxy("UpdateArranger");
  } else if (Is(actualScene, kMain) || Is(actualScene, kMixer)) {
    proxy("UpdateArranger");
  } else if (Is(actualScene, kHyperGenerator) || Is(actualScene, kBassGenerator) ||
             Is(actualScene, kDrumMatrix)) {
    proxy("UpdateArranger");
    Step([] { Need(UniMatrix::routines, "shell routines").ShowGeneratorMatrix(); });
  }
  // The sample window is refreshed whenever the pool is shown, in addition to the screen's own
  // displays.
  if (poolInUse) proxy("UpdateSampleWindow");
  return 0;
}

void RQSceneOrganizer::DestroyImpressum() {
  Step([] { ToolBox().ZeigeUhr(); });
  Universal("YR_SetFocus");
  // Zero-initialised: a slot left at 0 shows no child and is skipped when SceneSwitch loads
  // scenes.
  std::array<int32_t, 10> children{};
  if (Is(actualScene, kMain)) {
    // No child.
  } else if (Is(actualScene, kMixer)) {
    Step([&] { children[0] = GetSceneIndex(Need(Modules().mixer, "mixer").actualSubScene); });
  } else if (Is(actualScene, kFxBox)) {
    children[0] = GetSceneIndex(kFxBox);
    Step([&] {
      children[1] = GetSceneIndex(Need(Modules().sampleEditor, "FX studio").actualSubScene);
    });
  } else if (Is(actualScene, kDrumPads) || Is(actualScene, kDrumMatrix)) {
    Step(
        [&] { children[0] = GetSceneIndex(Need(Modules().drumPads, "drum pads").actualSubScene); });
  } else {
    // Any other screen goes back as the one child of the main scene.
    children[0] = GetSceneIndex(actualScene);
  }
  // A real parent rewrites every child slot, so a message box in slot 9 leaves the composite;
  // UniMatrix::dialogOpen is not touched on this path.
  SceneSwitch(GetSceneIndex(kMain), children, false);
  UniMatrix::impressumShown = false;
  Universal("YR_SetFocus");
  Step([] { ToolBox().ZeigeZeiger(); });
}

}  // namespace korvan
