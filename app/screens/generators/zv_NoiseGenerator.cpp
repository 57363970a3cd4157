// The analog synthesizer screen's elements, controls, transport and
// recording, the saved sample, the set files and the pattern at random.
#include "screens/generators/zv_NoiseGenerator.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "screens/arranger/ArrangerSupport.h"
#include "screens/arranger/zv_Arranger.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "shell/startup/Steps.h"

namespace korvan {

namespace noisescreen {

using shellstep::Need;

// Every screen call goes through the shell's skin engine, fetched anew on each call through Need
// with a label for the skin engine.
IShellSkin& Skin() { return Need(Shell().skin, "skin engine"); }

// Each screen, engine and persistence call below runs inside this wrapper under the module's name.
// Results are therefore written by reference from inside the lambda, and callers give them a
// starting value first so that a step which does not finish still leaves a defined result.
template <class F>
void Step(F&& step) {
  ResumeNext("zv_NoiseGenerator", std::forward<F>(step));
}

// The persistence scope under which the key "ngDef" (the last set file) is read in SecondInit and
// written on every save and load.
constexpr int32_t kGlobale = 2;
constexpr int32_t kSteps = 16;
constexpr int32_t kKeys = 25;
// Combo index i stands for 1 << i bars, so index 0 is 1 bar and index 4 is 16 bars. StartRecording
// and CalcScrollValues rely on this order.
constexpr int32_t kBarChoices = 5;  // 1, 2, 4, 8, 16 bars

// Pads a number to two digits for element names, e.g. 7 gives "07" and so "NG_07_16TH". It is only
// called with step and key numbers 1 to 25.
std::string Two(int32_t n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// A skin text constant by key, or an empty string when the step does not finish.
std::string Text(const char* key) {
  std::string text;
  Step([&] { text = Skin().GetKonstante(key); });
  return text;
}

// Sends a named universal command with its arguments to the skin.
void Universal(const char* word, EventArgs values = {}) {
  Step([&] { Skin().UniversalBefehl(word, values); });
}

// TakeCommand shows the wait pointer before slow work and ends with Pointer on every path.
void Hourglass() {
  Step([] { ToolBox().ZeigeUhr(); });
}
void Pointer() {
  Step([] { ToolBox().ZeigeZeiger(); });
}

// The noise save folder, with its separator.
std::string NoiseFolder() {
  // Both the fallback "startset.zvm" and the set dialogs' default directory are resolved from this
  // folder.
  const RQToolBox2& tool = SharedToolBox2();
  return tool.NormalizePath(tool.AddPaths(UniMatrix::appPath, "..\\..\\NOISESAV"));
}

}  // namespace noisescreen

// Pairs a member that holds an element index with the skin name FirstInit looks it up by.
struct zv_NoiseGenerator::Element {
  int32_t zv_NoiseGenerator::*index;
  const char* name;
};

// A new named element needs its member and an entry here; FirstInit writes every entry through the
// member pointer.
const zv_NoiseGenerator::Element zv_NoiseGenerator::kElements[] = {
    {&zv_NoiseGenerator::PLAY_I, "NG_PLAY"},
    {&zv_NoiseGenerator::STOP_I, "NG_STOP"},
    {&zv_NoiseGenerator::RECORD_I, "NG_RECORD"},
    {&zv_NoiseGenerator::MATRIX_I, "NG_MATRIX"},
    {&zv_NoiseGenerator::TAKTLEISTE_I, "NG_TAKTLEISTE"},
    {&zv_NoiseGenerator::WAVE1_PITCH_I, "NG_WAVE1_PITCH"},
    {&zv_NoiseGenerator::WAVE2_PITCH_I, "NG_WAVE2_PITCH"},
    {&zv_NoiseGenerator::PHASE_I, "NG_PHASE"},
    {&zv_NoiseGenerator::D_TUNE_I, "NG_D_TUNE"},
    {&zv_NoiseGenerator::MOD1_I, "NG_MOD1"},
    {&zv_NoiseGenerator::MOD2_I, "NG_MOD2"},
    {&zv_NoiseGenerator::MOD3_I, "NG_MOD3"},
    {&zv_NoiseGenerator::MOD4_I, "NG_MOD4"},
    {&zv_NoiseGenerator::BALANCE_I, "NG_BALANCE"},
    {&zv_NoiseGenerator::CUT_OFF_I, "NG_CUT_OFF"},
    {&zv_NoiseGenerator::TRIGGER_I, "NG_TRIGGER"},
    {&zv_NoiseGenerator::INTENSITY_AND_PITCH_I, "NG_INTENSITY_AND_PITCH"},
    {&zv_NoiseGenerator::RANDOM_I, "NG_RANDOM"},
    {&zv_NoiseGenerator::PERMUTATE_I, "NG_PERMUTATE"},
    {&zv_NoiseGenerator::LENGTH_COMBO_I, "NG_LENGTH_COMBO"},
    {&zv_NoiseGenerator::PROGRESS_I, "NG_PROGRESS"},
    {&zv_NoiseGenerator::BACKGROUND_I, "NG_BACKGROUND"},
};

// Resolves every element index by name once. An index stays -1 when its lookup step does not
// finish, and the comparisons in TakeCommand only match positive indices.
void zv_NoiseGenerator::FirstInit() {
  const auto find = [](const std::string& name) {
    int32_t index = -1;
    noisescreen::Step([&] { index = UniMatrix::GetElementIndexByName(name); });
    return index;
  };
  for (const Element& e : kElements) this->*e.index = find(e.name);
  for (int32_t step = 1; step <= noisescreen::kSteps; ++step) {
    // The index arrays are zero-based while steps are numbered from 1, so step 3 lands in slot 2
    // as "NG_03_16TH" and "NG_03_16TH_SCROLL".
    STEP_I[size_t(step - 1)] = find("NG_" + noisescreen::Two(step) + "_16TH");
    STEP_SCROLL_I[size_t(step - 1)] = find("NG_" + noisescreen::Two(step) + "_16TH_SCROLL");
  }
  // Key 12 is looked up as "NG_KEY_12".
  for (int32_t key = 1; key <= noisescreen::kKeys; ++key)
    KEY_I[size_t(key - 1)] = find("NG_KEY_" + noisescreen::Two(key));
}

void zv_NoiseGenerator::SecondInit() {
  using noisescreen::Skin;
  // The synthesizer is prepared before any other engine command, including those sent while the
  // set loads below.
  noisescreen::Step([&] { Synth().Do("fnPrepare"); });
  fnLoaded = true;
  barListIndex = 0;
  // The entries are added in the order of barListIndex 0 to 4, so the selected combo index doubles
  // as the bar exponent.
  for (const char* key : {"T_01_BAR", "T_02_BAR", "T_04_BAR", "T_08_BAR", "T_16_BAR"}) {
    const std::string text = noisescreen::Text(key);
    noisescreen::Step([&] { Skin().ComboBox2_AddElement(LENGTH_COMBO_I, text); });
  }
  noisescreen::Step([&] { Skin().ComboBox2_SetSelectedIndex(LENGTH_COMBO_I, barListIndex); });
  // Both flags are on, so LoadNoisyPresets applies the sound (switches, sliders, pad) as well as
  // the pattern of the startup set.
  setFlag = true;
  patFlag = true;
  std::string path;
  noisescreen::Step([&] {
    path = noisescreen::Need(UniMatrix::persistenceMaster, "persistence")
               .GetPersistantValue("ngDef", noisescreen::kGlobale);
  });
  // With no stored path, or a stored file that no longer exists, the set falls back to
  // "startset.zvm" in the noise folder.
  if (path.empty() || !SharedToolBox2().CheckFile(path))
    path = noisescreen::NoiseFolder() + "startset.zvm";
  // Checked here because LoadNoisyPresets returns without a word for a missing file and only
  // reports an unreadable one, so the caller cannot tell from it whether a set was applied.
  const bool aSet = SharedToolBox2().CheckFile(path) && ReadNoiseSetFile(path).has_value();
  LoadNoisyPresets(path);
  // Without a set the synthesizer would keep its prepared sound, its filter
  // closed and silent, under sliders that show another.
  if (!aSet) SendShownSound();
  // The name is shown even when no set was loaded, so the display shows whatever path was settled
  // on above.
  ShowSetName(path);
  // RandomPattern reads m_scaleTable, so the table must be filled before the first NG_RANDOM
  // click.
  InitScale();
}

// The file name FindFile takes from the path is both kept in display text entry 7 and written
// straight to the main screen's time display, then refreshed.
void zv_NoiseGenerator::ShowSetName(const std::string& path) {
  const std::string name = SharedToolBox2().FindFile(path);
  UniMatrix::displayTexts[7].timeText = name;
  noisescreen::Step([&] {
    const int32_t display =
        noisescreen::Need(UniMatrix::modules.arranger, "main screen").DISPLAY_TIME_I;
    noisescreen::Skin().SetText(display, name, "", "");
    noisescreen::Skin().RefreshElement(display);
  });
}

// A button counts as active only when the skin reports the text "active" (compared with
// EqualsText); an unfinished step leaves the state empty and so passive.
bool zv_NoiseGenerator::Active(int32_t elementindex) {
  std::string state;
  noisescreen::Step([&] { state = noisescreen::Skin().GetButtonState(elementindex); });
  return EqualsText(state, "active");
}

// Returns the key's number from 1 to 25 in KEY_I order, or 0 when the element is no key.
// StepScrollNumber below works the same way for the 16 step scrollers.
int32_t zv_NoiseGenerator::KeyNumber(int32_t elementindex) const {
  for (size_t i = 0; i < KEY_I.size(); ++i) {
    if (KEY_I[i] == elementindex) return int32_t(i) + 1;
  }
  return 0;
}

int32_t zv_NoiseGenerator::StepScrollNumber(int32_t elementindex) const {
  for (size_t i = 0; i < STEP_SCROLL_I.size(); ++i) {
    if (STEP_SCROLL_I[i] == elementindex) return int32_t(i) + 1;
  }
  return 0;
}

// Returns 1 when the element belongs to this screen, even if nothing is done for it, and 0
// otherwise. Context menu commands are handed on before any element test.
int32_t zv_NoiseGenerator::TakeCommand(const std::string& commandName,
                                       const std::string& commandValue,
                                       const std::string& elementname, int32_t elementindex,
                                       const std::string& scrollValue) {
  if (EqualsText(commandName, "KontextMenu")) {
    OrganizeContextMenu(commandValue);
    return 0;
  }
  // Requiring a positive index keeps an unresolved element (-1 or 0) from matching any click.
  const auto is = [elementindex](int32_t element) {
    return elementindex > 0 && element == elementindex;
  };
  const auto contains = [elementindex](const auto& elements) {
    for (const int32_t e : elements) {
      if (elementindex > 0 && e == elementindex) return true;
    }
    return false;
  };
  // A step-length scroller that reports 5 is taken as 4.
  const std::string value = scrollValue == "5" ? std::string("4") : scrollValue;
  // Scroller values that do not parse as a number act as 0.
  const double v = mainscreen::ScrollNumber(value).value_or(0.0);
  int32_t taken = 1;
  // The play button's current state decides. Active starts the synthesizer, and also a recording
  // when record is active; passive stops it, marks matrixStop and clears rec. Unlike the stop
  // button, this path never asks for a sample name.
  if (is(PLAY_I)) {
    noisescreen::Hourglass();
    if (Active(PLAY_I)) {
      matrixPlay = true;
      noisescreen::Step([&] { Synth().Do("fnPlay"); });
      if (Active(RECORD_I)) StartRecording();
    } else {
      matrixPlay = false;
      matrixStop = true;
      noisescreen::Step([&] { Synth().Do("fnStop"); });
      if (Active(RECORD_I)) rec = false;
    }
  } else if (is(RECORD_I)) {
    // Turning record off ends the engine's recording. Turning it on while playing restarts
    // playback with fnStop then fnPlay before StartRecording, so the recording does not begin
    // mid-run. Turning it on while stopped only arms it for the next play.
    if (!Active(RECORD_I)) {
      rec = false;
      noisescreen::Step([&] { Synth().Do("fnEndRecord"); });
    } else if (Active(PLAY_I)) {
      noisescreen::Hourglass();
      noisescreen::Step([&] { Synth().Do("fnStop"); });
      noisescreen::Step([&] { Synth().Do("fnPlay"); });
      StartRecording();
    }
  } else if (is(STOP_I)) {
    // Only acts while matrixPlay is set. With record active, rec still true means the recording
    // was broken off; rec false means it ended, so a name is asked and record goes passive.
    noisescreen::Hourglass();
    if (matrixPlay) {
      matrixPlay = false;
      matrixStop = true;
      noisescreen::Step([&] { Synth().Do("fnStop"); });
      noisescreen::Step([&] { noisescreen::Skin().SetButtonStateSilent(PLAY_I, "passive", true); });
      if (Active(RECORD_I)) {
        if (rec) {
          rec = false;  // stopped by hand: nothing is saved
        } else {
          // Only opens the prompt; the file is written later, when the answer arrives in
          // DLT001_SampleName_Answer.
          AskSampleName();
          noisescreen::Step(
              [&] { noisescreen::Skin().SetButtonStateSilent(RECORD_I, "passive", true); });
        }
      }
    }
  } else if (is(RANDOM_I)) {
    noisescreen::Hourglass();
    RandomPattern();
  } else if (is(PERMUTATE_I)) {
    noisescreen::Hourglass();
    PermutatePattern();
  } else if (is(MOD1_I) || is(MOD2_I) || is(MOD3_I) || is(MOD4_I)) {
    // MOD1 to MOD4 give mixer modes 0 to 3.
    const int32_t mode = is(MOD1_I) ? 0 : is(MOD2_I) ? 1 : is(MOD3_I) ? 2 : 3;
    noisescreen::Step([&] { Synth().Do("fnSetMixerMode", mode); });
  } else if (is(WAVE1_PITCH_I) || is(WAVE2_PITCH_I) || is(PHASE_I) || is(BALANCE_I) ||
             is(CUT_OFF_I) || is(TRIGGER_I) || is(D_TUNE_I)) {
    SliderCommand(elementindex, v);
  } else if (const int32_t step = StepScrollNumber(elementindex); step > 0) {
    StepLengthCommand(step, v);
  } else if (const int32_t key = KeyNumber(elementindex); key > 0) {
    HighlightKey(elementindex);
    // Keys count from the top, so key 1 previews pitch 25 and key 25 pitch 1, the same flip as the
    // matrix rows in MatrixEvent.
    noisescreen::Step([&] { Synth().Do("fnPreview", 26 - key); });
  } else if (contains(STEP_I) || is(MATRIX_I) || is(INTENSITY_AND_PITCH_I) || is(LENGTH_COMBO_I) ||
             is(PROGRESS_I) || is(BACKGROUND_I)) {
  } else {
    taken = 0;
  }
  noisescreen::Pointer();
  return taken;
}

// Slider values are read on a 0 to 1000 scale. Both wave pitches map to 1 at 0 and 12 at 1000.
// Phase, balance and cut-off map to 0 to 65535. Trigger first turns v into a whole number, then
// maps it to 1 to 16. Detune maps to 0 to 100.
void zv_NoiseGenerator::SliderCommand(int32_t elementindex, double v) {
  const auto scaled = [v](double top) { return CLng(v / 1000.0 * top); };
  if (elementindex == WAVE1_PITCH_I) {
    noisescreen::Step([&] { Synth().Do("fnSetPitchSaw1", CLng(v / 1000.0 * 11.0 + 1.0)); });
  } else if (elementindex == WAVE2_PITCH_I) {
    noisescreen::Step([&] { Synth().Do("fnSetPitchSaw2", CLng(v / 1000.0 * 11.0 + 1.0)); });
  } else if (elementindex == PHASE_I) {
    noisescreen::Step([&] { Synth().Do("fnSetSawPhaseShift", scaled(65535.0)); });
  } else if (elementindex == BALANCE_I) {
    noisescreen::Step([&] { Synth().Do("fnSetBalance", scaled(65535.0)); });
  } else if (elementindex == CUT_OFF_I) {
    noisescreen::Step([&] { Synth().Do("fnSetCutOffFreq", scaled(65535.0)); });
  } else if (elementindex == TRIGGER_I) {
    noisescreen::Step(
        [&] { Synth().Do("fnSetAmpModEnvPeriod", CLng(double(CLng(v)) / 1000.0 * 15.0) + 1); });
  } else if (elementindex == D_TUNE_I) {
    noisescreen::Step([&] { Synth().Do("fnSetDetune", CLng(v / 10.0)); });
  }
}

// A length value n sends 2^n × 1000 to the synthesizer: 0 gives 1000, 2 gives 4000 and 4 gives
// 16000. Values outside 0 to 4 are clamped first.
void zv_NoiseGenerator::StepLengthCommand(int32_t step, double value) {
  // The length values run from 0 to 4: 1000 to 16000 for the synthesizer.
  const double length = std::clamp(value, 0.0, 4.0);
  noisescreen::Step([&] {
    Synth().Do("fnSetStepLength", step, CLng(std::pow(2.0, double(CLng(length))) * 1000.0));
  });
  // The pattern arrays hold 17 entries and are indexed by step number directly, leaving entry 0
  // unused. The stored length is the floor of the clamped value.
  m_stepLength[size_t(step)] = std::floor(length);
}

// The synthesizer takes the sound the screen shows: its sliders, step
// lengths and pad where they stand.
void zv_NoiseGenerator::SendShownSound() {
  using noisescreen::Skin;
  // Only scrollers whose value the skin could report are sent; the others leave the synthesizer's
  // own setting.
  for (const int32_t slider :
       {WAVE1_PITCH_I, WAVE2_PITCH_I, PHASE_I, BALANCE_I, CUT_OFF_I, TRIGGER_I, D_TUNE_I}) {
    std::optional<double> shown;
    noisescreen::Step([&] { shown = Skin().GetScrollerValueDbl(slider); });
    if (shown) SliderCommand(slider, *shown);
  }
  for (int32_t step = 1; step <= noisescreen::kSteps; ++step) {
    std::optional<double> shown;
    noisescreen::Step([&] { shown = Skin().GetScrollerValueDbl(STEP_SCROLL_I[size_t(step - 1)]); });
    if (shown) StepLengthCommand(step, *shown);
  }
  // The pad's 0 to 1000 values become 0 to about 32767. They are cached so that OrganizeTT sends
  // only values that change.
  m_lastIntensity = CLng(m_padTime / 1000.0 * 65535.0 / 2.0);
  m_lastPitchMod = CLng(m_padTune / 1000.0 * 65535.0 / 2.0);
  noisescreen::Step([&] { Synth().Do("fnSetIntensityAmount", m_lastIntensity); });
  noisescreen::Step([&] { Synth().Do("fnSetPitchMod", m_lastPitchMod); });
}

// Order matters here: the length combo is locked and any running recording is ended, then the
// recording length is set from the chosen bars and the progress scale is computed, and only then
// does recording start.
void zv_NoiseGenerator::StartRecording() {
  rec = true;
  noisescreen::Universal("YR_LockButton", {LENGTH_COMBO_I});
  noisescreen::Step([&] { Synth().Do("fnEndRecord"); });
  noisescreen::Step([&] { recLength = Synth().SetLength(1 << barListIndex); });
  CalcScrollValues();
  noisescreen::Step([&] { Synth().Do("fnStartRecord"); });
}

// X drives the intensity and Y the pitch modulation. An engine call is made only when the scaled
// whole value changes, so a drag over the pad sends few commands.
void zv_NoiseGenerator::OrganizeTT(double x, double y) {
  m_padTime = x;
  const int32_t intensity = CLng(m_padTime / 1000.0 * 65535.0 / 2.0);
  if (intensity != m_lastIntensity) {
    noisescreen::Step([&] { Synth().Do("fnSetIntensityAmount", intensity); });
    m_lastIntensity = intensity;
  }
  m_padTune = y;
  const int32_t pitchMod = CLng(m_padTune / 1000.0 * 65535.0 / 2.0);
  if (pitchMod != m_lastPitchMod) {
    noisescreen::Step([&] { Synth().Do("fnSetPitchMod", pitchMod); });
    m_lastPitchMod = pitchMod;
  }
}

// minVal is 1 plus the sum of 4 × 2^j + 1 for every j below barListIndex. That gives 1, 6, 15, 32
// and 65 for 1, 2, 4, 8 and 16 bars. It is used as the progress animation's starting phase.
void zv_NoiseGenerator::CalcScrollValues() {
  // The combo offers five lengths; another entry keeps the last one.
  if (barListIndex < 0 || barListIndex >= noisescreen::kBarChoices) return;
  minVal = 1;
  for (int32_t j = 0; j < barListIndex; ++j) minVal += 4 * (1 << j) + 1;
  if (UniMatrix::debugOn)
    noisescreen::Step(
        [&] { ToolBox().MakeMSG("minVal = " + std::to_string(minVal), true, true, true); });
  noisescreen::Step([&] { absLength = Synth().SetLength(1 << barListIndex); });
  noisescreen::Step([&] { noisescreen::Skin().Animation_SetPhase(PROGRESS_I, minVal); });
}

// Sets button states with notification, not silently. Play and record both active: record and stop
// go passive. Play alone active: record then play become active. Record alone active: play becomes
// active. Neither active: record then play become active.
void zv_NoiseGenerator::OrganizeKeyEvent() {
  using noisescreen::Skin;
  const auto set = [&](int32_t element, const char* state) {
    noisescreen::Step([&] { Skin().SetButtonState(element, state, true); });
  };
  if (Active(PLAY_I)) {
    set(STOP_I, "passive");
    if (Active(RECORD_I)) {
      set(RECORD_I, "passive");
    } else {
      set(RECORD_I, "active");
      set(PLAY_I, "active");
    }
  } else if (Active(RECORD_I)) {
    set(PLAY_I, "active");
  } else {
    set(RECORD_I, "active");
    set(PLAY_I, "active");
  }
}

// The column is the step and the row the key. A cleared cell sends pitch 0 whatever its row; a set
// cell needs a row from 1 to 25 and gives pitch 26 − row, so row 1 is pitch 25.
void zv_NoiseGenerator::MatrixEvent(const std::string& elementname, int32_t elementindex,
                                    int32_t matrixElementX, int32_t matrixElementY,
                                    int32_t elementStatus, std::optional<int32_t> shortcuts) {
  // Columns 1 to 16, rows 1 to 25; a cell outside them is no step.
  if (matrixElementX < 1 || matrixElementX > noisescreen::kSteps) return;
  if (elementStatus != 0 && (matrixElementY < 1 || matrixElementY > noisescreen::kKeys)) return;
  const int32_t pitch = elementStatus != 0 ? 26 - matrixElementY : 0;
  noisescreen::Step([&] { Synth().Do("fnSetStepPitch", matrixElementX, pitch); });
  // The stored pattern must follow every matrix change, because saving, random and permute all
  // work from m_stepPitch.
  m_stepPitch[size_t(matrixElementX)] = pitch;
}

// All resolved keys are first set passive, then the clicked one active, all silently, so only one
// key stays lit.
void zv_NoiseGenerator::HighlightKey(int32_t elementindex) {
  for (const int32_t key : KEY_I) {
    if (key > 0)
      noisescreen::Step([&] { noisescreen::Skin().SetButtonStateSilent(key, "passive", false); });
  }
  noisescreen::Step(
      [&] { noisescreen::Skin().SetButtonStateSilent(elementindex, "active", false); });
}

// ---------------------------------------------------------------- context menu

void zv_NoiseGenerator::OrganizeContextMenu(const std::string& key) {
  // A running pattern is stopped by pressing the stop button before any dialog opens.
  if (matrixPlay) noisescreen::Step([&] { noisescreen::Skin().PushButton(STOP_I); });
  if (EqualsText(key, "K_SAVE_SET")) {
    OpenSetDialog("MA_UNIDLG_SAVESET");
  } else if (EqualsText(key, "K_LOAD_SET")) {
    OpenSetDialog("MA_UNIDLG_LOADSET");
  }
  // Quick tips, surface unlock and focus are restored for every menu key, including those this
  // screen does not handle.
  if (UniMatrix::quickTipsOn) noisescreen::Universal("YR_QuickTipsOn");
  noisescreen::Universal("YR_UnLockSurface");
  noisescreen::Universal("YR_SetFocus");
  noisescreen::Pointer();
}

// Does nothing when the dialog element is not found. Otherwise the dialog opens in the noise
// folder and is recorded as the shown and current dialog.
void zv_NoiseGenerator::OpenSetDialog(const char* name) {
  int32_t dialog = -1;
  noisescreen::Step([&] { dialog = UniMatrix::GetElementIndexByName(name); });
  if (dialog <= 0) return;
  noisescreen::Universal("YR_UniDialogBefehl",
                         {std::any(dialog), std::any(std::string("SETdefDIRECTORY")),
                          std::any(noisescreen::NoiseFolder())});
  UniMatrix::dialogShown = true;
  noisescreen::Universal("YR_ShowDialog", {std::any(dialog)});
  noisescreen::Hourglass();
  UniMatrix::currentDialog = dialog;
}

// ---------------------------------------------------------------- saving the recording

void zv_NoiseGenerator::Tell(const char* key, const std::string& line) { m_prompt.Tell(key, line); }

void zv_NoiseGenerator::AskSampleName() { m_prompt.Ask({"K_SAVE", "K_EDIT", false}); }

void zv_NoiseGenerator::DLT001_SampleName_Answer(int32_t answer, const std::string& newFile) {
  // Only answers 1 and 3 save; any other answer drops the recording.
  if (answer != 1 && answer != 3) return;
  if (m_prompt.Answer(newFile).empty()) return;
  // The writer is told a part was written when the synthesizer's WriteFile returns -1.
  const bool written = m_prompt.WriteBeside(
      [this](const std::string& part) { return Synth().WriteFile(part) == -1; });
  if (!written) return;
  // A positive catalogue index is needed before the sample can be passed on.
  m_newSampleIndex = m_prompt.Catalogue("noiseGenerator");
  // Answer 3 also sends the new sample to the effects studio and switches to it.
  if (answer != 3 || m_newSampleIndex <= 0) return;
  // Into the effects studio.
  noisescreen::Step([&] {
    const std::optional<std::string> name =
        noisescreen::Need(UniMatrix::catalogue, "sample catalogue").DisplayName(m_newSampleIndex);
    // Without a display name nothing is dropped, but the studio button below is still pressed.
    if (!name) return;
    noisescreen::Need(UniMatrix::modules.sampleEditor, "effects studio")
        .TakeDropEvent(0, 0, *name, m_newSampleIndex);
  });
  noisescreen::Step([&] {
    noisescreen::Skin().PushButton(
        noisescreen::Need(UniMatrix::modules.arranger, "main screen").FXSTUDIO_I);
  });
}

// ---------------------------------------------------------------- set files

void zv_NoiseGenerator::SaveNoisyPresets(const std::string& path, bool withPattern) {
  using noisescreen::Skin;
  // The path is stored as the last set and its name shown before the file is written.
  noisescreen::Step([&] {
    noisescreen::Need(UniMatrix::persistenceMaster, "persistence")
        .SetPersistantValue(noisescreen::kGlobale, "ngDef", path);
  });
  ShowSetName(path);
  NoiseSet set;
  const int32_t switches[6] = {MOD1_I, MOD2_I, MOD3_I, MOD4_I, -1, PERMUTATE_I};
  for (size_t i = 0; i < 6; ++i) {
    // NG_RANDOM is always written passive, so a set never starts a random pattern.
    set.switches[i] = switches[i] > 0 && Active(switches[i]) ? 1 : 0;
  }
  // The slider order must match LoadNoisyPresets; slot 4 is the trigger, which the pattern part
  // copies.
  const int32_t sliders[7] = {WAVE1_PITCH_I, WAVE2_PITCH_I, PHASE_I, BALANCE_I,
                              TRIGGER_I,     CUT_OFF_I,     D_TUNE_I};
  for (size_t i = 0; i < 7; ++i)
    noisescreen::Step([&] { set.sliders[i] = Skin().GetScrollerValueDbl(sliders[i]); });
  set.padTune = m_padTune;
  set.padTime = m_padTime;
  set.hasPattern = withPattern;
  // Only with the pattern are step pitches, step-length scrollers and the trigger written.
  if (withPattern) {
    set.stepPitch = m_stepPitch;
    for (size_t i = 0; i < 16; ++i)
      noisescreen::Step([&] { set.stepScroll[i] = Skin().GetScrollerValueDbl(STEP_SCROLL_I[i]); });
    set.trigger = set.sliders[4];
  }
  // A failed write is reported with M_SET_NOT_SAVED and the path.
  if (!WriteNoiseSetFile(path, set)) Tell("M_SET_NOT_SAVED", path);
}

void zv_NoiseGenerator::LoadNoisyPresets(const std::string& path) {
  using noisescreen::Skin;
  // A missing file is ignored without a message; an unreadable one is reported with M_NOWAV1 and
  // changes nothing.
  if (!SharedToolBox2().CheckFile(path)) return;
  // The whole file is checked before anything of it is used.
  const std::optional<NoiseSet> read = ReadNoiseSetFile(path);
  if (!read) {
    Tell("M_NOWAV1", path);
    return;
  }
  const NoiseSet& set = *read;
  noisescreen::Step([&] {
    noisescreen::Need(UniMatrix::persistenceMaster, "persistence")
        .SetPersistantValue(noisescreen::kGlobale, "ngDef", path);
  });
  ShowSetName(path);
  const int32_t switches[6] = {MOD1_I, MOD2_I, MOD3_I, MOD4_I, RANDOM_I, PERMUTATE_I};
  for (size_t i = 0; i < 6; ++i) {
    // Switches are only ever set active here, and only with setFlag; a switch stored as 0 keeps
    // its current state.
    if (set.switches[i] == 1 && setFlag)
      noisescreen::Step([&] { Skin().SetButtonState(switches[i], "active", true); });
  }
  const int32_t sliders[7] = {WAVE1_PITCH_I, WAVE2_PITCH_I, PHASE_I, BALANCE_I,
                              TRIGGER_I,     CUT_OFF_I,     D_TUNE_I};
  if (setFlag) {
    for (size_t i = 0; i < 7; ++i)
      noisescreen::Step([&] { Skin().SetScrollerValue(sliders[i], set.sliders[i]); });
  }
  // The pad values are always taken from the file, but the pad and the engine are only updated
  // with setFlag.
  m_padTune = set.padTune;
  m_padTime = set.padTime;
  if (setFlag) {
    noisescreen::Step(
        [&] { Skin().TimeAndTune_SetValues(INTENSITY_AND_PITCH_I, m_padTime, m_padTune, 1); });
    noisescreen::Step(
        [&] { Synth().Do("fnSetIntensityAmount", CLng(m_padTime / 1000.0 * 65535.0 / 2.0)); });
    noisescreen::Step(
        [&] { Synth().Do("fnSetPitchMod", CLng(m_padTune / 1000.0 * 65535.0 / 2.0)); });
  }
  // The pattern is applied only with patFlag and only if the file holds one.
  if (!patFlag || !set.hasPattern) return;
  m_stepPitch = set.stepPitch;
  noisescreen::Universal("YR_ResetDrumMatrix", {MATRIX_I});
  for (int32_t step = 1; step <= noisescreen::kSteps; ++step) {
    const int32_t pitch = m_stepPitch[size_t(step)];
    if (pitch != 0) {
      noisescreen::Step([&] { Skin().SetDrumMatrixElement(MATRIX_I, step, 26 - pitch, 1); });
      noisescreen::Step([&] { Synth().Do("fnSetStepPitch", step, pitch); });
      // Every note step starts at length 4000, the value a length of 2 gives in StepLengthCommand.
      noisescreen::Step([&] { Synth().Do("fnSetStepLength", step, 4000); });
    } else {
      noisescreen::Step([&] { Synth().Do("fnSetStepPitch", step, 0); });
    }
  }
  for (size_t i = 0; i < 16; ++i)
    noisescreen::Step([&] { Skin().SetScrollerValue(STEP_SCROLL_I[i], set.stepScroll[i]); });
  // The pattern's trigger value overrides the trigger slider set above.
  if (setFlag) noisescreen::Step([&] { Skin().SetScrollerValue(TRIGGER_I, set.trigger); });
}

// ---------------------------------------------------------------- the pattern at random

void zv_NoiseGenerator::InitScale() {
  // The natural minor scale over two octaves as matrix rows, highest first.
  static constexpr int32_t kRows[16] = {0, 1, 3, 5, 6, 8, 10, 11, 13, 15, 17, 18, 20, 22, 23, 25};
  // Entry 8 is row 13, the middle note RandomPattern starts on (pitch 13).
  for (size_t i = 0; i < m_scaleTable.size(); ++i) m_scaleTable[i] = kRows[i];
}

void zv_NoiseGenerator::RandomStepLengths() {
  // A base value from Zufall(4) less one is set for all steps. Then three levels each draw a value
  // for every 2nd, 4th and 8th step counted from step 1. Later levels overwrite earlier ones, so
  // steps 1 and 9 end with the level 3 value and steps 5 and 13 with the level 2 value.
  const double base = ToolBox().Zufall(4) - 1;
  for (int32_t step = 1; step <= noisescreen::kSteps; ++step) m_stepLength[size_t(step)] = base;
  for (int32_t level = 1; level <= 3; ++level) {
    const double value = ToolBox().Zufall(4) - 1;
    const int32_t stride = 1 << level;
    for (int32_t k = 0; k <= noisescreen::kSteps / stride - 1; ++k)
      m_stepLength[size_t(stride * k + 1)] = value;
  }
}

void zv_NoiseGenerator::RandomPattern() {
  // The spread of the random offsets around the middle of the scale.
  const int32_t range = ToolBox().Zufall(7);
  RandomStepLengths();
  int32_t hold = 0;
  for (int32_t i = 1; i <= noisescreen::kSteps; ++i) {
    // A step covered by a longer previous note stays silent.
    if (hold > 0) {
      m_stepPitch[size_t(i)] = 0;
    } else if (i == 1) {
      m_stepPitch[1] = 26 - m_scaleTable[8];
    } else {
      // The scale's entries 1 to 15 around its middle; a draw beyond either
      // end takes the end entry.
      const int32_t d = ToolBox().ZufallMinusMax2MaxQUAD(range, true);
      // Entry 0 is never chosen: a draw of −10 gives entry 1 (row 1, pitch 25), and +10 gives
      // entry 15 (row 25, pitch 1).
      const int32_t entry = std::clamp(8 + d, 1, 15);
      m_stepPitch[size_t(i)] = 26 - m_scaleTable[size_t(entry)];
    }
    // hold counts down the steps still covered. A length value of 3 silences the one following
    // step; 4 silences the next three, since hold 3 falls to 2, 1 and 0 before a note may sound
    // again.
    --hold;
    if (hold < 0) {
      const double length = m_stepLength[size_t(i)];
      if (length == 3.0) hold = 1;
      if (length == 4.0) hold = 3;
    }
  }
  // Pushes the new pattern to the matrix, the synthesizer and the step scrollers.
  RefreshPattern();
}

// Moves the k-th note to step `to`, updating its position, and swaps the two steps' lengths so the
// note keeps its length. The step it left becomes silent.
void zv_NoiseGenerator::Move(std::array<int32_t, 17>& pos, int32_t k, int32_t to) {
  const int32_t from = pos[size_t(k)];
  const int32_t pitch = m_stepPitch[size_t(from)];
  const double length = m_stepLength[size_t(from)];
  m_stepPitch[size_t(from)] = 0;
  pos[size_t(k)] = to;
  m_stepPitch[size_t(to)] = pitch;
  m_stepLength[size_t(from)] = m_stepLength[size_t(to)];
  m_stepLength[size_t(to)] = length;
}

// pos[1..active] lists the note steps in order. The first note never moves. Each later note moves
// to a random step after the previous note's new position and before the next note's old one; the
// last note may go up to step 16.
void zv_NoiseGenerator::Permutate() {
  std::array<int32_t, 17> pos{};
  int32_t active = 0;
  for (int32_t step = 1; step <= noisescreen::kSteps; ++step) {
    if (m_stepPitch[size_t(step)] != 0) pos[size_t(++active)] = step;
  }
  // With fewer than two notes nothing can move.
  if (active < 2) return;
  int32_t k = 2;
  for (; k <= 15; ++k) {
    if (pos[size_t(k + 1)] == 0) break;
    // Example: notes at 1, 5 and 9. For k = 2 the draw is 1 to 7, so the note at 5 moves to a step
    // from 2 to 8. Only a positive draw moves a note.
    const int32_t r = ToolBox().ZufallMin2Max(1, pos[size_t(k + 1)] - pos[size_t(k - 1)] - 1);
    if (r > 0) Move(pos, k, pos[size_t(k - 1)] + r);
  }
  // After the loop, k is the last note, which may move anywhere after its predecessor up to step
  // 16.
  const int32_t r = ToolBox().ZufallMin2Max(1, 16 - pos[size_t(k - 1)]);
  if (r > 0) Move(pos, k, pos[size_t(k - 1)] + r);
}

void zv_NoiseGenerator::PermutatePattern() {
  Permutate();
  RefreshPattern();
}

void zv_NoiseGenerator::RefreshPattern() {
  using noisescreen::Skin;
  // The matrix is cleared first and only note cells are set again. Every step's pitch, 0 included,
  // is sent, so steps left silent are also cleared in the synthesizer.
  noisescreen::Universal("YR_ResetDrumMatrix", {MATRIX_I});
  for (int32_t step = 1; step <= noisescreen::kSteps; ++step) {
    const int32_t pitch = m_stepPitch[size_t(step)];
    if (pitch != 0)
      noisescreen::Step([&] { Skin().SetDrumMatrixElement(MATRIX_I, step, 26 - pitch, 1); });
    noisescreen::Step([&] { Synth().Do("fnSetStepPitch", step, pitch); });
    const int32_t scroller = STEP_SCROLL_I[size_t(step - 1)];
    noisescreen::Step([&] { Skin().SetScrollerValue(scroller, m_stepLength[size_t(step)]); });
  }
}

}  // namespace korvan
