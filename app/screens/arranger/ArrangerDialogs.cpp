// The main screen's skinned file dialogs: opening them, their events (the
// surface locked while one is open, the information fields, the previews of
// the sample-import dialogs) and the action each runs when it ends with OK.
#include <any>
#include <cmath>
#include <string>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "media/FormTimer.h"
#include "media/convert/VBVerlauf.h"
#include "screens/arranger/ArrangerSupport.h"
#include "screens/arranger/zv_Arranger.h"
#include "screens/video/ExportSupport.h"
#include "shell/handlers/DragsAndDrops.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/loop/EngineFollow.h"
#include "shell/seams/ProgramPreview.h"
#include "shell/seams/ZvToolLibrary.h"
#include "shell/startup/StartUpState.h"
#include "skin/elementops/UniversalValues.h"

namespace korvan {

namespace UniMatrix {
// Set on each MA_UNIFDLG_DIRCHANGED event to the folder the open dialog reports, whichever dialog
// it is.
std::string dialogFolder;
// The free space FreeDiskSpace last returned for the wave-export dialog's folder; MakeDiskInfoText
// puts it in place of ##freeDiskSpace##.
int32_t freeDiskSpace = 0;
// The estimated size of the exported wave in kilobytes, set when the wave-export dialog
// initialises; MakeDiskInfoText shows it as KB below 1000 and as MB with one decimal from 1000 on.
int32_t exportSizeKB = 0;
}  // namespace UniMatrix

using namespace mainscreen;

namespace {

// Samples of one bar at the base tempo (16-bit stereo, 44100 Hz).
constexpr double kSamplesPerBar = 75600.0;

bool IsWord(const std::string& text, const char* word) { return EqualsText(text, word); }

// A text shorter than the ending is false before substr runs, since the start size minus tail size
// would wrap around and substr would throw std::out_of_range.
bool EndsWithText(const std::string& text, const char* ending) {
  const std::string tail(ending);
  return text.size() >= tail.size() && EqualsText(text.substr(text.size() - tail.size()), tail);
}

// The dialog's answer to a "YR_UniDialogBefehl" sub-command; nothing when it
// gives none.
std::any DialogAnswer(int32_t dialog, const char* command, std::any argument = {},
                      std::any second = {}) {
  // Stays empty unless the skin's UniversalBefehl sets it inside the Step.
  std::any answer;
  EventArgs values{std::any(dialog), std::any(std::string(command))};
  // Only the arguments given are sent, so the command gets two, three or four values: SETTEXT, for
  // example, sends the dialog, the command, the control name and the text.
  if (argument.has_value()) values.push_back(std::move(argument));
  if (second.has_value()) values.push_back(std::move(second));
  Step([&] { answer = Skin().UniversalBefehl("YR_UniDialogBefehl", values); });
  return answer;
}

// An answer AnyToText cannot turn into text gives the empty string; the Do actions take an empty
// path as nothing chosen and return.
std::string DialogText(int32_t dialog, const char* command, std::any argument = {}) {
  return AnyToText(DialogAnswer(dialog, command, std::move(argument))).value_or(std::string());
}

// The index picks one of the chosen files: 0 in the single-file dialogs, 0 to count - 1 in
// DoImportSamples.
std::string FileName(int32_t dialog, int32_t index) {
  return DialogText(dialog, "GetFileName", std::any(index));
}

void SetDialogText(int32_t dialog, const char* control, const std::string& text) {
  DialogAnswer(dialog, "SETTEXT", std::any(std::string(control)), std::any(text));
}

// The state goes as the words CHECKED or UNCHECKED, the same words DialogCheckBox reads back from
// box events.
void SetDialogCheck(int32_t dialog, const char* box, bool checked) {
  DialogAnswer(dialog, "SETCHECK", std::any(std::string(box)),
               std::any(std::string(checked ? "CHECKED" : "UNCHECKED")));
}

}  // namespace

// Shared with the video export (screens/video/ExportSupport.h).
namespace mainscreen {

// The text of the key; the fallback where the skin has none.
std::string TextOf(const char* key, const char* fallback) {
  std::string text;
  Step([&] { text = Skin().GetKonstante(key); });
  // A skin that gives nothing or echoes the key counts as having no text:
  // GetKonstante("M_MIX_NOT_SAVED") returning "M_MIX_NOT_SAVED" yields "This mix could not be
  // saved:".
  return text.empty() || text == key ? fallback : text;
}

// A box with one OK button: the text of the key over the file's path.
void ShowFileFailure(const char* key, const char* fallback, const std::string& path) {
  const std::string text = TextOf(key, fallback);
  Step([&] {
    MessageModule& message = Need(UniMatrix::modules.message, "message box");
    message.answerTo = -1;
    // The text and the path are split by a CR LF line break, so the path stands on its own line
    // under the message.
    message.ShowMessage(UniMatrix::textTitle, text + "\r\n" + path, UniMatrix::textOk, "", "", "",
                        false);
  });
}

}  // namespace mainscreen

namespace {

// Replaces each occurrence of the marker (letter case ignored) by the value.
std::string ReplaceAll(std::string text, const std::string& marker, const std::string& value) {
  // Matching runs on upper-cased copies, so "##FREEDISKSPACE##" in a skin text is found by the
  // marker "##freeDiskSpace##"; "Free: ##FREEDISKSPACE## MB" with value "512" becomes "Free: 512
  // MB".
  const std::string upperMarker = UCase(marker);
  for (size_t from = 0;;) {
    // The text is upper-cased again on each turn because the previous replacement changed it.
    const size_t at = UCase(text).find(upperMarker, from);
    if (at == std::string::npos) return text;
    text.replace(at, marker.size(), value);
    // The search resumes after the inserted value, so a value that itself holds the marker is not
    // replaced again and the loop ends.
    from = at + value.size();
  }
}

// The folder and file-name parts of a path as SharedToolBox2 splits them; mixFolder,
// lastImportFolder, backgroundFolder and the shown mix name come from these.
std::string FolderOf(const std::string& path) { return SharedToolBox2().FindPath(path); }
std::string FileOf(const std::string& path) { return SharedToolBox2().FindFile(path); }

// The surface back after the dialog's end: unlocked, quick tips, pointer.
void UnlockSurface() {
  // The end steps of the Cancel branch in OrganizeFiledialog without the focus call; used after
  // any "ok" event and after a mix load that was refused.
  Universal("YR_UnlockSurface");
  if (UniMatrix::quickTipsOn) Universal("YR_QuickTipsOn");
  ShowPointer();
}

}  // namespace

namespace mainscreen {

// Runs the work once the progress window is on the screen, and closes the
// window when it is done. A window that cannot be shown runs the work at
// once; Cancel before the work began runs nothing.
void WithProgress(IProgressWindow& window, IFormTimer& timer, const std::string& title,
                  const std::function<void()>& work) {
  // Guards both paths: the timer may tick again while the work pumps messages, and the fallback
  // after ShowModal must know whether the work already ran.
  bool ran = false;
  const auto run = [&] {
    ran = true;
    window.SetProzent(0.0);
    work();
    window.SetProzent(1.0);
  };
  window.Starten(title);
  // The timer ticks again while the work pumps messages: it runs once.
  timer.Start(10, [&] {
    if (ran) return;
    run();
    // Beenden closes the window, which lets ShowModal return.
    window.Beenden();
  });
  window.ShowModal();
  // Stopped once the modal loop is over so no late tick can run the work after this function
  // returns and its captured locals are gone.
  timer.Stop();
  // ShowModal returned with no tick run, as with a window that could not be shown: the work runs
  // now unless Cancel was clicked.
  if (!ran && !window.GetCancelClick()) run();
}

}  // namespace mainscreen

// Defaulted in this file, which sees the preview player types that the owning unique_ptr members
// destroy.
zv_Arranger::~zv_Arranger() = default;

// The default folder is set before the dialog is shown; the hourglass stays until
// MA_UNIFDLG_DIALOGINITIALIZED shows the pointer. currentDialog is set last, and Cancel acts only
// while it is non-zero.
void zv_Arranger::OpenFileDialog(int32_t dialog, const std::string& defaultFolder) {
  Universal("YR_UniDialogBefehl",
            {std::any(dialog), std::any(std::string("SETdefDIRECTORY")), std::any(defaultFolder)});
  UniMatrix::dialogShown = true;
  Universal("YR_ShowDialog", {std::any(dialog)});
  ShowHourglass();
  UniMatrix::currentDialog = dialog;
}

int32_t zv_Arranger::FreeDiskSpace(const std::string& folder) {
  int32_t megabytes = 0;
  Step([&] {
    // A freeDiskSpace service, when set, takes the place of the tool library's query; the result
    // stays 0 if the Step does not assign it.
    megabytes = dialogServices.freeDiskSpace ? dialogServices.freeDiskSpace(folder)
                                             : ZvToolLibrary::Process().AGetDiskFreeSpace(folder);
  });
  return megabytes;
}

// The two sample-import dialogs share the previews, the auto-play box and the import-all button.
bool zv_Arranger::IsSampleImport(int32_t elementindex) const {
  return elementindex == UNIDLG_SAMPLEIMPORT_I || elementindex == UNIDLG_SAMPLEIMPORT_FX_I;
}

// Cancel ends the open dialog at once; every other event goes by its word.
int32_t zv_Arranger::OrganizeFiledialog(const std::string& befehlsName,
                                        const std::string& befehlsValue,
                                        const std::string& elementname, int32_t elementindex,
                                        const std::string& checky) {
  // Cancel acts only while a dialog is recorded as open; with currentDialog 0 a "cancel" value
  // falls through to the event words below.
  if (IsWord(befehlsValue, "cancel") && UniMatrix::currentDialog != 0) {
    // A preview started in the dialog ends with it.
    if (IsSampleImport(UniMatrix::currentDialog)) StopPreviews(false);
    Universal("YR_CancelDialog", {std::any(UniMatrix::currentDialog)});
    // Cleared so a second cancel event does nothing more.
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
  // 1 tells the caller the event was known; any word not listed below gives 0.
  int32_t known = 1;
  const auto is = [&befehlsName](const char* word) { return IsWord(befehlsName, word); };
  if (is("MA_UNIFDLG_DIALOGEND")) {
    DialogEnd(befehlsValue, elementindex);
  } else if (is("MA_UNIFDLG_DIRCHANGED")) {
    UniMatrix::dialogFolder = befehlsValue;
    // Only the wave-export dialog shows disk information; a new folder refreshes the free space
    // and leaves the size line as it was.
    if (elementindex == UNIDLG_WAVEXPORT_I) {
      UniMatrix::freeDiskSpace = FreeDiskSpace(befehlsValue);
      ShowDiskInfo(false);
    }
  } else if (is("MA_UNIFDLG_FILECHANGED")) {
    DialogFileChanged(befehlsValue, elementindex);
  } else if (is("MA_UNIFDLG_BUTTONCLICK")) {
    // Button events of the other dialogs are still known but do nothing.
    if (IsSampleImport(elementindex)) {
      if (IsWord(befehlsValue, "BUTTON_IMPORTALL")) {
        Universal("YR_DialogSelectAll", {std::any(elementindex)});
      } else if (IsWord(befehlsValue, "BUTTON_SPIEL")) {
        // Loads the wave player on first use and stops both players before the new preview starts.
        StopPreviews(true);
        PlayPreview();
      }
    }
  } else if (is("MA_UNIFDLG_CHECKBOXCLICK")) {
    DialogCheckBox(befehlsValue, elementindex, checky);
  } else if (is("MA_UNIFDLG_DIALOGINITIALIZED")) {
    DialogInitialized(elementindex);
  } else if (!is("MA_UNIFDLG_COMBOBOXCHANGE") && !is("MA_UNIFDLG_LISTBOXCHANGE")) {
    known = 0;
  }
  // Any event whose value is "ok" unlocks the surface, including a DIALOGEND with OK, after its
  // action has run.
  if (IsWord(befehlsValue, "ok")) UnlockSurface();
  return known;
}

// Ends the hourglass OpenFileDialog showed, fills the dialog's fields, then locks the surface
// while the dialog is open.
void zv_Arranger::DialogInitialized(int32_t elementindex) {
  ShowPointer();
  UniMatrix::dialogShown = true;
  if (elementindex == UNIDLG_WAVEXPORT_I) {
    UniMatrix::freeDiskSpace = FreeDiskSpace(UniMatrix::mixWavesFolder);
    // The size at the base tempo, then at the tempo set.
    double bars = 0.0;
    Step([&] { bars = Bridge().R_GetMixLength(); });
    // A length that is not finite, is negative or is over a million bars counts as 0, which keeps
    // the kilobytes well inside 32 bits.
    if (!std::isfinite(bars) || bars < 0.0 || bars > 1e6) bars = 0.0;
    // Four bytes per sample frame: 10 bars give 10 × 75600 × 4 = 3,024,000 bytes, / 1024 =
    // 2953.125, rounded to 2953 KB.
    const double kilobytes = std::round(bars * kSamplesPerBar * 4.0 / 1024.0);
    // A faster tempo makes a shorter file: a tempo twice bpmBase turns 2953 KB into round(1476.5)
    // = 1477 KB. A tempo of 0 or less keeps the base-tempo size.
    UniMatrix::exportSizeKB =
        UniMatrix::tempo > 0 ? CLng(std::round(UniMatrix::bpmBase * kilobytes / UniMatrix::tempo))
                             : CLng(kilobytes);
    ShowDiskInfo(true);
  } else if (IsSampleImport(elementindex)) {
    // The box shows the arranger's autoPlay, so the choice carries over from one import dialog to
    // the next.
    SetDialogCheck(elementindex, "CHECKBOX_AUTOPLAY", autoPlay);
  } else if (elementindex == UNIDLG_LOADSET_I) {
    Step([&] {
      NoiseGeneratorModule& noise = Need(UniMatrix::modules.noiseGenerator, "noise generator");
      // The load-set dialog's boxes show the noise generator's own flags, which DialogCheckBox
      // writes back.
      SetDialogCheck(elementindex, "CHECKBOX_SEQUENCE", noise.patFlag);
      SetDialogCheck(elementindex, "CHECKBOX_SET", noise.setFlag);
    });
  }
  UniMatrix::dialogOpen = true;
  UniMatrix::dialogShown = true;
  // The surface stays locked until Cancel or an "ok" event unlocks it.
  Universal("YR_LockSurface");
  ShowPointer();
}

// D_DISKINFO is always refreshed; D_FILESIZE only when withSize is true, as at initialisation.
void zv_Arranger::ShowDiskInfo(bool withSize) {
  std::string info;
  Step([&] { info = Skin().GetKonstante("D_DISKINFO"); });
  SetDialogText(UNIDLG_WAVEXPORT_I, "STATIC_DISKINFO", MakeDiskInfoText(info));
  if (!withSize) return;
  std::string size;
  Step([&] { size = Skin().GetKonstante("D_FILESIZE"); });
  SetDialogText(UNIDLG_WAVEXPORT_I, "STATIC_FILESIZE", MakeDiskInfoText(size));
}

std::string zv_Arranger::MakeDiskInfoText(const std::string& text) const {
  std::string out = ReplaceAll(text, "##freeDiskSpace##", std::to_string(UniMatrix::freeDiskSpace));
  const int32_t kb = UniMatrix::exportSizeKB;
  std::string size;
  // 2953 KB gives (2953 + 50) / 100 = 30 tenths, shown "3.0 MB"; 999 KB stays "999 KB". The 64-bit
  // sum keeps the + 50 from overflowing.
  if (kb >= 1000) {
    // Tenths of a megabyte, rounded half up.
    const int64_t tenths = (int64_t(kb) + 50) / 100;
    size = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
  } else {
    size = std::to_string(kb) + " KB";
  }
  return ReplaceAll(out, "##fileSize##", size);
}

void zv_Arranger::DialogFileChanged(const std::string& path, int32_t elementindex) {
  if (elementindex == UNIDLG_LOADMIX_I) {
    Step([&] {
      IMixContainer& mix = Need(Shell().mix, "mix container");
      SetDialogText(elementindex, "STATIC_LM_TYPETEXT", mix.MixErkennung(path));
      // Four older editions keep no author and title in their files.
      const int32_t word = mix.MixEditionWord(path);
      const bool bare =
          word == 2566 || word == 2567 || word == 2568 || (word >= 2580 && word <= 2582);
      SetDialogText(elementindex, "STATIC_LM_TITLETEXT", bare ? "-" : mix.ReadTitel(path));
      SetDialogText(elementindex, "STATIC_LM_AUTHORTEXT", bare ? "-" : mix.ReadAutor(path));
    });
  } else if (elementindex == UNIDLG_SAVEMIX_I) {
    Step([&] {
      IMixContainer& mix = Need(Shell().mix, "mix container");
      // Choosing an existing file fills the editable title and author with that file's, so saving
      // over it keeps them unless the user edits them.
      SetDialogText(elementindex, "EDIT_SM_TITLE", mix.ReadTitel(path));
      SetDialogText(elementindex, "EDIT_SM_AUTHOR", mix.ReadAutor(path));
    });
  } else if (IsSampleImport(elementindex)) {
    // The path is kept for a later Play button; any preview still playing stops first.
    previewFile = path;
    StopPreviews(true);
    if (autoPlay) PlayPreview();
  }
}

void zv_Arranger::DialogCheckBox(const std::string& befehlsValue, int32_t elementindex,
                                 const std::string& checky) {
  // For the load-set dialog two boxes share the event, and checky names the one clicked.
  const bool checked = IsWord(befehlsValue, "CHECKED");
  if (IsSampleImport(elementindex)) {
    // Stops without loading a player.
    StopPreviews(false);
    autoPlay = checked;
  } else if (elementindex == UNIDLG_SAVEMIX_I) {
    saveImports = checked;
  } else if (elementindex == UNIDLG_LOADSET_I) {
    Step([&] {
      NoiseGeneratorModule& noise = Need(UniMatrix::modules.noiseGenerator, "noise generator");
      if (IsWord(checky, "CHECKBOX_SEQUENCE")) noise.patFlag = checked;
      if (IsWord(checky, "CHECKBOX_SET")) noise.setFlag = checked;
    });
  }
}

void zv_Arranger::DialogEnd(const std::string& befehlsValue, int32_t elementindex) {
  // dialogShown is cleared before the OK action runs and again at the end.
  UniMatrix::dialogShown = false;
  ShowHourglass();
  if (IsWord(befehlsValue, "ok")) {
    using Action = void (zv_Arranger::*)();
    // Maps each dialog to its OK action; a dialog not listed ends with no action, and only the
    // first match runs.
    const std::pair<int32_t, Action> actions[] = {
        {UNIDLG_LOADMIX_I, &zv_Arranger::DoLoadMix},
        {UNIDLG_SAVEMIX_I, &zv_Arranger::DoSaveMix},
        {UNIDLG_SAMPLEIMPORT_I, &zv_Arranger::DoImportSamples},
        {UNIDLG_SAMPLEIMPORT_FX_I, &zv_Arranger::DoImportFXSample},
        {UNIDLG_WAVEXPORT_I, &zv_Arranger::DoExportWave},
        {UNIDLG_AVIEXPORT_I, &zv_Arranger::DoVideoPath},
        {UNIDLG_BMPLOAD_I, &zv_Arranger::DoBackground},
        {UNIDLG_LOADTEXT_I, &zv_Arranger::DoLoadSpeechText},
        {UNIDLG_SAVETEXT_I, &zv_Arranger::DoSaveSpeechText},
        {UNIDLG_LOADSET_I, &zv_Arranger::DoLoadNoiseSet},
        {UNIDLG_SAVESET_I, &zv_Arranger::DoSaveNoiseSet},
    };
    for (const auto& [dialog, action] : actions) {
      if (dialog != elementindex) continue;
      (this->*action)();
      break;
    }
  }
  // Previews stop after the action, whether the dialog ended with OK or not.
  if (IsSampleImport(elementindex)) StopPreviews(false);
  Step([] { UniMatrix::RefreshKeys(); });
  UniMatrix::dialogOpen = false;
  UniMatrix::dialogShown = false;
}

// ---------------------------------------------------------------- previews

void zv_Arranger::StopPreviews(bool load) {
  // A player is made only when its pointer is null, from dialogServices.makePlayer when set, else
  // a ProgramPreview; the unique_ptr owns what is made here, and a pointer set elsewhere is
  // neither replaced nor owned.
  const auto make = [&](std::unique_ptr<PreviewPlayer>& own, PreviewPlayer*& player) {
    if (player != nullptr) return;
    Step([&] {
      own = dialogServices.makePlayer ? dialogServices.makePlayer()
                                      : std::make_unique<ProgramPreview>();
      player = own.get();
    });
  };
  // The wave player is loaded once per arranger; previewLoaded is set even when no player could be
  // made.
  if (load && !previewLoaded) {
    make(m_ownWavPlayer, wav_Player);
    if (wav_Player != nullptr) Step([&] { wav_Player->Load(); });
    previewLoaded = true;
  }
  // A plain stop with neither player in existence returns without making any.
  if (!load && wav_Player == nullptr && mp3_Player == nullptr) return;
  make(m_ownWavPlayer, wav_Player);
  make(m_ownMp3Player, mp3_Player);
  // Both are stopped, so at most the one started next is playing.
  for (PreviewPlayer* player : {wav_Player, mp3_Player}) {
    if (player != nullptr) Step([&] { player->PlayerStop(); });
  }
}

// Only waves and MP3 files are played.
void zv_Arranger::PlayPreview() {
  // The player is chosen by the file ending; any other ending gets nullptr and nothing plays.
  PreviewPlayer* player = EndsWithText(previewFile, ".mp3")   ? mp3_Player
                          : EndsWithText(previewFile, ".wav") ? wav_Player
                                                              : nullptr;
  if (player != nullptr) Step([&] { player->PlayerStart(previewFile); });
}

// ---------------------------------------------------------------- actions

// Only a mix of this program's edition is loaded; the next main-loop pass
// reads it.
void zv_Arranger::DoLoadMix() {
  // Only the first chosen file is read.
  const std::string path = FileName(UNIDLG_LOADMIX_I, 0);
  if (path.empty()) return;
  std::string edition;
  Step([&] { edition = Need(Shell().mix, "mix container").MixErkennung(path); });
  // Any other edition text unlocks the surface here and leaves actualMix and mixFolder unchanged.
  if (edition != "Korvan4") {
    UnlockSurface();
    return;
  }
  UniMatrix::actualMix = path;
  Step([] { UniMatrix::LocateSoundCD(); });
  UniMatrix::mixFolder = FolderOf(path);
}

// A mix that could not be written is told, and the mix shown keeps its name.
void zv_Arranger::DoSaveMix() {
  // lastFileName is updated before the empty check, so it changes even when nothing is saved.
  const std::string path = DialogText(UNIDLG_SAVEMIX_I, "GETselectedFILENAME");
  UniMatrix::lastFileName = FileOf(path);
  // Author and title come from the edit fields, which DialogFileChanged may have filled from an
  // existing file.
  const std::string author =
      DialogText(UNIDLG_SAVEMIX_I, "GETTEXT", std::any(std::string("EDIT_SM_AUTHOR")));
  const std::string title =
      DialogText(UNIDLG_SAVEMIX_I, "GETTEXT", std::any(std::string("EDIT_SM_TITLE")));
  if (path.empty()) return;
  // Kept so a failed save can put the old mix name back.
  const std::string before = UniMatrix::actualMix;
  UniMatrix::actualMix = path;
  // The persistent values are written with actualMix already pointing at the new path.
  Step([] { UniMatrix::MixPersistenzenSchreiben(); });
  bool saved = false;
  Step([&] { saved = Need(Shell().mix, "mix container").SaveFinalMix(path, author, title, 1); });
  if (!saved) {
    // With the old name back, the display text, the undo stack and mixFolder stay as before the
    // failed save.
    UniMatrix::actualMix = before;
    ShowFileFailure("M_MIX_NOT_SAVED", "This mix could not be saved:", path);
    return;
  }
  const std::string name = FileOf(UniMatrix::actualMix);
  UniMatrix::displayTexts[1].nameText = name;
  Step([&] {
    Skin().SetText(DISPLAY_NAME_I, name, "", "");
    Skin().RefreshElement(DISPLAY_NAME_I);
  });
  // Cleared only after a successful save, so R_MainCanUndo stops reporting changes and the
  // kill-mix question is not asked.
  Step([] { Bridge().R_ClearUndoStack(); });
  UniMatrix::mixFolder = FolderOf(path);
}

std::string zv_Arranger::DecodeMP3(const std::string& path) {
  std::string wave;
  // An empty result means the MP3 could not be converted.
  Step([&] { wave = UniMatrix::ConvertDroppedMp3(path); });
  return wave;
}

std::optional<std::string> zv_Arranger::CheckedWave(const std::string& path) {
  // MP3 files are decoded first; nullopt when decoding gave no path or IsImportableWave refused
  // the wave.
  const std::string wave = EndsWithText(path, ".mp3") ? DecodeMP3(path) : path;
  bool usable = false;
  if (!wave.empty()) Step([&] { usable = UniMatrix::IsImportableWave(wave); });
  if (!usable) return std::nullopt;
  return wave;
}

void zv_Arranger::ShowNoWaveMessage() {
  ShowPointer();
  Step([] {
    IShellSkin& skin = Skin();
    MessageModule& message = Need(UniMatrix::modules.message, "message box");
    message.answerTo = -1;
    message.ShowMessage(skin.GetKonstante("M_TITLE"),
                        skin.GetKonstante("M_NOWAV1") + "\r\n" + skin.GetKonstante("M_NOWAV2") +
                            "\r\n" + skin.GetKonstante("M_NOWAV3"),
                        skin.GetKonstante("M_OK"), "", "", "", false);
  });
}

// Every chosen file that is a usable wave enters the catalogue; only the last
// one sorts it again. One message tells of all the files refused.
void zv_Arranger::DoImportSamples() {
  // No answer or a non-number gives 0: the loop does not run and no message appears.
  const int32_t count =
      AnyToInt(DialogAnswer(UNIDLG_SAMPLEIMPORT_I, "GETFILENAMECOUNT")).value_or(0);
  bool refused = false;
  for (int32_t i = 0; i < count; ++i) {
    const bool last = i == count - 1;
    const std::string path = FileName(UNIDLG_SAMPLEIMPORT_I, i);
    // lastImportFolder is taken from the last file even when that file is refused.
    if (last) UniMatrix::lastImportFolder = FolderOf(path);
    const std::optional<std::string> wave = CheckedWave(path);
    // A refused file is skipped and the loop goes on with the rest.
    if (!wave) {
      refused = true;
      continue;
    }
    Step([&] { Need(UniMatrix::catalogue, "sample catalogue").InsertSample(*wave, last, "", 0); });
  }
  if (refused) ShowNoWaveMessage();
}

// The wave goes into the catalogue and into the FX studio.
void zv_Arranger::DoImportFXSample() {
  const std::string path = FileName(UNIDLG_SAMPLEIMPORT_FX_I, 0);
  if (path.empty()) return;
  UniMatrix::lastImportFolder = FolderOf(path);
  const std::optional<std::string> wave = CheckedWave(path);
  if (!wave) {
    ShowNoWaveMessage();
    return;
  }
  // The record number InsertSample returns names the new entry for the lookup and the drop below.
  int32_t record = 0;
  Step([&] {
    record = Need(UniMatrix::catalogue, "sample catalogue").InsertSample(*wave, true, "", 0);
  });
  // The studio shows and remembers the new record by its display name.
  std::string name;
  Step([&] {
    // A record with no display name passes an empty name on.
    name = Need(UniMatrix::catalogue, "sample catalogue").DisplayName(record).value_or("");
  });
  Step([&] {
    // The studio receives the sample as a drop at coordinates 0, 0.
    Need(UniMatrix::modules.sampleEditor, "FX studio").TakeDropEvent(0, 0, name, record);
  });
}

int32_t zv_Arranger::ExportWithProgress(std::string& path, bool& cancelled) {
  IProgressWindow* shown = dialogServices.progress;
  IFormTimer* ticks = dialogServices.timer;
  // Without both services the program's own window and timer are used; the statics are made on the
  // first such call and reused after.
  if (shown == nullptr || ticks == nullptr) {
    // The program's own window and timer, made at the first export.
    static VBVerlauf programWindow;
    static std::unique_ptr<IFormTimer> programTimer = WindowTimer();
    shown = &programWindow;
    ticks = programTimer.get();
  }
  IProgressWindow& window = *shown;
  IFormTimer& timer = *ticks;
  // The engine reports each percent it rendered; once Cancel was clicked it
  // stops the render after its current chunk.
  UniMatrix::engineProgress = [&window](int32_t progress) {
    if (progress >= 0) window.SetProzent(progress / 100.0);
    if (window.GetCancelClick()) Step([] { Bridge().R_CancelExport(); });
  };
  // Its destructor clears the hook on every exit, even an exception from WithProgress, so the
  // lambda holding window never outlives this call.
  struct Unhooked {
    ~Unhooked() { UniMatrix::engineProgress = nullptr; }
  } unhooked;
  // Stays -1 when the work never ran, as with Cancel before the render began.
  int32_t result = -1;
  const auto exportSong = [&] { Step([&] { result = Bridge().R_ExportAudioMix(path); }); };
  WithProgress(window, timer, TextOf("M_ESC_MIXEXPORT_TITLE", "Exporting the song"), exportSong);
  // Read after the window has closed, so a Cancel during the render counts too.
  cancelled = window.GetCancelClick();
  return result;
}

// The song as a wave file; a name without ".wav" gets it. A cancelled export
// leaves no file and tells nothing.
void zv_Arranger::DoExportWave() {
  std::string path = DialogText(UNIDLG_WAVEXPORT_I, "GETselectedFILENAME");
  if (path.empty()) return;
  // "song" becomes "song.wav"; "song.wav" is left as it is.
  if (!EndsWithText(path, ".wav")) path += ".wav";
  UniMatrix::lastFileName = FileOf(path);
  UniMatrix::mixWavesFolder = FolderOf(path);
  bool cancelled = false;
  const int32_t result = ExportWithProgress(path, cancelled);
  Universal("YR_UpdateWindow");
  ShowPointer();
  // 0 is success; any other result shows the failure box unless the export was cancelled.
  if (result == 0 || cancelled) return;
  ShowFileFailure("M_WAVE_NOT_EXPORTED", "The song could not be exported:", path);
}

void zv_Arranger::DoVideoPath() {
  // No empty-path check here: the video export module receives the path as given and
  // CheckFinalPath runs on it.
  const std::string path = DialogText(UNIDLG_AVIEXPORT_I, "GETselectedFILENAME");
  Step([&] {
    VideoExportModule& video = Need(UniMatrix::modules.videoExport, "video export");
    video.finalPath = path;
    video.CheckFinalPath();
  });
}

// The picture behind the arranger and the archive view, kept for the next
// start.
void zv_Arranger::DoBackground() {
  const std::string path = FileName(UNIDLG_BMPLOAD_I, 0);
  if (path.empty()) return;
  UniMatrix::backgroundFolder = FolderOf(path);
  Step([&] {
    std::string picture = path;
    // The same picture is set twice, for the arranger and the archive view, each call with its own
    // copy of the path.
    Bridge().R_SetBackground(picture, 0, 3.0, 3.0);
  });
  Step([&] {
    std::string picture = path;
    Bridge().R_SetBackground(picture, 1, 6.0, 6.0);
  });
  Step([&] {
    // Stored as "HinBild" in persistence slot 2, where the next start finds it.
    Need(UniMatrix::persistenceMaster, "persistence").SetPersistantValue(2, "HinBild", path);
  });
  Step([&] {
    const int32_t label = Need(UniMatrix::modules.options, "option box").LABEL_PATH_I;
    // The option box's path label shows only the file name.
    Skin().SetText(label, FileOf(path), "", "");
    Skin().RefreshElement(label);
  });
}

void zv_Arranger::DoLoadSpeechText() {
  const std::string path = FileName(UNIDLG_LOADTEXT_I, 0);
  if (path.empty()) return;
  Step([&] {
    VoiceGeneratorModule& voice = Need(UniMatrix::modules.voiceGenerator, "voice generator");
    // TextPath is set first, and the load reads it, so the voice generator keeps the file as its
    // current text.
    voice.TextPath = path;
    voice.LoadSpeachFromFile(voice.TextPath, true);
  });
}

// The voice generator's save replaces an existing file itself.
void zv_Arranger::DoSaveSpeechText() {
  const std::string path = FileName(UNIDLG_SAVETEXT_I, 0);
  if (path.empty()) return;
  Step([&] {
    VoiceGeneratorModule& voice = Need(UniMatrix::modules.voiceGenerator, "voice generator");
    // TextPath is set before the save reads it, as in DoLoadSpeechText.
    voice.TextPath = path;
    voice.SaveSpeachToFile(voice.TextPath);
  });
}

void zv_Arranger::DoLoadNoiseSet() {
  const std::string path = DialogText(UNIDLG_LOADSET_I, "GETselectedFILENAME");
  // Both noise-set actions read the selected file name rather than GetFileName and stop on an
  // empty path.
  if (path.empty()) return;
  Step([&] { Need(UniMatrix::modules.noiseGenerator, "noise generator").LoadNoisyPresets(path); });
}

void zv_Arranger::DoSaveNoiseSet() {
  const std::string path = DialogText(UNIDLG_SAVESET_I, "GETselectedFILENAME");
  if (path.empty()) return;
  Step([&] {
    Need(UniMatrix::modules.noiseGenerator, "noise generator").SaveNoisyPresets(path, true);
  });
}

}  // namespace korvan
