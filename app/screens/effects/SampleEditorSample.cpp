// The effects studio's edited sample: its two wave editors set up, a sample
// dropped or handed over, the copy into the engine before playback and
// saving, the transport and edit buttons, the view scrollers and the power
// sweep's curve.
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "bridge/VandrelLibrary.h"
#include "component/Component.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/toolbox/SaveBeside.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "screens/arranger/ArrangerSupport.h"
#include "screens/arranger/zv_Arranger.h"
#include "screens/effects/zv_SampleEditor.h"
#include "screens/generators/SampleNamePrompt.h"
#include "shell/startup/StartUpState.h"

namespace korvan {

namespace {

using mainscreen::Bridge;
using mainscreen::Need;
using mainscreen::ShowHourglass;
using mainscreen::ShowPointer;
using mainscreen::Skin;
using mainscreen::Universal;

template <class F>
void SampleStep(F&& step) {
  ResumeNext("zv_SampleEditor", std::forward<F>(step));
}

constexpr int32_t kSampleScope = 2;
// The power-sweep display has 23 points. They are placed at x = 1000·n/24, so the last point sits
// at about 958.
constexpr int32_t kSweepSliders = 23;
// This answerTo value is set on the message module before the sample-name question is shown.
// TellNotSaved sets -1 instead.
constexpr int32_t kSampleNameAnswer = 6;
// The editors' zero line and mouse invert mask.
constexpr int32_t kZeroLineRgb = 0xd4d4d4;
constexpr int32_t kMouseInvertMask = 0x8080;

std::string Text(const char* key) {
  // text starts as the key itself, so the key is returned whenever the step leaves text
  // unassigned.
  std::string text = key;
  SampleStep([&] { text = Skin().GetKonstante(key); });
  return text;
}

// The picture folder of the current screen size, with its trailing "/".
std::string PictureFolder() {
  std::string folder;
  SampleStep([&] {
    ISkinEngine& engine = Need(Skin().Engine(), "skin engine");
    // AddPaths joins the app folder with the engine's picture path followed by its graphics
    // string.
    folder = SharedToolBox2().AddPaths(UniMatrix::appPath,
                                       engine.GetPicturePath() + engine.GetGrafikStr());
  });
  return folder;
}

}  // namespace

// ---------------------------------------------------------------- set-up

void zv_SampleEditor::SetUpEditors() {
  nullWavePath = UniMatrix::appPath + "null";
  // Both editor pointers are cleared first. A skin without one of the editors therefore leaves it
  // null, and every later use checks for null.
  fxEditorElement = nullptr;
  vocoderEditorElement = nullptr;
  SampleStep([&] { fxEditorElement = Skin().WaveEditor("FX_WAVEEDITOR"); });
  const std::string pictures = PictureFolder();
  if (WaveEditorElement* main = fxEditorElement) {
    SampleStep([&] { main->WordS("SetBackGroundPicture", pictures + "zorvo92.bmp"); });
    SampleStep([&] {
      main->WordSSS("SetForeGroundPicture", pictures + "zorvo93.bmp", "DrawStretched", "");
    });
    SampleStep([&] { main->WordL("SetMemoryMappedMode", 1); });
    SampleStep([&] { main->WordL("SetUseMouseRghtOnOff", 0); });
    SampleStep([&] { main->WordL("SetUseMouseLeftOnOff", 1); });
    SampleStep([&] { main->WordF("SetVerticalTouchBorderSize", 0.0f); });
    SampleStep(
        [&] { main->WordSSS("SetTempWavsPathAndName", UniMatrix::appPath, "WEtemp", ".tmp"); });
    SampleStep([&] { main->WordL("SetMouseInvertMask", kMouseInvertMask); });
    SampleStep([&] { main->WordL("SetZeroLineRgb", kZeroLineRgb); });
    SampleStep([&] { main->WordL("SetLoopMode", 1); });
  }
  SampleStep([&] { vocoderEditorElement = Skin().WaveEditor("FX_VOCODERWAVE"); });
  if (WaveEditorElement* vocoder = vocoderEditorElement) {
    SampleStep([&] { vocoder->WordS("SetBackGroundPicture", pictures + "zorvo94.bmp"); });
    SampleStep([&] {
      vocoder->WordSSS("SetForeGroundPicture", pictures + "zorvo95.bmp", "DrawStretched", "");
    });
    SampleStep([&] { vocoder->WordL("SetMemoryMappedMode", 1); });
    SampleStep([&] { vocoder->WordL("SetUseMouseRghtOnOff", 0); });
    SampleStep([&] { vocoder->WordL("SetUseMouseLeftOnOff", 0); });
    SampleStep([&] { vocoder->WordL("RenderCursor", 0); });
    // The vocoder editor loads the null wave and is then emptied while keeping its graphics, so it
    // starts blank.
    SampleStep([&] { vocoder->LoadMix(nullWavePath); });
    SampleStep([&] { vocoder->Word("CloseAndEmptyButHoldGrafix"); });
    SampleStep([&] { vocoder->WordL("SetZeroLineRgb", kZeroLineRgb); });
  }
  SampleStep([&] { Skin().SetScrollerPromilleSilent(WAVE_SCROLL_I, 500, true); });
  // These fields mirror the scrollers just set: 500 promille gives 0.5. A zoom scroller at 0
  // stands for zoom 1.0, because that scroller shows 1 − zoom.
  scrollValue = 0.5;
  SampleStep([&] { Skin().SetScrollerPromilleSilent(ZOOM_SCROLL_I, 0, true); });
  zoomValue = 1.0;
  // The sample edited last, else the library's first loop.
  std::string name;
  SampleStep([&] {
    name = Need(UniMatrix::persistenceMaster, "persistence")
               .GetPersistantValue("fxSamName", kSampleScope);
  });
  if (name.empty()) name = "holow 01";
  int32_t record = 0;
  // A record index of 0 means the name is not in the catalogue, so nothing is loaded.
  SampleStep([&] { record = Need(UniMatrix::catalogue, "sample catalogue").RecordIndex(name); });
  if (record != 0) TakeDropEvent(0, 0, name, record);
  // handedStart is reset to -1 so that the next SyncEditorSample adopts the editor's current
  // selection start.
  handedStart = -1;
  if (fxEditorElement != nullptr && Bridge().audioPI) {
    SampleStep([&] {
      const int32_t rate = fxEditorElement->Word("GetFrequency");
      Bridge().Library().SetEditorSampleRate(rate);
    });
  }
  UpDateScrollerFromEditor();
  editFileSaved = true;
}

// ---------------------------------------------------------------- drops

bool zv_SampleEditor::IsCarrierDrop(int32_t yDrop) {
  // A yDrop of -1 always means the vocoder carrier. Otherwise a drop counts as carrier only in the
  // VOCODER sub-scene and only below that scene's top edge.
  if (yDrop == -1) return true;
  if (!EqualsText(actualSubScene, "VOCODER")) return false;
  bool below = false;
  SampleStep([&] {
    const int32_t top = Skin().SceneScreenTop(Skin().GetSceneIndex("VOCODER"));
    below = top < yDrop;
  });
  return below;
}

void zv_SampleEditor::TakeDropEvent(int32_t xDrop, int32_t yDrop, const std::string& sampleName,
                                    int32_t sampleIndex) {
  (void)xDrop;
  const bool carrier = IsCarrierDrop(yDrop);
  const RQToolBox2& tool = SharedToolBox2();
  std::string path;
  SampleStep([&] { path = Need(UniMatrix::catalogue, "sample catalogue").WavePath(sampleIndex); });
  if (path.empty()) {
    // A sample of the block file: unpacked into the first temporary wave
    // that can be deleted.
    if (carrier) {
      std::string none;
      SampleStep([&] { Bridge().R_VocoderSetSound(none); });
    } else if (fxEditorElement != nullptr) {
      SampleStep([&] { fxEditorElement->Word("CloseAndEmptyButHoldGrafix"); });
    }
    path = nullWavePath;
    // If WaitKill fails for both temporary files, path stays nullWavePath. The trace names only
    // the second file.
    for (const char* temporary : {"pxdEditTemp1.wav", "pxdEditTemp2.wav"}) {
      const std::string candidate = UniMatrix::appPath + temporary;
      if (!tool.WaitKill(candidate)) continue;
      SampleStep([&] {
        Need(UniMatrix::catalogue, "sample catalogue").DecompressSample(sampleIndex, candidate);
      });
      path = candidate;
      break;
    }
    if (path == nullWavePath)
      UniMatrix::Trace("WaitKill: " + UniMatrix::appPath + "pxdEditTemp2.wav");
  }
  // A path that fails CheckFile returns before any editor or display is updated.
  if (!tool.CheckFile(path)) return;

  // A carrier drop goes only to the vocoder sound and its view. The main editor, the main-screen
  // display and the stored sample name are left untouched.
  if (carrier) {
    SampleStep([&] { Bridge().R_VocoderSetSound(path); });
    if (vocoderEditorElement != nullptr) {
      SampleStep([&] { vocoderEditorElement->LoadMix(path); });
      SampleStep([&] { vocoderEditorElement->Word("CloseAndEmptyButHoldGrafix"); });
    }
    SampleStep([&] { Skin().SetText(NAME_TEXT_I, sampleName, "", ""); });
    SampleStep([&] { Skin().RefreshElement(NAME_TEXT_I); });
    vocSamName = sampleName;
    SampleStep([&] { Skin().SetButtonState(VOCODER_ON_I, "active", true); });
    return;
  }

  if (fxEditorElement != nullptr) {
    SampleStep([&] { fxEditorElement->Word("CloseAndEmptyButHoldGrafix"); });
  }
  // Any playback is stopped before a new sample is loaded into the editor.
  if (playEditor) SampleStep([&] { Skin().PushButton(STOP_I); });
  if (fxEditorElement != nullptr) SampleStep([&] { fxEditorElement->LoadMix(path); });
  // nullFlag marks that the editor holds the null wave. TakePlay then refuses to play.
  nullFlag = EqualsText(path, nullWavePath);
  handedStart = -1;
  int32_t rate = 0;
  int32_t frames = 0;
  if (fxEditorElement != nullptr) {
    SampleStep([&] { rate = fxEditorElement->Word("GetFrequency"); });
    SampleStep([&] { frames = fxEditorElement->Word("GetLengthSamples"); });
  }
  if (Bridge().audioPI) SampleStep([&] { Bridge().Library().SetEditorSampleRate(rate); });
  UpDateScrollerFromEditor();
  ArrangerModule* arranger = UniMatrix::modules.arranger;
  SampleStep([&] {
    const int32_t display = Need(arranger, "main screen").DISPLAY_NAME_I;
    Skin().SetText(display, UCase(sampleName), "", "");
    Skin().RefreshElement(display);
  });
  UniMatrix::displayTexts[2].nameText = sampleName;
  // A rate of 0 leaves the length unknown: 0 milliseconds.
  const int32_t milliseconds =
      rate > 0 ? CLng(static_cast<double>(frames) / static_cast<double>(rate) * 1000.0) : 0;
  std::string time;
  SampleStep([&] { time = ToolBox().TimeToString(milliseconds, 0, false); });
  SampleStep([&] {
    const int32_t display = Need(arranger, "main screen").DISPLAY_TIME_I;
    Skin().SetText(display, time, "", "");
    Skin().RefreshElement(display);
  });
  UniMatrix::displayTexts[2].timeText = time;
  SampleStep([&] {
    // The name stored here is the one SetUpEditors loads on the next start-up.
    Need(UniMatrix::persistenceMaster, "persistence")
        .SetPersistantValue(kSampleScope, "fxSamName", sampleName);
  });
  // The new sample is copied into the engine right away, without waiting for Play.
  SyncEditorSample();
  ShowPointer();
}

// ---------------------------------------------------------------- into the engine

bool zv_SampleEditor::SyncEditorSample() {
  WaveEditorElement* editor = fxEditorElement;
  int32_t start = 0;
  int32_t end = 0;
  int32_t whole = 0;
  bool unchanged = true;
  if (editor != nullptr) {
    SampleStep([&] { start = editor->Word("GetSelectionStart"); });
    SampleStep([&] { end = editor->Word("GetSelectionEnd"); });
    SampleStep([&] { whole = editor->Word("GetLengthSamples"); });
    SampleStep([&] { unchanged = editor->Word("DataChangedSinceLastPlayback") == 0; });
  }
  // The length is the selection when it is non-empty, otherwise the whole sample. For example, a
  // selection from 1000 to 3000 gives 2000, while an empty selection on a 50000-frame sample gives
  // 50000.
  const int32_t length = end - start > 0 ? end - start : (whole > 0 ? whole : 0);
  if (handedStart < 0) handedStart = start;
  // The engine is told that the data changed only when the length, the start or the editor's data
  // differ from the last hand-over. The values handed over are then remembered for the next
  // comparison.
  if (!(handedLength == length && handedStart == start && unchanged)) {
    SampleStep([] { Bridge().R_EditorDataChanged(); });
    handedLength = length;
    handedStart = start;
  }
  int32_t status = -1;
  SampleStep([&] { status = Bridge().R_AlocateEditSample(length); });
  // The copy goes only into the span the engine has just lent for exactly
  // this length: no buffer (engine not ready, allocation refused), no copy.
  bool handed = false;
  // The engine must answer 0 to the allocation. A length of 0 counts as handed without any copy
  // being made.
  if (status == 0) {
    const std::span<int16_t> buffer = Bridge().EditSample();
    if (length == 0) {
      handed = true;
    } else if (editor != nullptr && buffer.size() >= static_cast<size_t>(length) * 2) {
      platform::component::BufferTable& table = platform::component::BufferTable::Instance();
      // The table is given the buffer's size in bytes, two per int16 element. The handle is
      // released right after the stream.
      const int32_t handle = table.Register(buffer.data(), static_cast<int64_t>(buffer.size()) * 2);
      SampleStep([&] { editor->Word("Play"); });
      // The copy counts as handed only when Stream returns 1.
      SampleStep([&] { handed = editor->WordLL("Stream", handle, length) == 1; });
      SampleStep([&] { editor->Word("Stop"); });
      table.Unregister(handle);
    }
  }
  UniMatrix::Trace("GetSelectionStart: " + std::to_string(start));
  // The selection start is reported to the library whether or not the copy succeeded.
  if (Bridge().audioPI) SampleStep([&] { Bridge().Library().EditSamplePosIs(start); });
  return handed;
}

// ---------------------------------------------------------------- transport and edits

int32_t zv_SampleEditor::TakePlay() {
  ShowHourglass();
  bool active = false;
  // PLAY_I has already changed state by the time this runs. A passive button therefore means stop,
  // which also returns 1.
  SampleStep([&] { active = EqualsText(Skin().GetButtonState(PLAY_I), "active"); });
  if (!active) {
    StopPlaying();
    Universal("YR_SetFocus");
    return 1;
  }
  if (nullFlag) {
    // With the null wave loaded, the button is reset and 0 is returned.
    SampleStep([&] { Skin().SetButtonStateSilent(PLAY_I, "passive", true); });
    ShowPointer();
    return 0;
  }
  playEditor = true;
  if (!editFileSaved && fxEditorElement != nullptr) {
    // SampleEdit.wav is rewritten only after an edit marked the file unsaved.
    SampleStep([&] { fxEditorElement->Save(UniMatrix::appPath + "SampleEdit.wav", true); });
    editFileSaved = true;
  }
  ShowHourglass();
  if (!SyncEditorSample()) {
    // Nothing reached the engine: nothing plays.
    playEditor = false;
    SampleStep([&] { Skin().SetButtonStateSilent(PLAY_I, "passive", true); });
    ShowPointer();
    Universal("YR_SetFocus");
    return 1;
  }
  SampleStep([] { Bridge().R_EditPlay(1); });
  ShowPointer();
  Universal("YR_SetFocus");
  return 1;
}

void zv_SampleEditor::StopPlaying() {
  playEditor = false;
  SampleStep([] { Bridge().R_EditPlay(0); });
  SampleStep([] { Need(UniMatrix::modules.arranger, "main screen").ShowPegel(true); });
  if (fxEditorElement != nullptr) SampleStep([&] { fxEditorElement->Word("Stop"); });
}

bool zv_SampleEditor::TakeEdit(int32_t elementindex) {
  // stopFirst stops playback before the edit. unsaved forces SampleEdit.wav to be rewritten on the
  // next play. scrollers refreshes the view scrollers after edits that can move or resize the
  // view. Copy sets none of these.
  struct Edit {
    int32_t index;
    bool stopFirst;
    bool unsaved;
    const char* method;  // a method of the control, or "InsertSilence" as a word
    bool scrollers;
  };
  const Edit edits[] = {
      {CUT_I, true, true, "Cut", true},
      {COPY_I, false, false, "Copy", false},
      {PASTE_I, true, true, "Paste", true},
      {TRIM_I, true, true, "Trim", false},
      {CREATE_I, true, true, "SetSilence", false},
      {INSERT_I, true, true, "InsertSilence", true},
      {NORMALIZE_I, true, true, "Normalize", false},
      {FADEIN_I, true, true, "FadeIn", false},
      {FADEOUT_I, true, true, "FadeOut", false},
      {UNDO_I, true, true, "Undo", true},
      {REDO_I, true, true, "Redo", true},
  };
  for (const Edit& edit : edits) {
    if (edit.index != elementindex) continue;
    ShowHourglass();
    if (edit.stopFirst && playEditor) SampleStep([&] { Skin().PushButton(STOP_I); });
    if (edit.unsaved) editFileSaved = false;
    if (WaveEditorElement* editor = fxEditorElement) {
      const std::string method = edit.method;
      SampleStep([&] {
        // InsertSilence is sent as a word, the fades are called as methods with the argument 0,
        // and every other edit is called as a plain method.
        if (method == "InsertSilence") {
          editor->Word(method);
        } else if (method == "FadeIn" || method == "FadeOut") {
          editor->MethodL(method, 0);
        } else {
          editor->Method(method);
        }
      });
    }
    if (edit.scrollers) UpDateScrollerFromEditor();
    Universal("YR_SetFocus");
    return true;
  }
  // An element that is not in the table returns false, and nothing is changed.
  return false;
}

// ---------------------------------------------------------------- view scrollers

void zv_SampleEditor::UpDateScrollerFromEditor() {
  WaveEditorElement* editor = fxEditorElement;
  if (editor == nullptr) return;
  // For example, GetScroll1000 = 500 gives 0.5. The zoom scroller shows 1 − zoom, so editor zoom
  // 0.25 appears as 0.75.
  SampleStep([&] { scrollValue = editor->Word("GetScroll1000") / 1000.0; });
  SampleStep([&] { Skin().SetScrollerValueSilent(WAVE_SCROLL_I, scrollValue); });
  SampleStep([&] { zoomValue = editor->Word("GetZoom1000") / 1000.0; });
  SampleStep([&] { Skin().SetScrollerValueSilent(ZOOM_SCROLL_I, 1.0 - zoomValue); });
}

void zv_SampleEditor::UpDateEditorFromZoomScroller(double value) {
  // A value of -1 means the zoom scroller's current value is read. The editor then gets 1 − value,
  // which inverts the mapping used above.
  if (value == -1.0) SampleStep([&] { value = Skin().GetScrollerValueDbl(ZOOM_SCROLL_I); });
  if (fxEditorElement != nullptr) {
    SampleStep([&] { fxEditorElement->WordF("Zoom", static_cast<float>(1.0 - value)); });
  }
}

void zv_SampleEditor::UpDateEditorFromScroller(double value) {
  if (fxEditorElement != nullptr) {
    SampleStep([&] { fxEditorElement->WordF("Scroll", static_cast<float>(value)); });
  }
}

// ---------------------------------------------------------------- power-sweep display

void zv_SampleEditor::SetPowerSweepDisplay() {
  for (int32_t n = 1; n <= kSweepSliders; ++n) {
    double v = 0.0;
    SampleStep(
        [&] { v = Bridge().R_GetSweepSliderValue(double(n) / kSweepSliders, kSweepSliders); });
    // A sweep value that is not finite is drawn as 0.
    if (!std::isfinite(v)) v = 0.0;
    SampleStep([&] {
      Skin().TimeAndTune_SetValues(POWERSWEEP_DISPLAY_I, 1000.0 * n / 24.0, v * 1000.0, n);
    });
  }
}

void zv_SampleEditor::ResetPowerSweepDisplay() {
  for (int32_t n = 1; n <= kSweepSliders; ++n) {
    // The reset curve sets y equal to x at every point, giving a straight rising line.
    const double rising = 1000.0 * n / 24.0;
    SampleStep([&] { Skin().TimeAndTune_SetValues(POWERSWEEP_DISPLAY_I, rising, rising, n); });
  }
}

// ---------------------------------------------------------------- context menu, import, save

void zv_SampleEditor::OrganizeContextMenu(const std::string& key) {
  // Playback is stopped before either action. Quick tips, the surface unlock and the pointer are
  // then restored whatever the key was.
  if (playEditor) SampleStep([&] { Skin().PushButton(STOP_I); });
  if (EqualsText(key, "K_IMPORT_SAMPLE")) {
    OpenImportDialog();
  } else if (EqualsText(key, "K_SAVE_SAMPLE")) {
    AskSampleName();
  }
  if (UniMatrix::quickTipsOn) Universal("YR_QuickTipsOn");
  Universal("YR_UnLockSurface");
  ShowPointer();
}

void zv_SampleEditor::OpenImportDialog() {
  int32_t dialog = -1;
  SampleStep([&] { dialog = UniMatrix::GetElementIndexByName("MA_UNIDLG_SAMPLEIMPORT_FX"); });
  // A dialog index of 0 or below means nothing is opened and no dialog state changes.
  if (dialog <= 0) return;
  Universal("YR_UniDialogBefehl", {std::any(dialog), std::any(std::string("SETdefDIRECTORY")),
                                   std::any(UniMatrix::lastImportFolder)});
  UniMatrix::dialogShown = true;
  Universal("YR_ShowDialog", {std::any(dialog)});
  ShowHourglass();
  UniMatrix::currentDialog = dialog;
}

void zv_SampleEditor::TellNotSaved(const std::string& path) {
  SampleStep([&] {
    MessageModule& message = Need(UniMatrix::modules.message, "message box");
    // answerTo is -1 for a plain OK message.
    message.answerTo = -1;
    message.ShowMessage(UniMatrix::messageTitle, Text("M_SAMPLE_NOT_SAVED") + "\r\n" + path,
                        UniMatrix::messageOK, "", "", "", false);
  });
}

void zv_SampleEditor::AskSampleName() {
  savePath.clear();
  SampleStep([&] {
    // SearchSavePath proposes a path from the current display name. An empty result means no free
    // name, which is reported with the range "effect_001 ... effect_999".
    savePath = ToolBox().SearchSavePath(UniMatrix::displayTexts[2].nameText, "effect", line2, "");
  });
  if (savePath.empty()) {
    TellNotSaved("effect_001 ... effect_999");
    return;
  }
  const RQToolBox2& tool = SharedToolBox2();
  // The proposal's folder and file name are kept. DLT001_SampleName_Answer later places a typed
  // name in that folder, and the file name is pre-filled in the edit box.
  saveFolder = tool.NormalizePath(tool.FindPath(savePath));
  const std::string file = tool.FindFile(savePath);
  SampleStep([&] {
    MessageModule& message = Need(UniMatrix::modules.message, "message box");
    message.answerTo = kSampleNameAnswer;
    const NameQuestionText said =
        NameQuestion(savePath, Text("M_CHANGE_SAMPLE_NAME_1"), Text("M_CHANGE_SAMPLE_NAME_2"));
    message.ShowEdit(Text("M_SAMPLE_NAME"), said.text, file, Text("M_OK"), said.line,
                     Text("M_QUIT"), "", false);
  });
}

void zv_SampleEditor::DLT001_SampleName_Answer(int32_t answer, const std::string& typed) {
  // Only answer 1 goes on, and only while a proposal is kept.
  if (answer != 1 || savePath.empty()) return;
  const RQToolBox2& tool = SharedToolBox2();
  std::string path = savePath;
  // A typed name that matches the proposal's file name, or an empty one, saves to the proposal
  // unchanged.
  if (!typed.empty() && !EqualsText(typed, tool.FindFile(savePath))) {
    // A typed name stays a name in the proposal's folder; one with a folder
    // separator is ignored.
    const bool plain =
        typed.find_first_of("/\\") == std::string::npos && typed != "." && typed != "..";
    if (plain) path = saveFolder + typed;
    // The name question first: "no" to overwriting saves nothing.
    std::string checked;
    SampleStep([&] { checked = ToolBox().CheckFile4Ext(path); });
    if (checked.empty()) return;
    path = checked;
  }
  savePath = path;
  // A failed save leaves the display and catalogue untouched and shows the path that could not be
  // written.
  if (!SaveEditedSample(savePath)) {
    TellNotSaved(savePath);
    return;
  }
  const std::string file = tool.FindFile(savePath);
  UniMatrix::displayTexts[2].nameText = file;
  SampleStep([&] {
    const int32_t display = Need(UniMatrix::modules.arranger, "main screen").DISPLAY_NAME_I;
    Skin().SetText(display, UCase(file), "", "");
    Skin().RefreshElement(display);
  });
  // The saved file is added to the sample catalogue under the path it was saved to.
  SampleStep(
      [&] { Need(UniMatrix::catalogue, "sample catalogue").InsertSample(savePath, true, "", 0); });
}

// The engine renders beside the target; the file is renamed over it only
// once complete, so a failed render leaves an existing file as it was.
bool zv_SampleEditor::SaveEditedSample(const std::string& path) {
  WaveEditorElement* editor = fxEditorElement;
  int32_t start = 0;
  int32_t end = 0;
  if (editor != nullptr) {
    SampleStep([&] { start = editor->Word("GetSelectionStart"); });
    SampleStep([&] { end = editor->Word("GetSelectionEnd"); });
  }
  const bool selection = end != start;
  // Without a selection, the selection is set to (0, 0) so that SyncEditorSample hands over the
  // whole sample. The original selection is put back afterwards.
  if (!selection && editor != nullptr) SampleStep([&] { editor->WordLL("SetSelection", 0, 0); });
  const bool handed = SyncEditorSample();
  bool saved = false;
  if (handed) {
    SaveBeside beside(path);
    if (!beside.Path().empty()) {
      std::string target = beside.Path();
      int32_t status = -1;
      SampleStep([&] { status = Bridge().R_EditSaveSample(target); });
      // The beside file is committed over the target only when the engine answered 0.
      saved = status == 0 && beside.Commit();
    }
  }
  if (!selection && editor != nullptr) {
    SampleStep([&] { editor->WordLL("SetSelection", start, end - start); });
    SampleStep([&] { editor->Word("ReDraw"); });
  }
  return saved;
}

}  // namespace korvan
