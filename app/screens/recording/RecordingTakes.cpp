// The recording studio's take after recording (context menu, save as sample
// and clip, delete), its CD page (transport, winding, progress, title list)
// and the program's tools library and wave graph behind the studio.
#include <cmath>
#include <filesystem>
#include <system_error>

#include "audio/Mixer.h"
#include "elements/RQWaveEditor2.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/toolbox/SaveBeside.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "screens/generators/SampleNamePrompt.h"
#include "screens/recording/RecordingSupport.h"
#include "shell/seams/ZvToolLibrary.h"
#include "shell/startup/StartUpState.h"
#include "skin/RQAppMaster2.h"

namespace korvan {

using namespace recordingscreen;

namespace {

// Set as the message box's answerTo when the take's sample name is asked for; kDeleteAnswer is set
// when deletion is asked for. This lets each question's answer be told apart.
constexpr int32_t kTakeNameAnswer = 5;
constexpr int32_t kDeleteAnswer = 15;

// A typed name that would lead out of the take folder.
bool TakeNameLeavesFolder(const std::string& name) {
  // True for any name with a slash or backslash, and for "." or "..": such a name is not a plain
  // file name inside saveFolder. For example "..\take.wav" is refused, and
  // DLT001_SampleName_Answer then keeps the proposed savePath.
  return name.find('\\') != std::string::npos || name.find('/') != std::string::npos ||
         name == "." || name == "..";
}

}  // namespace

// ---------------------------------------------------------------- context menu

void zv_RecordingStudio::OrganizeContextMenu(const std::string& key) {
  // Recording, the studio's playback and CD playback are each stopped first, by pushing the same
  // stop buttons the user would. Recording and playback share STOP_I.
  if (rec) RecTry([&] { Skin().PushButton(STOP_I); });
  if (Playing) RecTry([&] { Skin().PushButton(STOP_I); });
  if (grabPlay) RecTry([&] { Skin().PushButton(GRABBING_STOP_I); });
  // Saving and editing both ask for a name. withFX is kept until the answer arrives, where it
  // decides whether the saved take goes on to the FX studio.
  if (EqualsText(key, "K_SAVE_REC")) {
    withFX = false;
    AskSampleName();
  } else if (EqualsText(key, "K_EDIT_REC")) {
    withFX = true;
    AskSampleName();
  } else if (EqualsText(key, "K_DELETE_REC")) {
    AskDeleteTake();
  }
  // After any key, an unknown one too, the quick tips (when on), the surface lock, the focus and
  // the pointer are restored.
  if (UniMatrix::quickTipsOn) Universal("YR_QuickTipsOn");
  Universal("YR_UnLockSurface");
  Universal("YR_SetFocus");
  ShowPointer();
}

// The proposal is the file part of savePath. saveFolder keeps its normalized folder so that
// DLT001_SampleName_Answer can join a typed name to it. With savePath empty, saveFolder stays
// empty.
void zv_RecordingStudio::AskSampleName() {
  const RQToolBox2 tool;
  const std::string proposal = tool.FindFile(savePath);
  saveFolder = savePath.empty() ? std::string() : tool.NormalizePath(tool.FindPath(savePath));
  RecTry([&] {
    MessageModule& message = Need(UniMatrix::modules.message, "message box");
    message.answerTo = kTakeNameAnswer;
    const NameQuestionText said = NameQuestion(savePath, RecText("M_CHANGE_SAMPLE_NAME_1"),
                                               RecText("M_CHANGE_SAMPLE_NAME_2"));
    message.ShowEdit(RecText("M_SAMPLE_NAME"), said.text, proposal, RecText("M_OK"), said.line,
                     RecText("M_QUIT"), "", true);
  });
}

// A linear map from tempo to the divisor of 1. Tempo 100 gives 1 / (100/140) = 1.4. Tempo 140
// gives 1 / (0.714 + 0.5 * 0.571) = 1.0. Tempo 180 gives 1 / 1.286, about 0.78.
float zv_RecordingStudio::GetCorrectPitch(int32_t tempo) {
  const double t = tempo;
  return float(1.0 / (100.0 / 140.0 + (t - 100.0) / (180.0 - 100.0) * 2.0 * (1.0 - 100.0 / 140.0)));
}

void zv_RecordingStudio::TellNotSaved(const std::string& path) {
  TellUser("M_SAMPLE_NOT_SAVED", path);
}

// The pitched take onto the target: renamed there, or copied beside it and
// renamed over it when the folders lie on different disks.
bool zv_RecordingStudio::MoveTake(const std::string& target) {
  // A plain rename is tried first. It fails, for example, across disks, and only then is the copy
  // made.
  std::error_code error;
  std::filesystem::rename(pitchTempPath, target, error);
  if (!error) return true;
  SaveBeside save(target);
  // No path beside the target could be had. The take stays at pitchTempPath, and the caller
  // deletes it.
  if (save.Path().empty()) return false;
  std::filesystem::copy_file(pitchTempPath, save.Path(),
                             std::filesystem::copy_options::overwrite_existing, error);
  if (error || !save.Commit()) return false;
  // The temporary file is removed only after the commit. A failing removal is not checked, and the
  // move still counts as done.
  std::filesystem::remove(pitchTempPath, error);
  return true;
}

void zv_RecordingStudio::DLT001_SampleName_Answer(int32_t answer, const std::string& newFile) {
  // Only answer 1 (the M_OK button) saves anything.
  if (answer != 1) return;
  const RQToolBox2 tool;
  // Nothing recorded (or the take deleted): the missing file is told.
  if (recordTempPath.empty() || !tool.CheckFile(recordTempPath)) {
    NoFileFound(recordTempPath);
    return;
  }
  // Every name of the take folder is taken: nowhere to save to.
  if (savePath.empty()) {
    TellNotSaved("");
    return;
  }
  std::string path = savePath;
  // A name counts as typed only when it differs from the proposed one. A name that leaves the
  // folder is dropped silently, and path stays savePath.
  const bool typed = !newFile.empty() && !EqualsText(newFile, tool.FindFile(savePath));
  if (typed && !TakeNameLeavesFolder(newFile)) path = saveFolder + newFile;
  // An existing file is asked about; "no" (an empty answer) saves nothing.
  RecTry([&] { path = ToolBox().CheckFile4Ext(path); });
  if (path.empty()) return;
  // Kept, so that a later question proposes the name chosen now.
  savePath = path;

  // The tempo is the global one unless the main screen's pitch scroller can be read.
  int32_t tempo = UniMatrix::tempo;
  RecTry([&] {
    tempo =
        Skin().GetScrollerValue(Need(UniMatrix::modules.arranger, "main screen").PITCH_SCROLL_I);
  });
  const float factor = GetCorrectPitch(tempo);
  // A leftover pitched file is removed first, so the CheckFile after pitching sees only this run's
  // output.
  RecTry([&] {
    if (tool.CheckFile(pitchTempPath)) tool.WaitKill(pitchTempPath);
  });
  int32_t pitched = -1;
  // Only 0 counts as success. -1 stays when the call fails, so a failed call reads as a failed
  // pitch.
  RecTry([&] { pitched = Tools().APitchWaveFile(recordTempPath, pitchTempPath, factor); });
  // On any failure, whether of pitching, of the output file or of the move, the pitched file is
  // removed and the user is told the path.
  if (pitched != 0 || !tool.CheckFile(pitchTempPath) || !MoveTake(savePath)) {
    RecTry([&] {
      if (tool.CheckFile(pitchTempPath)) tool.WaitKill(pitchTempPath);
    });
    TellNotSaved(savePath);
    return;
  }
  // 0 means not catalogued. It is reset first so that a failing InsertSample is caught below.
  takeSampleIndex = 0;
  RecTry([&] {
    takeSampleIndex =
        Need(UniMatrix::catalogue, "sample catalogue").InsertSample(savePath, true, "", 0);
  });
  if (takeSampleIndex == 0) {
    TellNotSaved(savePath);
    return;
  }
  // Without the catalogue's clip data the take is neither laid as a clip nor sent to the FX
  // studio.
  std::optional<CatalogueModule::ClipSource> record;
  RecTry([&] { record = Need(UniMatrix::catalogue, "sample catalogue").ClipOf(takeSampleIndex); });
  // With the record track off the take is catalogued and laid nowhere.
  if (record && recordTrack >= 1) {
    Trace("R_ArrangerCreateNewClip  Track: " + std::to_string(recordTrack - 1) +
          "   Bar: " + std::to_string(recordStartBar));
    RecTry([&] {
      int32_t offset = 0;
      if (UniMatrix::modules.options != nullptr) offset = UniMatrix::modules.options->offsetTracks;
      std::string name = record->displayName;
      std::string file = record->wavePath;
      // The track is recordTrack + offset - 1, so record track 2 with 8 offset tracks gives 9. The
      // position is recordStartBar * 4, so bar 3 gives 12.0.
      Bridge().R_ArrangerCreateNewClip(recordTrack + offset - 1, float(recordStartBar) * 4.0F,
                                       CLng(record->lengthBeats), name, file, 1, record->group, 0,
                                       0, 0, 0, -1);
    });
  }
  // Once the take is saved, its name display and wave graph are cleared.
  ShowName("", false);
  EmptyGraph();
  // With editing chosen, the take is dropped on the FX studio, and that screen's button is pushed
  // to open it.
  if (withFX && record) {
    RecTry([&] {
      Need(UniMatrix::modules.sampleEditor, "FX studio")
          .TakeDropEvent(0, 0, record->displayName, takeSampleIndex);
    });
    RecTry([&] { Skin().PushButton(Need(UniMatrix::modules.arranger, "main screen").FXSTUDIO_I); });
  }
}

void zv_RecordingStudio::AskDeleteTake() {
  RecTry([&] {
    MessageModule& message = Need(UniMatrix::modules.message, "message box");
    message.answerTo = kDeleteAnswer;
    message.ShowMessage(RecText("M_DELETE_SAMPLE_TITLE"), RecText("M_DELETE_SAMPLE_TEXT"),
                        RecText("M_YES"), RecText("M_NO"), "", "", false);
  });
}

void zv_RecordingStudio::DLS005_DeleteSample_Answer(int32_t answer) {
  // Answer 2 (M_NO) does not end the question: it leads on to the naming question for saving
  // instead. Any answer other than 1 or 2 does nothing.
  if (answer == 2) {
    AskSampleName();
    return;
  }
  if (answer != 1) return;
  // Deleting clears the graph, removes the recorded file and resets the name and the time display
  // to zero.
  EmptyGraph();
  RecTry([&] {
    const RQToolBox2 tool;
    if (tool.CheckFile(recordTempPath)) tool.WaitKill(recordTempPath);
  });
  ShowName("", false);
  ShowTime(ToolBox().TimeToString(0, 0, false), false);
}

// ---------------------------------------------------------------- CD

void zv_RecordingStudio::ToCd() {
  // m_cdValues is the copy that m_cd works on; FromCd copies it back. WithCd keeps the two in step
  // around each CD call.
  m_cdValues.selTitel = selTitel;
  m_cdValues.numberOfTitel = numberOfTitel;
  m_cdValues.playLength = playLength;
  m_cdValues.wength = wength;
  m_cdValues.offsetTitel = offsetTitel;
  m_cdValues.playPosTitel = playPosTitel;
  m_cdValues.playPosCD = playPosCD;
  m_cdValues.grabPlay = grabPlay;
  m_cdValues.fillList = fillList;
}

void zv_RecordingStudio::FromCd() {
  selTitel = m_cdValues.selTitel;
  numberOfTitel = m_cdValues.numberOfTitel;
  playLength = m_cdValues.playLength;
  wength = m_cdValues.wength;
  offsetTitel = m_cdValues.offsetTitel;
  playPosTitel = m_cdValues.playPosTitel;
  playPosCD = m_cdValues.playPosCD;
  grabPlay = m_cdValues.grabPlay;
  fillList = m_cdValues.fillList;
}

// The CD player works on a copy of the studio's values; the studio's own
// calls from inside it (a title-list fill) see them as they stand.
void zv_RecordingStudio::WithCd(const std::function<void()>& call) {
  ToCd();
  // The values are copied back even when the call fails, because RecTry passes over the failure.
  RecTry([&] { call(); });
  FromCd();
}

int32_t zv_RecordingStudio::CdPosition() {
  int32_t position = 0;
  WithCd([&] { position = m_cd->GetCDPosition(); });
  return position;
}

void zv_RecordingStudio::InsertCdAnswer(int32_t button) {
  WithCd([&] { m_cd->EjectCDb4Play_Answer(button); });
}

void zv_RecordingStudio::CdPlay() {
  // A press that left the play button off is undone: the button is set back to active without an
  // event, and nothing else happens.
  if (!ButtonIsOn(GRABBING_PLAY_I)) {
    RecTry([&] { Skin().SetButtonStateSilent(GRABBING_PLAY_I, "active", true); });
    return;
  }
  bool ready = false;
  WithCd([&] { ready = m_cd->CDIsReady(); });
  // With no CD ready, the player is asked for the eject question, whose answer comes back through
  // InsertCdAnswer. The play button goes passive.
  if (!ready) {
    WithCd([&] { m_cd->EjectCDb4Play(); });
    RecTry([&] { Skin().SetButtonStateSilent(GRABBING_PLAY_I, "passive", true); });
    return;
  }
  if (Playing) RecTry([&] { Skin().PushButton(STOP_I); });
  WithCd([&] {
    m_cd->OpenTitel();
    // A title position below 0 means none is set yet, so the CD plays from its start. Otherwise it
    // plays from playPosCD. A pending pause pauses at once.
    if (m_cdValues.playPosTitel < 0) {
      m_cd->PlayCD();
    } else {
      int32_t from = m_cdValues.playPosCD;
      m_cd->PlayFromPosition(from);
    }
    if (grabPause) m_cd->PauseCD();
  });
  grabPlay = true;
}

void zv_RecordingStudio::CdPause() {
  // grabPause is recorded even while nothing plays, so a later CdPlay starts paused. Releasing the
  // pause resumes at playPosCD.
  if (ButtonIsOn(GRABBING_PAUSE_I)) {
    if (grabPlay) WithCd([&] { m_cd->PauseCD(); });
    grabPause = true;
  } else {
    if (grabPlay) {
      WithCd([&] {
        int32_t from = m_cdValues.playPosCD;
        m_cd->PlayFromPosition(from);
      });
    }
    grabPause = false;
  }
}

void zv_RecordingStudio::CdStop() {
  if (!grabPlay) return;
  RecTry([&] { Skin().SetButtonStateSilent(GRABBING_PLAY_I, "passive", true); });
  WithCd([&] {
    m_cd->StopCD();
    m_cd->CloseCD();
  });
  // m_ownProgress marks this scroller change as the studio's own, so CdProgress does not set
  // resumeAfterSeek.
  m_ownProgress = true;
  RecTry([&] { Skin().SetScrollerValue(PROGRESSBAR_I, 0.0); });
  m_ownProgress = false;
  grabPlay = false;
}

void zv_RecordingStudio::CdWind(bool back) {
  // Each direction has its own held flag. The first call pauses any playback through the pause
  // button and sets windTime to now + 40.
  bool& held = back ? reverse : forward;
  const uint32_t now = Now();
  if (!held) {
    if (grabPlay) RecTry([&] { Skin().SetButtonState(GRABBING_PAUSE_I, "active", true); });
    held = true;
    windTime = now + 40;
  }
  // A step comes once now reaches windTime + 40. A first call at time T thus steps at T + 80, then
  // every 40 ms, each step moving the progress by wength.
  if (zvac::ClockDiff(now, windTime + 40) >= 0) {
    m_ownProgress = true;
    RecTry([&] { Skin().SetScrollerValue(PROGRESSBAR_I, back ? pos - wength : pos + wength); });
    m_ownProgress = false;
    windTime += 40;
  }
}

void zv_RecordingStudio::CdProgress(const std::string& value) {
  const auto number = mainscreen::ScrollNumber(value);
  if (!number) return;
  // A move of the user's resumes playback after the seek.
  if (!m_ownProgress) resumeAfterSeek = true;
  pos = *number;
  std::string whole;
  // The position is made a whole number before the seek. Text that is not a number was already
  // ignored.
  RecTry([&] { whole = std::to_string(CLng(pos)); });
  if (!whole.empty()) SeekCDByPromille(whole);
}

void zv_RecordingStudio::SeekCDByPromille(const std::string& promille) {
  const auto number = mainscreen::ScrollNumber(promille);
  if (!number) return;
  RecTry([&] {
    // The position is in promille of the title length. 500 of a playLength of 180000 gives
    // playPosTitel 90000 and playPosCD offsetTitel + 90000.
    playPosTitel = CLng(*number * playLength / 1000.0);
    playPosCD = offsetTitel + playPosTitel;
  });
  // A position beyond the title's length seeks nothing. The display also keeps its last time.
  if (double(playPosTitel) > playLength) return;
  WithCd([&] {
    int32_t to = m_cdValues.playPosCD;
    m_cd->SeekToPosition(to);
  });
  RecTry([&] {
    Skin().SetText(PLAYTIME_I, ToolBox().TimeToString(playPosTitel, 0, true), "", "");
    Skin().RefreshElement(PLAYTIME_I);
  });
  // Playback resumes only after a user move, only while playing and not paused. The flag is then
  // cleared.
  if (grabPlay && resumeAfterSeek && !grabPause) {
    WithCd([&] {
      int32_t from = m_cdValues.playPosCD;
      m_cd->PlayFromPosition(from);
    });
    resumeAfterSeek = false;
  }
}

// ---------------------------------------------------------------- title list

void zv_RecordingStudio::ClearTitleList(bool reset) {
  // Entries are deleted from the last to the first, so the indexes still to be deleted stay valid.
  // Without reset, numberOfTitel keeps its count.
  for (int32_t entry = numberOfTitel - 1; entry >= 0; --entry) {
    RecTry([&] { Skin().List_DeleteElement(TITELLIST_I, entry); });
  }
  if (reset) numberOfTitel = 0;
}

void zv_RecordingStudio::FillTitleList() {
  const auto readMetrics = [this] {
    RecTry([&] {
      listVisible = Skin().List_GetElementsVisible(TITELLIST_I);
      listAll = Skin().List_GetListCount(TITELLIST_I);
      listOffset = Skin().List_GetTopElement(TITELLIST_I);
    });
    // Only a list longer than its window scrolls.
    if (listAll > listVisible) {
      // For example, 20 entries with 8 visible give 1000 / 12, a step of about 83 scroller units
      // per entry. A list that fits its window keeps its old step.
      RecTry([&] { listScrollStep = CLng(1000.0 / double(listAll - listVisible)); });
    }
  };
  bool ready = false;
  WithCd([&] { ready = m_cd->CDIsReady(); });
  if (!ready) {
    // "No CD" is added once. noCDShown keeps later calls from adding it again. numberOfTitel
    // counts it, so the next clear removes it. isEmpty lets a CD found later fill the list.
    if (noCDShown) return;
    ClearTitleList(true);
    RecTry([&] { Skin().List_AddElement(TITELLIST_I, "No CD"); });
    numberOfTitel += 1;
    readMetrics();
    noCDShown = true;
    isEmpty = true;
    return;
  }
  int32_t titles = 0;
  WithCd([&] { titles = m_cd->GetTrackNumber(); });
  // The list is rebuilt only while it is empty. Otherwise only the count follows the CD, never
  // below 0.
  if (titles <= 0 || !isEmpty) {
    numberOfTitel = std::max(titles, 0);
    return;
  }
  ClearTitleList(true);
  numberOfTitel = titles;
  const std::string word = RecText("T_TRACK");
  for (int32_t i = 1; i <= numberOfTitel; ++i) {
    RecTry([&] {
      // Titles below 10 get a leading zero, as in T_TRACK's text followed by "07", and then "12".
      Skin().List_AddElement(TITELLIST_I, word + (i < 10 ? "0" : "") + std::to_string(i));
    });
    listAll = i;
  }
  RecTry([&] { Skin().List_SetSelectedIndexSilent(TITELLIST_I, 0); });
  readMetrics();
  fillList = false;
  noCDShown = false;
  m_cd->try_ = false;
  isEmpty = false;
}

void zv_RecordingStudio::TitleListClicked() {
  RecTry([&] {
    // selTitel counts titles from 1. The scroller runs downward from 1000: a step of 83 with the
    // list's top at entry 2 sets 834.
    selTitel = Skin().List_GetSelectedIndex(TITELLIST_I) + 1;
    listOffset = Skin().List_GetTopElement(TITELLIST_I);
  });
  RecTry([&] {
    Skin().SetScrollerValueSilent(GRABBING_SCROLL_I,
                                  1000.0 - double(listScrollStep) * double(listOffset));
  });
}

void zv_RecordingStudio::TitleScroll(const std::string& value) {
  // A step of 0 means the list never scrolled. Otherwise a value of 834 with step 83 puts entry 2
  // at the top.
  if (listScrollStep == 0) return;
  const auto number = mainscreen::ScrollNumber(value);
  if (!number) return;
  RecTry([&] {
    Skin().List_SetTopElement(TITELLIST_I, CLng((1000.0 - *number) / double(listScrollStep)));
  });
}

// ---------------------------------------------------------------- program parts

namespace recordingscreen {

namespace {

// Each call is passed to the process's ZvToolLibrary. HasMixer is the exception: it asks whether
// platform::OpenMixer gives a mixer.
class LibraryTools final : public IRecordingTools {
 public:
  int32_t AStartInput() override { return Lib().AStartInput(); }
  int32_t AStopInput() override { return Lib().AStopInput(); }
  int32_t AUpdateRecordTime(float correction) override {
    return Lib().AUpdateRecordTime(correction);
  }
  int32_t AGetInputPeek() override { return Lib().AGetInputPeek(); }
  int32_t AStartRecord(const std::string& path, int32_t limit) override {
    return Lib().AStartRecord(path, limit);
  }
  int32_t AStopRecord() override { return Lib().AStopRecord(); }
  int32_t AMixerInput(int32_t level, int32_t flags) override {
    return Lib().AMixerInput(level, flags);
  }
  bool HasMixer() override { return platform::OpenMixer() != nullptr; }
  int32_t AMixerVol(int32_t& left, int32_t& right, int32_t flags) override {
    return Lib().AMixerVol(left, right, flags);
  }
  int32_t ASelectInput2(const std::string& name) override { return Lib().ASelectInput2(name); }
  int32_t APitchWaveFile(const std::string& source, const std::string& target,
                         float factor) override {
    return Lib().APitchWaveFile(source, target, factor);
  }

