// The main screen's context keys and the answers of the kill-mix question.
#include <any>
#include <string>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "screens/arranger/ArrangerSupport.h"
#include "screens/arranger/zv_Arranger.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/loop/EngineFollow.h"
#include "shell/startup/StartUpState.h"

namespace korvan {

using namespace mainscreen;

namespace {

// Quick tips back, the surface unlocked and the pointer back: the end of a
// context key and of a cancelled dialog.
void ReleaseSurface() {
  if (UniMatrix::quickTipsOn) Universal("YR_QuickTipsOn");
  Universal("YR_UnLockSurface");
  if (!UniMatrix::dialogShown) ShowPointer();
}

}  // namespace

void zv_Arranger::OrganizeContextMenu(const std::string& key) {
  // The stop runs before anything else.
  if (isPlaying) Step([&] { Skin().PushButton(STOP_I); });
  Step([] { Bridge().R_SendProxyCommand("UpdateArranger", 0); });
  const auto is = [&key](const char* word) { return EqualsText(key, word); };
  if (is("K_LOAD_MIX")) {
    KillMixCheck(21, [&] { OpenFileDialog(UNIDLG_LOADMIX_I, UniMatrix::mixFolder); });
  } else if (is("K_SAVE_MIX")) {
    OpenFileDialog(UNIDLG_SAVEMIX_I, UniMatrix::mixFolder);
  } else if (is("K_EXPORT_SONG")) {
    OpenFileDialog(UNIDLG_WAVEXPORT_I, UniMatrix::mixWavesFolder);
  } else if (is("K_EXPORT_AVI")) {
    ShowHourglass();
    Step([] { Organizer().SzenenUmschalten("VIDEOEXPORT"); });
  } else if (is("K_IMPORT_SAMPLES")) {
    OpenFileDialog(UNIDLG_SAMPLEIMPORT_I, UniMatrix::lastImportFolder);
  } else if (is("K_RESET_ALL")) {
    KillMixCheck(22, [&] { MixKiller_Answer_RA(1); });
  } else if (is("K_STYLE")) {
    OpenFileDialog(UNIDLG_BMPLOAD_I, UniMatrix::backgroundFolder);
  } else if (is("K_MA_WWW_ZORVO_HOME")) {
    Step([] { UniMatrix::OpenURL(Skin().GetKonstante("T_WWW_HTML")); });
  }
  ReleaseSurface();
}

// Only a mix with undoable changes asks; an engine that cannot tell (-1)
// counts as unchanged. The question returns at once and its answer comes
// later.
void zv_Arranger::KillMixCheck(int32_t answerCode, const std::function<void()>& nothingToLose) {
  int32_t changed = 0;
  Step([&] { changed = Bridge().R_MainCanUndo(); });
  if (changed != 1) {
    nothingToLose();
    return;
  }
  Step([&] {
    MessageModule& message = Need(UniMatrix::modules.message, "message box");
    IShellSkin& skin = Skin();
    message.answerTo = answerCode;
    message.ShowMessage(skin.GetKonstante("M_TITLE"), skin.GetKonstante("M_KILLMIX"),
                        skin.GetKonstante("M_YES"), skin.GetKonstante("M_NO"), "", "", false);
  });
}

void zv_Arranger::MixKiller_Answer_LM(int32_t answer) {
  if (answer == 1) {
    OpenFileDialog(UNIDLG_LOADMIX_I, UniMatrix::mixFolder);
  } else if (answer == 2) {
    Universal("YR_SetFocus");
    if (UniMatrix::quickTipsOn) Universal("YR_QuickTipsOn");
    Universal("YR_UnLockSurface");
    ShowPointer();
  }
}

void zv_Arranger::MixKiller_Answer_RA(int32_t answer) {
  if (answer != 1) return;
  Step([] { Need(UniMatrix::modules.mixer, "mixer").OrganizeContextMenu("K_RESET_MIXER"); });
  Step([] { Bridge().R_ClearAll(); });
  // The new song keeps the pads shown: the cleared engine's pads are fresh.
  Step([] { Need(UniMatrix::modules.drumPads, "drum pads").SendDrumPads(); });
  Step([] { Bridge().R_ClearUndoStack(); });
  const std::string name = "new.mix";
  UniMatrix::actualMix = UniMatrix::mixFolder + name;
  UniMatrix::displayTexts[1].nameText = name;
  Step([&] {
    Skin().SetText(DISPLAY_NAME_I, name, "", "");
    Skin().RefreshElement(DISPLAY_NAME_I);
  });
  UniMatrix::currentBar = 1;
  Step([] { Bridge().R_AudioSeekToBar(0.0, true); });
  // Sent: the tempo row sets the tempo, the factor 1 and the tempo text.
  Step([&] { Skin().SetScrollerValue(PITCH_SCROLL_I, UniMatrix::bpmBase); });
  Universal("YR_SetFocus");
}

}  // namespace korvan
