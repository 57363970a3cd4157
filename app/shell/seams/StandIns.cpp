#include "shell/seams/StandIns.h"

#include <algorithm>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "shell/seams/Machine.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "shell/startup/Steps.h"

namespace korvan {

using shellstep::Need;
using shellstep::Step;

namespace {

IShellSkin& Skin() { return Need(Shell().skin, "skin engine"); }

// The scenes whose first loading sets up a module, in the order of
// comparison; `always`: also when the scene is loaded without set-up.
struct SceneModule {
  const char* scene;
  bool always;
};
// SzeneLaden walks this table in order and stops at the first row whose scene index matches, so at
// most one module gets SecondInit per loaded scene.
constexpr SceneModule kSceneModules[] = {
    {"ANIMATOR", true},        {"MAIN", true},
    {"BASSGENERATOR", false},  {"NOISEGENERATOR", false},
    {"SHORTCUTBOX", false},    {"DRUMMATRIX", false},
    {"DRUMPADS", true},        {"HYPERGENERATOR", false},
    {"IMPRESSUM", true},       {"MIXEREFFECTS", true},
    {"RECORDINGSTUDIO", true}, {"FXBOX", false},
    {"SAMPLEPOOL", true},
};

// The module that owns a scene of the table.
IAppModule* ModuleOf(const std::string& scene) {
  const AppModules& m = UniMatrix::modules;
  // Maps the table's scenes to the installed module pointers: FXBOX belongs to the sample editor
  // and MIXEREFFECTS to the mixer. A null pointer here is skipped where the result is used.
  const std::pair<const char*, IAppModule*> owners[] = {
      {"ANIMATOR", m.studio3D},
      {"MAIN", m.arranger},
      {"BASSGENERATOR", m.bassGenerator},
      {"NOISEGENERATOR", m.noiseGenerator},
      {"SHORTCUTBOX", m.shortCuts},
      {"DRUMMATRIX", m.drumMatrix},
      {"DRUMPADS", m.drumPads},
      {"HYPERGENERATOR", m.hyperGenerator},
      {"IMPRESSUM", m.impressum},
      {"MIXEREFFECTS", m.mixer},
      {"RECORDINGSTUDIO", m.recordingStudio},
      {"FXBOX", m.sampleEditor},
      {"SAMPLEPOOL", m.samplePool},
  };
  for (const auto& [name, module] : owners) {
    // Names are compared through EqualsText; a scene not in the list gives null.
    if (EqualsText(scene, name)) return module;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- organizer

int32_t StandInOrganizer::GetScenes() { return Skin().GetSceneNumber(); }

int32_t StandInOrganizer::GetSceneIndex(const std::string& scenename) {
  // An empty name answers 0 without asking the skin, and 0 is the value that leaves a composite
  // slot empty.
  return scenename.empty() ? 0 : Skin().GetSceneIndex(scenename);
}

void StandInOrganizer::SzeneLaden(int32_t szenenIndex, bool init) {
  // Index 0 (an empty slot), negative indices and any scene already loaded are skipped; a scene is
  // marked loaded only at the end.
  if (szenenIndex <= 0 || m_loaded.count(szenenIndex) != 0) return;
  Step("scene pictures", [&] { Skin().LoadSources(szenenIndex); });
  Step("scene painting", [&] { Skin().PaintScene(szenenIndex); });
  for (const SceneModule& row : kSceneModules) {
    if (GetSceneIndex(row.scene) != szenenIndex) continue;
    // When init is false, only rows flagged always get SecondInit. For example, BASSGENERATOR
    // loaded without init gets its pictures and painting but no set-up.
    if (row.always || init) {
      Step("second set-up", [&] {
        if (IAppModule* module = ModuleOf(row.scene)) module->SecondInit();
      });
    }
    break;
  }
  m_loaded.insert(szenenIndex);
}

void StandInOrganizer::Show() {
  // Loads each slot of the composite with init; empty slots hold 0 and SzeneLaden skips them.
  for (int32_t index : m_composite) SzeneLaden(index, true);
  Step("scene show", [&] { Skin().SetScene(m_composite); });
  Step("focus", [&] { Skin().UniversalBefehl("YR_SetFocus", {}); });
}

int32_t StandInOrganizer::SceneSwitch(int32_t indexParent, const std::array<int32_t, 10>& children,
                                      bool showTheMessage) {
  // A parent of -1 keeps the current parent and children and only toggles the message box in slot
  // 10.
  if (indexParent != -1) {
    m_composite[0] = indexParent;
    std::copy(children.begin(), children.end(), m_composite.begin() + 1);
  } else {
    // The message box is the tenth child, back at its described place.
    const int32_t box = GetSceneIndex(UniMatrix::dialogBoxScene);
    UniMatrix::dialogOpen = showTheMessage;
    if (MessageModule* message = UniMatrix::modules.message) message->messageInUse = showTheMessage;
    if (showTheMessage) {
      // The box's position is reset before it is shown.
      Step("box place", [&] { Need(Skin().Engine(), "skin engine").Scene_ResetScenePos(box); });
    }
    m_composite[10] = showTheMessage ? box : 0;
  }
  Show();
  // A window update follows Show only when the message box is being hidden.
  if (indexParent == -1 && !showTheMessage) {
    Step("redraw", [] { Skin().UniversalBefehl("YR_UpdateWindow", {}); });
  }
  return 0;
}

int32_t StandInOrganizer::SzenenUmschalten(const std::string& scenename) {
  actualScene = scenename;
  // Starts from an empty composite, so the previous children are dropped. For example, switching
  // to "MIXER" puts the main scene in slot 0, the mixer scene in slot 1, and 0 in every other
  // slot.
  m_composite = SceneComposite{};
  m_composite[0] = GetSceneIndex(UniMatrix::mainScene);
  // Switching to the main scene itself leaves every child slot empty.
  if (!EqualsText(scenename, UniMatrix::mainScene)) m_composite[1] = GetSceneIndex(scenename);
  Show();
  Step("arranger display", [&] {
    // Only the MAIN and MIXER scenes ask the engine bridge to update the arranger.
    if (EqualsText(scenename, "MAIN") || EqualsText(scenename, "MIXER"))
      Need(UniMatrix::bridge, "engine bridge").R_SendProxyCommand("UpdateArranger", 0);
  });
  return 0;
}

// ---------------------------------------------------------------- jobs

void StandInJobs::UpdatePlayPosition() {
  const ArrangerModule* arranger = UniMatrix::modules.arranger;
  // Sleeps 20 while the arranger plays, and 10 when it is stopped or no arranger is installed.
  const bool playing = arranger != nullptr && arranger->isPlaying;
  Need(Shell().platform, "platform").Sleep(playing ? 20 : 10);
}

void StandInJobs::CheckDrums() { Need(UniMatrix::modules.drumPads, "drum pads").CheckDrums(); }

void StandInJobs::WavPlayerOnTimer() {
  // The wave player's timer is reached through the recording studio's RS member.
  Need(UniMatrix::modules.recordingStudio, "recording studio").RS.OnTimer();
}

void StandInJobs::FillTitleList() {
  Need(UniMatrix::modules.recordingStudio, "recording studio").FillTitleList();
}

void StandInJobs::UpdateVideoProgress() {
  Need(UniMatrix::modules.videoExport, "video export").UpdateProgress();
}

}  // namespace korvan