 private:
  static ZvToolLibrary& Lib() { return ZvToolLibrary::Process(); }
};

namespace pc = platform::component;

// The control of the "RS_WAVEGRAPH" element of the program's skin engine;
// nothing while there is none.
class ElementGraph final : public ITakeGraph {
 public:
  // The folder is the application path joined with the skin's picture path and graphics string,
  // always ending in '/'. It is empty without such a skin.
  std::string PictureFolder() override {
    RQAppMaster2* skin = Master();
    if (skin == nullptr) return {};
    std::string folder =
        RQToolBox2().AddPaths(UniMatrix::appPath, skin->GetPicturePath() + skin->GetGrafikStr());
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
  }
  void LoadMix(const std::string& path) override { Call("LoadMix", {pc::Variant::Text(path)}); }
  void UserFunction(const std::string& command) override {
    Call("UserFunction", {pc::Variant::Text(command)});
  }
  void UserFunctionS(const std::string& command, const std::string& text) override {
    Call("UserFunctionS", {pc::Variant::Text(command), pc::Variant::Text(text)});
  }
  void UserFunctionSSS(const std::string& command, const std::string& a, const std::string& b,
                       const std::string& c) override {
    Call("UserFunctionSSS", {pc::Variant::Text(command), pc::Variant::Text(a), pc::Variant::Text(b),
                             pc::Variant::Text(c)});
  }
  void UserFunctionL(const std::string& command, int32_t value) override {
    Call("UserFunctionL", {pc::Variant::Text(command), pc::Variant::I4(value)});
  }

 private:
  static RQAppMaster2* Master() {
    IShellSkin* skin = Shell().skin;
    // The result is null when the shell has no skin, or when that skin is not an RQAppMaster2.
    return skin != nullptr ? dynamic_cast<RQAppMaster2*>(skin) : nullptr;
  }
  static void Call(const char* name, std::vector<pc::Variant> arguments) {
    RQAppMaster2* skin = Master();
    if (skin == nullptr) return;
    // The element is looked up on every call. With no such element or no editor, the call is
    // dropped.
    auto* element = dynamic_cast<RQWaveEditor2*>(skin->GetWaveeditorElement("RS_WAVEGRAPH"));
    if (element != nullptr && element->editor != nullptr)
      element->editor->editCtrl.Call(name, arguments);
  }
};

}  // namespace

// Each call makes a new, separate instance.
std::unique_ptr<IRecordingTools> ProgramRecordingTools() {
  return std::make_unique<LibraryTools>();
}
std::unique_ptr<ITakeGraph> ProgramTakeGraph() { return std::make_unique<ElementGraph>(); }

}  // namespace recordingscreen

}  // namespace korvan
