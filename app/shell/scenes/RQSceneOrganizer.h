// The scene organizer: the one object that knows the skin's scenes by name and
// switches the main window from one screen to another.
//
// A screen is a composite of scenes: the parent "MAIN" with up to ten child
// scenes in slots of fixed role (0 the working scene, 1 its sub-scene, 3 and 4
// the video export boxes, 5 the sample pool, 6 the shortcut box, 7 the option
// box, 8 the imprint, 9 the message box; 2 stays empty). Every change hands
// the whole composite to the skin engine, so the boxes stay over the screens
// until their own toggle takes them away. A scene's pictures load the first
// time it takes part in a composite, and its module's second set-up runs
// then. Every screen change goes through SzenenUmschalten, which first settles
// what keeps playing.
//
// The organizer reaches the skin engine, the engine bridge, the modules, the
// platform's cursor, the sample catalogue and the shell routines through
// shell/startup/ShellState.h, and the wave input through the tools library. Every step
// runs on its own: a step that fails, or whose object is missing, is reported
// and passed over, and the next step runs.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "foundation/forms/KeyedList.h"
#include "shell/seams/AppModules.h"

namespace korvan {

class ZvToolLibrary;

// Where the arranger display was last put: the scene whose window holds it
// and the rectangle in that window's pixels.
struct ArrangerPlace {
  std::string scene;
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const ArrangerPlace&) const = default;
};

class RQSceneOrganizer final : public SceneOrganizer {
 public:
  // The parent, then child slots 0 to 9; 0 leaves a slot empty.
  using Composite = std::array<int32_t, 11>;

  // tools: the library of the wave input; nullptr takes the program's.
  explicit RQSceneOrganizer(ZvToolLibrary* tools = nullptr);

  // ---- registry
  // Registers every scene of the skin under its name (of two names alike in
  // any letter case the first) as not loaded; the number of scenes.
  int32_t GetScenes() override;
  // The registered index of the scene; 0 for a name the registry lacks.
  int32_t GetSceneIndex(const std::string& scenename) override;
  // The scene window object; empty for a name the registry lacks.
  std::any GetSceneWindow(const std::string& scenename);
  const KeyedList<int32_t>& szenenCol() const { return m_szenenCol; }

  // ---- the switch: transport, wave input, the main screen's transport and
  // pool buttons, the screen's own routine, display texts, focus. Always 0.
  int32_t SzenenUmschalten(const std::string& scenename) override;

  // ---- the composite
  // Parent not -1: the eleven values become the composite. Parent -1: the
  // message box is put over the composite (showTheMessage) or taken away.
  // Then every scene of the composite loads on its first use and the
  // composite is shown. Always 0.
  int32_t SceneSwitch(int32_t indexParent, const std::array<int32_t, 10>& children,
                      bool showTheMessage) override;
  // Loads a registered scene's pictures once and paints it; the first time,
  // the second set-up of the module that owns the scene (some only when init).
  // An index the registry lacks loads nothing.
  void SzeneLaden(int32_t szenenIndex, bool init) override;
  // Loads the named scene's pictures and marks it loaded, without painting or
  // set-up; its index, 0 (nothing loaded) for a name the registry lacks.
  int32_t LoadScene(const std::string& scenename);
  int32_t PaintSzene(int32_t sceneIndex);
  // The current screen again without any box over it.
  void DestroyImpressum();
  const Composite& shownScenes() const { return m_shownScenes; }
  bool SceneLoaded(int32_t sceneIndex) const;

  // ---- the arranger display
  // Shows the scene's arranger view and moves the display into the scene's
  // track element; a scene without an arranger view takes the display out of
  // view until a scene with one comes.
  void JustDoIt(const std::string& newScene) override;
  const ArrangerPlace& ArrangerPlacedAt() const { return m_arrangerPlace; }
  bool ArrangerOrigin(std::string& scene, int32_t& left, int32_t& top) override {
    if (m_arrangerPlace.scene.empty()) return false;
    scene = m_arrangerPlace.scene;
    left = m_arrangerPlace.left;
    top = m_arrangerPlace.top;
    return true;
  }

  // ---- transport and captions
  // What keeps playing when the scene is shown next ("Ende": the program
  // ends): the song only between "MAIN" and "MIXER" and while the pool opens.
  void OrganizePlay(const std::string& sceneBatch) override;
  // The caption of a scene button of the main screen into its name field.
  void ShowCaption(int32_t Button) override;

  // ---- boxes over the screen
  void ShowOptions() override;
  void ShowShorts() override;

 private:
  // The screen routines and box toggles of the switch.
  void SwitchAnimator();
  void SwitchMain();
  void SwitchBassGenerator();
  void SwitchNoiseGenerator();
  void SwitchGrooveGenerator();
  void SwitchHyperGenerator();
  void SwitchImpressum();
  void SwitchMixer();
  void SwitchRecordingStudio();
  void SwitchSamplePool();
  void SwitchFxBox();
  void SwitchVideoExport();
  void SwitchVideoExportAdvanced();
  void SwitchVoiceGenerator();
  // A screen with the arranger view: layout, display placed, its scene
  // shown (none for the main screen), the pool's group and the caption.
  void ArrangerScreen(const char* scene, int32_t margin, int32_t ArrangerModule::*button);
  // A working screen over "MAIN": the two slots of the screen, the video
  // boxes closed, shown.
  void ShowScreen(int32_t child0, int32_t child1);
  void Caption(int32_t ArrangerModule::*button);
  // The pool taken away with its button passive, when it is shown.
  void ClosePool();
  // A box slot toggled, shown and put on top.
  void ToggleBox(bool& inUse, size_t slot, const char* scene);
  // The composite as it stands, shown.
  void ShowComposite();
  void Dispatch(const std::string& scenename);

  void ShowDisplayTexts(const std::string& screen);
  void ShowDisplayLabels(const std::string& screen);
  int32_t LoadSceneSources(int32_t sceneIndex);
  // The arranger display gives up the bands of its place that shown scenes
  // cover across its width, so that they are seen and take clicks (its
  // window covers every plain window); whole again once they go.
  void LiftScenesOverArranger();
  // The display out of view, with no place (no origin for drops).
  void TakeArrangerAway();
  void PlaceArranger(const std::string& scene, int32_t left, int32_t top, int32_t width,
                     int32_t height);
  ZvToolLibrary& Tools();

  ZvToolLibrary* m_tools;
  KeyedList<int32_t> m_szenenCol;
  Composite m_shownScenes{};
  bool m_poolButtonHidden = false;
  std::map<int32_t, bool> m_sceneLoaded;  // registered scenes: pictures loaded
  struct Point {
    int32_t x = 0;
    int32_t y = 0;
  } m_impressumMousePos;
  int32_t m_lastDisplayMode = 0;
  ArrangerPlace m_arrangerPlace;
};

}  // namespace korvan
