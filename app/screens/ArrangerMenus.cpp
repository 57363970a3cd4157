// The main screen's context keys, the answers of the kill-mix question, the
// opening of the skinned file dialogs and the mix dialogs' ends.
#include <any>
#include <string>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "screens/ArrangerSupport.h"
#include "screens/zv_Arranger.h"
#include "shell/EngineFollow.h"
#include "shell/StartUpState.h"
#include "shell/UniMatrixHandlers.h"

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
  Step([] { Need(UniMatrix::modules.drumPads, "drum pads").SetDrumPads(); });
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

void zv_Arranger::OpenFileDialog(int32_t dialog, const std::string& defaultFolder) {
  Universal("YR_UniDialogBefehl",
            {std::any(dialog), std::any(std::string("SETdefDIRECTORY")), std::any(defaultFolder)});
  UniMatrix::dialogShown = true;
  Universal("YR_ShowDialog", {std::any(dialog)});
  ShowHourglass();
  UniMatrix::currentDialog = dialog;
}

namespace {

// The dialog's text answer to a "YR_UniDialogBefehl" sub-command; empty when
// it gives none.
std::string DialogText(int32_t dialog, const char* command, std::any argument) {
  std::string text;
  Step([&] {
    const std::any answer = Skin().UniversalBefehl(
        "YR_UniDialogBefehl", {std::any(dialog), std::any(std::string(command)), argument});
    if (const auto* given = std::any_cast<std::string>(&answer)) text = *given;
  });
  return text;
}

bool IsWord(const std::string& text, const char* word) { return EqualsText(text, word); }

}  // namespace

// Cancel ends the open dialog; the end of the mix dialogs with OK loads or
// saves the mix, and the save dialog's check box chooses whether imported
// waves go into the mix. The other dialogs' events come with their dialogs.
int32_t zv_Arranger::OrganizeFiledialog(const std::string& befehlsName,
                                        const std::string& befehlsValue,
                                        const std::string& elementname, int32_t elementindex,
                                        const std::string& checky) {
  if (IsWord(befehlsValue, "cancel") && UniMatrix::currentDialog != 0) {
    Universal("YR_CancelDialog", {std::any(UniMatrix::currentDialog)});
    UniMatrix::currentDialog = 0;
    Universal("YR_UnlockSurface");
    if (UniMatrix::quickTipsOn) Universal("YR_QuickTipsOn");
    Universal("YR_SetFocus");
    ShowPointer();
    Step([] { UniMatrix::RefreshKeys(); });
    UniMatrix::dialogOpen = false;
    UniMatrix::dialogShown = false;
    return 1;
  }
  int32_t known = 1;
  if (IsWord(befehlsName, "MA_UNIFDLG_DIALOGEND")) {
    UniMatrix::dialogShown = false;
    ShowHourglass();
    if (IsWord(befehlsValue, "ok")) {
      if (elementindex == UNIDLG_LOADMIX_I) DoLoadMix();
      if (elementindex == UNIDLG_SAVEMIX_I) DoSaveMix();
    }
    Step([] { UniMatrix::RefreshKeys(); });
    UniMatrix::dialogOpen = false;
    UniMatrix::dialogShown = false;
  } else if (IsWord(befehlsName, "MA_UNIFDLG_CHECKBOXCLICK")) {
    if (elementindex == UNIDLG_SAVEMIX_I) saveImports = IsWord(befehlsValue, "CHECKED");
  } else if (!IsWord(befehlsName, "MA_UNIFDLG_DIRCHANGED") &&
             !IsWord(befehlsName, "MA_UNIFDLG_FILECHANGED") &&
             !IsWord(befehlsName, "MA_UNIFDLG_BUTTONCLICK") &&
             !IsWord(befehlsName, "MA_UNIFDLG_COMBOBOXCHANGE") &&
             !IsWord(befehlsName, "MA_UNIFDLG_LISTBOXCHANGE") &&
             !IsWord(befehlsName, "MA_UNIFDLG_DIALOGINITIALIZED")) {
    known = 0;
  }
  if (IsWord(befehlsValue, "ok")) {
    Universal("YR_UnlockSurface");
    if (UniMatrix::quickTipsOn) Universal("YR_QuickTipsOn");
    ShowPointer();
  }
  return known;
}

// Only a mix of this program's edition is loaded; the next main-loop pass
// reads it.
void zv_Arranger::DoLoadMix() {
  const std::string path = DialogText(UNIDLG_LOADMIX_I, "GetFileName", std::any(int32_t{0}));
  if (path.empty()) return;
  std::string edition;
  Step([&] { edition = Need(Shell().mix, "mix container").MixErkennung(path); });
  if (edition != "Korvan4") {
    Universal("YR_UnlockSurface");
    if (UniMatrix::quickTipsOn) Universal("YR_QuickTipsOn");
    ShowPointer();
    return;
  }
  UniMatrix::actualMix = path;
  Step([] { UniMatrix::LocateSoundCD(); });
  UniMatrix::mixFolder = SharedToolBox2().FindPath(path);
}

// A mix that could not be written is told, and the mix shown keeps its name.
void zv_Arranger::DoSaveMix() {
  const std::string path = DialogText(UNIDLG_SAVEMIX_I, "GETselectedFILENAME", std::any());
  UniMatrix::lastFileName = SharedToolBox2().FindFile(path);
  const std::string author =
      DialogText(UNIDLG_SAVEMIX_I, "GETTEXT", std::any(std::string("EDIT_SM_AUTHOR")));
  const std::string title =
      DialogText(UNIDLG_SAVEMIX_I, "GETTEXT", std::any(std::string("EDIT_SM_TITLE")));
  if (path.empty()) return;
  const std::string before = UniMatrix::actualMix;
  UniMatrix::actualMix = path;
  Step([] { UniMatrix::MixPersistenzenSchreiben(); });
  bool saved = false;
  Step([&] { saved = Need(Shell().mix, "mix container").SaveFinalMix(path, author, title, 1); });
  if (!saved) {
    UniMatrix::actualMix = before;
    Step([&] {
      IShellSkin& skin = Skin();
      std::string text = skin.GetKonstante("M_MIX_NOT_SAVED");
      if (text.empty() || text == "M_MIX_NOT_SAVED") text = "This mix could not be saved:";
      MessageModule& message = Need(UniMatrix::modules.message, "message box");
      message.answerTo = -1;
      message.ShowMessage(UniMatrix::textTitle, text + "\r\n" + path, UniMatrix::textOk, "", "", "",
                          false);
    });
    return;
  }
  const std::string name = SharedToolBox2().FindFile(UniMatrix::actualMix);
  UniMatrix::displayTexts[1].nameText = name;
  Step([&] {
    Skin().SetText(DISPLAY_NAME_I, name, "", "");
    Skin().RefreshElement(DISPLAY_NAME_I);
  });
  Step([] { Bridge().R_ClearUndoStack(); });
  UniMatrix::mixFolder = SharedToolBox2().FindPath(path);
}

}  // namespace korvan
