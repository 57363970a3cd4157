// The hyper and bass generator screens' element names, set-up, commands,
// matrix events and the saving of the pattern as a sample.
#include "screens/generators/zv_KeyGenerator.h"

#include <cstdio>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "shell/startup/Steps.h"

namespace korvan {

namespace keygen {

using shellstep::Need;

IShellSkin& Skin() { return Need(Shell().skin, "skin engine"); }
zv_Vandrel& Bridge() { return Need(UniMatrix::bridge, "engine bridge"); }
ArrangerModule& Arranger() { return Need(UniMatrix::modules.arranger, "main screen"); }

// Scope number passed to GetPersistantValue for the metronome and sound keys read in SecondInit.
constexpr int32_t kGlobale = 2;
// The key matrix has 25 rows (KEY_I) of 16 steps (STEP_I); MatrixEvent drops any cell outside
// these bounds.
constexpr int32_t kRows = 25;
constexpr int32_t kSteps = 16;

}  // namespace keygen

// The hyper screen's Kind. FirstInit, SecondInit and the engine calls read everything that differs
// between the two screens from it: element prefix, track element and member, persistence keys,
// default sound, engine numbers and flags.
const zv_KeyGenerator::Kind zv_KeyGenerator::kHyper = {
    "hyper generator",
    "hyperGenerator",
    "HYPERGENERATOR",
    "HG_",
    "HG_HYPERTRACK",
    &GeneratorModule::HYPERTRACK_I,
    "hgMetro",
    "hgSamName",
    "acid 001",
    1,
    5,
    false,
    true,
    "hyper",
    4,
};

const zv_KeyGenerator::Kind zv_KeyGenerator::kBass = {
    "bass generator",
    "bassGenerator",
    "BASSGENERATOR",
    "BG_",
    "BG_BASSTRACK",
    &GeneratorModule::BASSTRACK_I,
    "bgMetro",
    "bgSamName",
    "bass 001",
    2,
    6,
    true,
    false,
    "bass",
    1,
};

namespace keygen {

// One step of the screen; a failure is reported and passed over.
template <class F>
void Step(const zv_KeyGenerator::Kind& kind, F&& step) {
  // Runs the step under the kind's module name, so a failure inside any Need or engine call is
  // reported and the caller carries on.
  ResumeNext(kind.module, std::forward<F>(step));
}

}  // namespace keygen

using keygen::Step;

void zv_KeyGenerator::FirstInit() {
  // Returns -1 when the lookup fails. That value never equals a positive elementindex, so
  // TakeCommand ignores the element.
  const auto find = [this](const std::string& name) {
    int32_t index = -1;
    Step(m_kind, [&] { index = UniMatrix::GetElementIndexByName(name); });
    return index;
  };
  PLAY_I = find(Name("PLAY"));
  LOOP_I = find(Name("LOOP"));
  STOP_I = find(Name("STOP"));
  METRO_I = find(Name("METRO"));
  CLEAR_I = find(Name("CLEAR"));
  char rest[16];
  for (int32_t step = 1; step <= keygen::kSteps; ++step) {
    // For step 3 this gives "03_16TH", which Name turns into the full element name.
    std::snprintf(rest, sizeof rest, "%02d_16TH", step);
    STEP_I[step - 1] = find(Name(rest));
  }
  for (int32_t key = 1; key <= keygen::kRows; ++key) {
    std::snprintf(rest, sizeof rest, "KEY_%02d", key);
    KEY_I[key - 1] = find(Name(rest));
  }
  BACKGROUND_I = find(Name("BACKGROUND"));
  MATRIX_I = find(Name("MATRIX"));
  // Writes through the kind's member pointer, so the hyper screen fills HYPERTRACK_I and the bass
  // screen fills BASSTRACK_I.
  this->*m_kind.trackMember = find(m_kind.trackElement);
  TAKTLEISTE_I = find(Name("TAKTLEISTE"));
}

void zv_KeyGenerator::SecondInit() {
  std::string metro;
  Step(m_kind, [&] {
    metro = keygen::Need(UniMatrix::persistenceMaster, "persistence")
                .GetPersistantValue(m_kind.metroKey, keygen::kGlobale);
  });
  // A first start with no stored value begins with the metronome off.
  if (metro.empty()) metro = "passive";
  // The button sends its command, which sets the engine's playback type.
  Step(m_kind, [&] { keygen::Skin().SetButtonState(METRO_I, metro, true); });

  std::string sound;
  Step(m_kind, [&] {
    sound = keygen::Need(UniMatrix::persistenceMaster, "persistence")
                .GetPersistantValue(m_kind.soundKey, keygen::kGlobale);
  });
  // With no stored sound, the kind's default sound goes to the engine, the display and
  // displayTexts alike.
  if (sound.empty()) sound = m_kind.defaultSound;
  Step(m_kind, [&] {
    std::string name = sound;
    keygen::Bridge().R_SetMatrixDefaultSound(m_kind.soundMatrix, name);
  });
  Step(m_kind, [&] {
    const int32_t display = keygen::Arranger().DISPLAY_NAME_I;
    keygen::Skin().SetText(display, UCase(sound), "", "");
    keygen::Skin().RefreshElement(display);
  });
  // Set outside any Step, so the display entry keeps the sound even when the skin or engine step
  // failed.
  UniMatrix::displayTexts[m_kind.displayEntry].nameText = sound;
  Step(m_kind, [&] {
    sceneHwnd = keygen::Skin().GetSceneWindowHwnd(
        keygen::Need(UniMatrix::organizer, "scene organizer").GetSceneIndex(m_kind.scene));
  });
}

bool zv_KeyGenerator::IsKey(int32_t elementindex) const {
  // Unresolved keys hold -1, which is why callers first check elementindex > 0.
  for (const int32_t key : KEY_I) {
    if (key == elementindex) return true;
  }
  return false;
}

bool zv_KeyGenerator::IsStep(int32_t elementindex) const {
  for (const int32_t step : STEP_I) {
    if (step == elementindex) return true;
  }
  return false;
}

// Returns 1 when the element belongs to this screen and 0 otherwise. A context menu command also
// returns 0, after the menu has been handled.
int32_t zv_KeyGenerator::TakeCommand(const std::string& commandName,
                                     const std::string& commandValue,
                                     const std::string& elementname, int32_t elementindex,
                                     const std::string& scrollValue) {
  if (EqualsText(commandName, "KontextMenu")) {
    Step(m_kind, [] { keygen::Bridge().R_SendProxyCommand("UpdateArranger", 0); });
    OrganizeContextMenu(commandValue);
    return 0;
  }
  // ZeigeUhr is shown before the slow commands, and ZeigeZeiger follows every command except the
  // context menu.
  const auto wait = [this] { Step(m_kind, [] { ToolBox().ZeigeUhr(); }); };
  const auto active = [this](int32_t element) {
    std::string state;
    Step(m_kind, [&] { state = keygen::Skin().GetButtonState(element); });
    return EqualsText(state, "active");
  };
  // An element the skin lacks resolves to -1 and matches no command.
  const auto is = [elementindex](int32_t element) {
    return elementindex > 0 && element == elementindex;
  };
  // Steps, background, matrix and bar line count as taken even though they do nothing here.
  int32_t taken = 1;
  if (is(PLAY_I)) {
    wait();
    // The skin has already switched the button, so an active state means playback should start.
    if (active(PLAY_I)) {
      matrixPlay = true;
      if (isLoopy) {
        // Makes each generator take its clip at the play position as its current one.
        Step(m_kind, [] {
          double scratch = 0.0;
          keygen::Bridge().R_GetPlayPos(scratch);
        });
        // Loop mode plays through the engine's player; otherwise the pattern is previewed and
        // playStart records the offline play position.
        EnginePlay(1);
      } else {
        EnginePreview();
        Step(m_kind, [this] { keygen::Bridge().R_GetOfflinePlayPos(playStart); });
      }
    } else {
      matrixPlay = false;
      matrixStop = true;
      // The user just released the play button itself, so StopSteps leaves that button alone.
      StopSteps(false);
    }
  } else if (is(LOOP_I)) {
    wait();
    if (active(LOOP_I)) {
      isLoopy = true;
    } else {
      isLoopy = false;
      matrixPlay = false;
      matrixStop = true;
      StopSteps(true);
    }
  } else if (is(STOP_I)) {
    wait();
    // Stop acts only while the matrix plays; otherwise the command is taken with no effect.
    if (matrixPlay) {
      matrixPlay = false;
      matrixStop = true;
      StopSteps(true);
    }
  } else if (is(METRO_I)) {
    isClicky = active(METRO_I);
    // Playback type 3 with the metronome on, 1 without it.
    Step(m_kind, [this] { keygen::Bridge().R_SetPlaybackType(isClicky ? 3 : 1); });
  } else if (is(CLEAR_I)) {
    if (m_kind.clearShowsWait) wait();
    EngineClear();
    Step(m_kind, [this] { keygen::Skin().UniversalBefehl("YR_ResetDrumMatrix", {MATRIX_I}); });
  } else if (elementindex > 0 && IsKey(elementindex)) {
    HighlightKey(elementindex);
    int32_t key = 0;
    while (KEY_I[key] != elementindex) ++key;
    EnginePlayKey(key);
  } else if (elementindex > 0 && IsStep(elementindex)) {
  } else if (is(BACKGROUND_I) || is(MATRIX_I) || is(TAKTLEISTE_I)) {
  } else {
    taken = 0;
  }
  Step(m_kind, [] { ToolBox().ZeigeZeiger(); });
  return taken;
}

// Stops the engine, then puts the arranger's play button out silently if it was lit, so the two
// players never show as playing together.
void zv_KeyGenerator::StopSteps(bool playButton) {
  EnginePlay(0);
  Step(m_kind, [] {
    ArrangerModule& arranger = keygen::Arranger();
    if (!EqualsText(keygen::Skin().GetButtonState(arranger.PLAY_I), "active")) return;
    keygen::Skin().SetButtonStateSilent(arranger.PLAY_I, "passive", false);
    arranger.isPlaying = false;
  });
  if (playButton)
    Step(m_kind, [this] { keygen::Skin().SetButtonStateSilent(PLAY_I, "passive", true); });
}

void zv_KeyGenerator::HighlightKey(int32_t elementindex) {
  for (const int32_t key : KEY_I) {
    // Skips keys the skin lacks, resolved to -1.
    if (key <= 0) continue;
    // Every key is put out first, so at most one key stays lit.
    Step(m_kind, [&] { keygen::Skin().SetButtonStateSilent(key, "passive", false); });
  }
  Step(m_kind, [&] { keygen::Skin().SetButtonStateSilent(elementindex, "active", false); });
}

void zv_KeyGenerator::MatrixEvent(const std::string& elementname, int32_t elementindex,
                                  int32_t matrixElementX, int32_t matrixElementY,
                                  int32_t elementStatus, std::optional<int32_t> shortcuts) {
  // Matrix coordinates start at 1: X 16, Y 25 gives step 15, row 24.
  const int32_t row = matrixElementY - 1;
  const int32_t step = matrixElementX - 1;
  // The engine's matrix has 25 rows of 16 steps; a cell outside it is no cell.
  if (row < 0 || row >= keygen::kRows || step < 0 || step >= keygen::kSteps) return;
  zv_Vandrel* bridge = UniMatrix::bridge;
  // Checked here directly rather than through Need, so a missing bridge drops the event without a
  // report.
  if (bridge == nullptr) return;
  const bool bass = m_kind.bass;
  Step(m_kind, [&] {
    // Shortcut 0 toggles the note from bit 1 of the status, 1 connects it from bit 4, and 2
    // toggles the accent. 4 and 8 toggle slides on the bass screen only; any other value does
    // nothing.
    switch (shortcuts.value_or(0)) {
      case 0:
        bass ? bridge->R_BassKeyToggle(row, step, elementStatus & 1)
             : bridge->R_HyperKeyToggle(row, step, elementStatus & 1);
        break;
      case 1:
        bass ? bridge->R_BassKeyConnect(row, step, elementStatus & 4)
             : bridge->R_HyperKeyConnect(row, step, elementStatus & 4);
        break;
      case 2:
        bass ? bridge->R_BassKeyAccentToggle(row, step) : bridge->R_HyperKeyAccentToggle(row, step);
        break;
      case 4:
        if (bass) bridge->R_BassKeySlideUpToggle(row, step);
        break;
      case 8:
        if (bass) bridge->R_BassKeySlideDownToggle(row, step);
        break;
      default:
        break;
    }
  });
}

void zv_KeyGenerator::EnginePlay(int32_t use) {
  Step(m_kind,
       [&] { m_kind.bass ? keygen::Bridge().R_BassPlay(use) : keygen::Bridge().R_HyperPlay(use); });
}

void zv_KeyGenerator::EnginePreview() {
  Step(m_kind,
       [&] { m_kind.bass ? keygen::Bridge().R_BassPreview() : keygen::Bridge().R_HyperPreview(); });
}

void zv_KeyGenerator::EnginePlayKey(int32_t key) {
  Step(m_kind, [&] {
    m_kind.bass ? keygen::Bridge().R_BassPlayKey(key) : keygen::Bridge().R_HyperPlayKey(key);
  });
}

void zv_KeyGenerator::EngineClear() {
  Step(m_kind, [&] {
    m_kind.bass ? keygen::Bridge().R_BassClearMatrix() : keygen::Bridge().R_HyperClearMatrix();
  });
}

// Not wrapped in a Step, so a failure reaches WriteBeside. The engine's return code is passed on,
// and 0 counts as written.
int32_t zv_KeyGenerator::EngineExport(const std::string& path) {
  std::string target = path;
  return m_kind.bass ? keygen::Bridge().R_BassExportClip(target)
                     : keygen::Bridge().R_HyperExportClip(target);
}

void zv_KeyGenerator::OrganizeContextMenu(const std::string& key) {
  // Both the matrix and the arranger are stopped before a menu action, so an export never runs
  // while either is playing.
  if (matrixPlay) Step(m_kind, [this] { keygen::Skin().PushButton(STOP_I); });
  Step(m_kind, [] {
    ArrangerModule& arranger = keygen::Arranger();
    if (arranger.isPlaying) keygen::Skin().PushButton(arranger.STOP_I);
  });
  if (EqualsText(key, "K_SAVE")) AskSampleName();
  const auto universal = [this](const char* word) {
    Step(m_kind, [word] { keygen::Skin().UniversalBefehl(word, {}); });
  };
  if (UniMatrix::quickTipsOn) universal("YR_QuickTipsOn");
  universal("YR_UnLockSurface");
  universal("YR_SetFocus");
  Step(m_kind, [] { ToolBox().ZeigeZeiger(); });
}

void zv_KeyGenerator::AskSampleName() { m_prompt.Ask({}); }

void zv_KeyGenerator::DLT001_SampleName_Answer(int32_t answer, const std::string& newFile) {
  // Only answer 1 with a non-empty name goes on; any other answer ends the export silently.
  if (answer != 1 || m_prompt.Answer(newFile).empty()) return;
  const bool written =
      m_prompt.WriteBeside([this](const std::string& part) { return EngineExport(part) == 0; });
  // The new sample is catalogued only after the engine has written it.
  if (written) m_prompt.Catalogue(m_kind.traceName);
}

}  // namespace korvan
