// The main loop's state before its first pass, and the chain that loads a
// mix: the first pass asks for the sound-CD step, that step asks for the mix
// load, and the mix-load job reads UniMatrix::actualMix into the engine and
// applies its settings. Each link is a flag the next pass tests.
#include <cstdint>
#include <string>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/loop/MainLoopJobs.h"
#include "shell/seams/Machine.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "shell/startup/Steps.h"

namespace korvan::UniMatrix {

using shellstep::Need;
using shellstep::Step;

namespace {

// The start mix is being loaded: that it is missing is no error.
bool g_startMixPending = false;

zv_Vandrel& Bridge() { return Need(bridge, "engine bridge"); }

std::string Seconds() {
  char text[32];
  std::snprintf(text, sizeof text, "%g", Need(Shell().platform, "platform").Clock() / 1000.0);
  return text;
}

// A mix that could not be read is told; the mix shown stays what it was.
void TellUnreadableMix(const std::string& path, MixRead result) {
  if (result == MixRead::Loaded || result == MixRead::Nothing) return;
  if (result == MixRead::Missing && g_startMixPending) return;
  Step("mix message", [&] {
    IShellSkin& skin = Need(Shell().skin, "skin engine");
    std::string text = skin.GetKonstante("M_MIX_NOT_READ");
    if (text.empty() || text == "M_MIX_NOT_READ") text = "This mix could not be read:";
    MessageModule& message = Need(modules.message, "message box");
    message.answerTo = -1;
    message.ShowMessage(textTitle, text + "\r\n" + path, textOk, "", "", "", false);
  });
}

}  // namespace

void InitMainLoop() {
  const AppModules& m = modules;
  sampleNameBuffer = std::string(513, ' ');
  dragStartPoint.x = -1000;
  lastStreamedCount = 1;
  currentBar = 1;
  firstVisibleBar = 0;
  g_startMixPending = true;
  Step("seek", [&] { Bridge().R_AudioSeekToBar(0.0, false); });
  Step("mixer offset", [&] {
    Need(m.mixer, "mixer").mixerOffset = CLng(Need(m.arranger, "arranger").vertScrollVal);
  });
  grooveMatrixState.assign(256, 0);
  bassMatrixState.assign(400, 0);
  hyperMatrixState.assign(400, 0);
  // The speaker volume. Without a system mixer to read, the scroller keeps
  // the value it was given back from the settings; either way its command
  // runs, so that the volume field shows it.
  Step("speaker volume", [&] {
    int32_t left = 0, right = 0;
    const int32_t scroller = Need(m.arranger, "arranger").VOLUME_SCROLL_I;
    IShellSkin& skin = Need(Shell().skin, "skin engine");
    const bool read = Need(Shell().platform, "platform").MixerVolume(left, right);
    skin.SetScrollerValue(scroller,
                          read ? left * 1000.0 / 65536.0 : skin.GetScrollerValueDbl(scroller));
  });
}

void FirstLoopPass() {
  RequestSoundCDCheck();
  firstPassDone = true;
}

void RunSoundCDCheck() {
  LocateSoundCD();
  cdCheckFlag = false;
  Step("pointer", [&] { ToolBox().ZeigeZeiger(); });
}

void LocateSoundCD() { mixLoadFlag = true; }

void RequestSoundCDCheck() { cdCheckFlag = true; }

void MixPersistenzenUebernehmen() {
  Step("hourglass", [&] { ToolBox().ZeigeUhr(); });
  MixRead result = MixRead::Nothing;
  const std::string path = actualMix;
  Step("mix", [&] { result = Need(Shell().mix, "mix container").ReadPersistenz(path, false); });
  if (debugOn)
    Trace(
        "MixPersistenzen\xC3\x9C"
        "bernehmen: Start   " +
        Seconds());
  Step("mix values", [&] { Need(Shell().jobs, "main-loop jobs").ApplyMixValues(); });
  if (debugOn)
    Trace(
        "MixPersistenzen\xC3\x9C"
        "bernehmen: End   " +
        Seconds());
  Step("undo", [&] { Bridge().R_ClearUndoStack(); });
  Step("pointer", [&] { ToolBox().ZeigeZeiger(); });
  Step("focus", [&] { Need(Shell().skin, "skin engine").UniversalBefehl("YR_SetFocus", {}); });
  mixLoadFlag = false;
  TellUnreadableMix(path, result);
  g_startMixPending = false;
}

int32_t InsertCD_Answer() {
  mixLoadFlag = true;
  return 0;
}

void InsertCDRetry_Answer(int32_t answer) {
  if (answer == 1) {
    RequestSoundCDCheck();
  } else if (answer == 2) {
    quitAtOnce = true;
    Step("end question", [&] { AskEndProgram(); });
  }
}

}  // namespace korvan::UniMatrix
