// The global settings in the persistence scope "Globale": taken into the
// application once at start-up, written back at shutdown before the
// persistence file is written.
#include <cstdint>
#include <string>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "shell/loop/MainLoopJobs.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "shell/startup/Steps.h"

namespace korvan::UniMatrix {

using shellstep::Need;
using shellstep::Step;

namespace {

// The scope number passed on every read and write here. Read passes (key, scope) but
// SetPersistantValue takes (scope, key, value), so the argument orders differ.
constexpr int32_t kGlobale = 2;
// Upper bound for the stored edit pad: only 1 to 16 is taken.
constexpr int32_t kPads = 16;

// The EQ preset keys in the order of the preset lists. The low-pass keys are
// written in capitals; keys are found without regard to case.
constexpr const char* kFXPresetKeys[8] = {"FXHiPass", "FXLOPass", "FXBandPass", "FXUser1",
                                          "FXUser2",  "FXUser3",  "FXUser4",    "FXUser5"};
constexpr const char* kMXPresetKeys[8] = {"MXHiPass", "MXLOPass", "MXBandPass", "MXUser1",
                                          "MXUser2",  "MXUser3",  "MXUser4",    "MXUser5"};

RQPersistanceMaster2& Store() { return Need(persistenceMaster, "persistence"); }
IShellSkin& Skin() { return Need(Shell().skin, "skin engine"); }

std::string Read(const char* key) { return Store().GetPersistantValue(key, kGlobale); }
void Write(const char* key, const std::string& value) {
  Store().SetPersistantValue(kGlobale, key, value);
}

// The label gets the name FindFile returns for the picture, and the refresh redraws it at once.
void ShowPicturePath(const std::string& picture) {
  Step("path label", [&] {
    const int32_t label = Need(modules.options, "options").LABEL_PATH_I;
    Skin().SetText(label, SharedToolBox2().FindFile(picture), "", "");
    Skin().RefreshElement(label);
  });
}

}  // namespace

// Clearing both preset arrays first means no value from an earlier call survives in a slot.
void GlobalPersistenzenUebernehmen() {
  RQToolBox2& tool = SharedToolBox2();
  // 1, 2.
  fxEQPresets.fill({});
  mxEQPresets.fill({});
  for (size_t i = 0; i < 8; ++i) {
    Step("FX preset", [&] { fxEQPresets[i] = Read(kFXPresetKeys[i]); });
  }
  for (size_t i = 0; i < 8; ++i) {
    Step("MX preset", [&] { mxEQPresets[i] = Read(kMXPresetKeys[i]); });
  }
  // The effect preset strings both effect screens use, before either shows.
  Step("effect texts", [&] {
    // The preset strings are set before the user strings.
    SampleEditorModule& studio = Need(modules.sampleEditor, "sample editor");
    studio.SetPresetStrings();
    studio.SetUserStringsGlobal();
  });
  // 3. The mix of the last run, else the start mix.
  Step("maName", [&] {
    const std::string name = Read("maName");
    // An empty stored name leaves actualMix as it was, so the check below decides.
    if (!name.empty()) actualMix = name;
  });
  Step("start mix", [&] {
    // Reached when no name was stored or the named file is gone; the start mix is then taken from
    // the Mix folder two levels above appPath.
    if (actualMix.empty() || !tool.CheckFile(actualMix)) {
      actualMix = tool.NormalizePath(tool.AddPaths(appPath, "../../Mix/")) + "start.mix";
    }
  });
  // 4, 5.
  Step("maUpDateCount", [&] {
    const std::string count = Read("maUpDateCount");
    // Non-numeric text leaves updateCount unchanged.
    if (IsNumeric(count)) updateCount = CLng(Val(count));
  });
  Step("maQuickies", [&] {
    const std::string quickies = Read("maQuickies");
    // Only a numeric zero turns quick tips off: "0" gives false, while "", "abc" and "2" give
    // true.
    quickTipsOn = !IsNumeric(quickies) || Val(quickies) != 0.0;
  });
  Step("quicktips",
       [&] { Skin().UniversalBefehl(quickTipsOn ? "YR_QuickTipsOn" : "YR_QuickTipsOff", {}); });
  // 6. The background picture of the arranger and archive views.
  Step("HinBild", [&] {
    std::string picture = Read("HinBild");
    if (picture.empty() || !tool.CheckFile(picture)) picture = backgroundFolder + "default.bmp";
    ShowPicturePath(picture);
    // When even the default picture is missing, the label still shows its path, but the engine's
    // backgrounds are left as they were.
    if (!tool.CheckFile(picture)) return;
    zv_Vandrel& engine = Need(bridge, "engine bridge");
    engine.R_SetBackground(picture, 0, 3.0, 3.0);
    engine.R_SetBackground(picture, 1, 6.0, 6.0);
    // The label is set a second time, after both engine calls.
    ShowPicturePath(picture);
  });
  // 7. A stored pad (1 to 16) in edit mode: its button shows active, and
  // the pads take it.
  Step("dmEdit", [&] {
    const std::string stored = Read("dmEdit");
    if (!IsNumeric(stored)) return;
    const int32_t pad = CLng(Val(stored));
    if (pad < 1 || pad > kPads) return;
    char name[16];
    // Pad 7 gives "DP_ED_PAD07"; two digits always fit the 16-byte buffer.
    std::snprintf(name, sizeof name, "DP_ED_PAD%02d", pad);
    Skin().SetButtonStateSilent(Skin().GetElementIndex(name), "active", true);
    Need(modules.drumPads, "drum pads").editPad = pad;
  });
}

void GlobalPersistenzenSchreiben() {
  const AppModules& m = modules;
  // 1 to 4.
  Step("maName", [&] { Write("maName", actualMix); });
  Step("maVol", [&] {
    // The scroller's value is stored as its decimal text.
    Write("maVol",
          std::to_string(Skin().GetScrollerValue(Need(m.arranger, "arranger").VOLUME_SCROLL_I)));
  });
  Step("maUpDateCount", [&] { Write("maUpDateCount", std::to_string(updateCount)); });
  Step("maQuickies", [&] { Write("maQuickies", quickTipsOn ? "1" : "0"); });
  // 5. The modules' own global values.
  Step("voice presets", [&] { Need(m.voiceGenerator, "voice generator").GetVGPresetsGlobal(); });
  Step("effect texts", [&] { Need(m.sampleEditor, "sample editor").GetUserStringsGlobal(); });
  Step("effect presets", [&] { Need(m.sampleEditor, "sample editor").GetFXPresetsGlobal(); });
  Step("preset bank", [&] { Need(m.sampleEditor, "sample editor").SaveAllFXPresets(); });
  // 6 to 9.
  for (size_t i = 0; i < 8; ++i) {
    Step("FX preset", [&] { Write(kFXPresetKeys[i], fxEQPresets[i]); });
  }
  for (size_t i = 0; i < 8; ++i) {
    Step("MX preset", [&] { Write(kMXPresetKeys[i], mxEQPresets[i]); });
  }
  Step("ledCollFX",
       [&] { Write("ledCollFX", Need(Shell().jobs, "main-loop jobs").LedCollFXToString()); });
  // Any value is written, but the next start takes only 1 to 16; the -1 that ApplyMixValues leaves
  // in editPad is dropped there.
  Step("dmEdit", [&] { Write("dmEdit", std::to_string(Need(m.drumPads, "drum pads").editPad)); });
  Step("dmMetro", [&] {
    // The button's state text is stored as it is, with no conversion.
    Write("dmMetro", Skin().GetButtonState(Need(m.drumMatrix, "drum matrix").METRONOME_I));
  });
  Step("hgMetro", [&] {
    Write("hgMetro", Skin().GetButtonState(Need(m.hyperGenerator, "hyper generator").METRO_I));
  });
  Step("bgMetro", [&] {
    Write("bgMetro", Skin().GetButtonState(Need(m.bassGenerator, "bass generator").METRO_I));
  });
}

}  // namespace korvan::UniMatrix
