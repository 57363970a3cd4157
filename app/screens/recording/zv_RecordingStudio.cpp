// The recording studio's element names, set-up, commands, recording and the
// timer work while it records.
#include "screens/recording/zv_RecordingStudio.h"

#include <cmath>

#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "screens/recording/RecordingSupport.h"
#include "shell/startup/StartUpState.h"

namespace korvan {

using namespace recordingscreen;

namespace {

// The two page names `actualSubScene` takes. `StartRecording` and `StopRecording` start and stop
// the song's playback only while it holds `kRecPage`.
constexpr const char* kRecPage = "RECORDINGREC";
constexpr const char* kGrabPage = "RECORDINGGRAB";
constexpr int32_t kDisplayRecord = 3;  // the recording studio's display texts

// A record track typed or shown: 1..48, anything else 0.
int32_t TrackOf(const std::string& text) {
  // `ScrollNumber` yields nothing for text that is not a number, such as the "off" text, so that
  // text reads as track 0.
  const auto number = mainscreen::ScrollNumber(text);
  if (!number) return 0;
  // Under the default rounding mode, halves go to the even neighbour: "2.5" gives 2 and "48.4"
  // gives 48. "48.6" rounds to 49 and so falls to 0.
  const double whole = std::nearbyint(*number);
  return whole >= 1.0 && whole <= 48.0 ? int32_t(whole) : 0;
}

// Stepping wraps at the shell's track count, or at 48 while that count is zero or below. Typed
// text is still held to 1..48 by `TrackOf`.
int32_t TrackCount() { return UniMatrix::trackCount > 0 ? UniMatrix::trackCount : 48; }

}  // namespace

// The CD player as the shell reaches it (its question's answer, the
// position while a title plays).
class zv_RecordingStudio::CdModule final : public CdPlayerModule {
 public:
  explicit CdModule(zv_RecordingStudio& studio) : m_studio(studio) {}
  // Both calls forward straight to the studio, so the CD player's answer and position go through
  // the same code as the studio's own.
  void EjectCDb4Play_Answer(int32_t answer) override { m_studio.InsertCdAnswer(answer); }
  int32_t GetCDPosition() override { return m_studio.CdPosition(); }

 private:
  zv_RecordingStudio& m_studio;
};

// The base module takes the caller's media sender when there is one, and otherwise the program's
// own.
zv_RecordingStudio::zv_RecordingStudio(RecordingParts parts)
    : RecordingStudioModule(parts.media ? parts.media : ProgramMediaCommands()),
      m_parts(std::move(parts)) {
  // An absent part is replaced by the program's own, kept alive by `m_ownTools` or `m_ownGraph`.
  // The raw pointer in `m_parts` then stays valid for the studio's whole life.
  if (m_parts.tools == nullptr) {
    m_ownTools = ProgramRecordingTools();
    m_parts.tools = m_ownTools.get();
  }
  if (m_parts.graph == nullptr) {
    m_ownGraph = ProgramTakeGraph();
    m_parts.graph = m_ownGraph.get();
  }
  if (!m_parts.media) m_parts.media = ProgramMediaCommands();
  // The CD player is built only after every part is filled in. It shares `m_cdValues` with the
  // studio and calls back into it as its host.
  m_cd = std::make_unique<zv_cdPlayer>(*this, m_cdValues, m_parts.media);
  m_cdModule = std::make_unique<CdModule>(*this);
}

// The shell's CD pointer is cleared only while it still points at this studio's module. Another
// registration is left alone, and the shell never keeps a pointer to a destroyed module.
zv_RecordingStudio::~zv_RecordingStudio() {
  if (UniMatrix::modules.cdPlayer == m_cdModule.get()) UniMatrix::modules.cdPlayer = nullptr;
}

// Both dereferences rely on the constructor having filled in every part.
IRecordingTools& zv_RecordingStudio::Tools() { return *m_parts.tools; }
ITakeGraph& zv_RecordingStudio::Graph() { return *m_parts.graph; }

const std::vector<std::string>& zv_RecordingStudio::ElementNames() {
  // The order must match the `targets` array in `FirstInit` entry for entry, because name i is
  // resolved into `targets[i]`.
  static const std::vector<std::string> names = {"RS_RECORD",
                                                 "RS_STOP",
                                                 "RS_PLAY",
                                                 "RS_UP",
                                                 "RS_DOWN",
                                                 "RS_GRABBING_REVERSE",
                                                 "RS_GRABBING_PLAY",
                                                 "RS_GRABBING_PAUSE",
                                                 "RS_GRABBING_STOP",
                                                 "RS_GRABBING_FORWARD",
                                                 "RS_GRABBING_EJECT",
                                                 "RS_COUNTIN",
                                                 "RS_METRO",
                                                 "RS_PLAYBACK",
                                                 "RS_REC_RECORDING",
                                                 "RS_GRAB_RECORDING",
                                                 "RS_REC_GRABBING",
                                                 "RS_GRAB_GRABBING",
                                                 "RS_VOLUME",
                                                 "RS_VOLUME_PEGEL01",
                                                 "RS_GRABBING_SCROLL",
                                                 "RS_PROGRESSBAR",
                                                 "RS_BACKGROUND",
                                                 "RS_RECORDTRACK",
                                                 "RS_PLAYTIME",
                                                 "RS_WAVEGRAPH",
                                                 "RS_TITELLIST",
                                                 "RS_FLASH"};
  return names;
}

void zv_RecordingStudio::FirstInit() {
  // There are 28 targets, in the same order as `ElementNames`. Adding an element means adding it
  // at the same place in both lists.
  int32_t* const targets[] = {&RECORD_I,
                              &STOP_I,
                              &PLAY_I,
                              &UP_I,
                              &DOWN_I,
                              &GRABBING_REVERSE_I,
                              &GRABBING_PLAY_I,
                              &GRABBING_PAUSE_I,
                              &GRABBING_STOP_I,
                              &GRABBING_FORWARD_I,
                              &GRABBING_EJECT_I,
                              &COUNTIN_I,
                              &METRO_I,
                              &PLAYBACK_I,
                              &REC_RECORDING_I,
                              &GRAB_RECORDING_I,
                              &REC_GRABBING_I,
                              &GRAB_GRABBING_I,
                              &VOLUME_I,
                              &VOLUME_PEGEL01_I,
                              &GRABBING_SCROLL_I,
                              &PROGRESSBAR_I,
                              &BACKGROUND_I,
                              &RECORDTRACK_I,
                              &PLAYTIME_I,
                              &WAVEGRAPH_I,
                              &TITELLIST_I,
                              &FLASH_I};
  const std::vector<std::string>& names = ElementNames();
  for (size_t i = 0; i < names.size(); ++i) {
    // An index below 1 is stored as -1. The `is` test in `TakeCommand` then never matches an
    // element the skin lacks.
    const int32_t index = UniMatrix::GetElementIndexByName(names[i]);
    *targets[i] = index >= 1 ? index : -1;
  }
  // The shell reaches the CD player through the studio.
  if (UniMatrix::modules.cdPlayer == nullptr) UniMatrix::modules.cdPlayer = m_cdModule.get();
}

void zv_RecordingStudio::SecondInit() {
  // Runs once only: later calls return at once, so levels and input are not reset when the scene
  // shows again.
  if (secondInitFlag) return;
  secondInitFlag = true;
  inputLevels.fill(0);
  bool mixer = false;
  // `RecTry` runs each step on its own, so a failing mixer query leaves `mixer` false and the
  // slider path is taken.
  RecTry([&] { mixer = Tools().HasMixer(); });
  if (mixer) {
    int32_t mic = 0, cd = 0;
    RecTry([&] { mic = Tools().AMixerInput(0, 0); });
    RecTry([&] { cd = Tools().AMixerInput(0, 2); });
    // Mixer levels are scaled from 0..65536 to the slider's 0..1000, so 32768 becomes 500. Flags 0
    // and 2 read the microphone and CD inputs.
    inputLevels[0] = CLng(double(mic) / 65536.0 * 1000.0);
    inputLevels[1] = CLng(double(cd) / 65536.0 * 1000.0);
  } else {
    // No system levels to read: both inputs start at the slider's own value.
    RecTry([&] { inputLevels[0] = inputLevels[1] = Skin().GetScrollerValue(VOLUME_I); });
  }
  // The slider shows the microphone level because the studio opens on the recording page.
  RecTry([&] { Skin().SetScrollerValue(VOLUME_I, double(inputLevels[0])); });
  actualSubScene = kRecPage;
  SelectInput("mic");
  // The take and its pitched copy live in the program folder under fixed names, so each new
  // recording overwrites the last.
  recordTempPath = UniMatrix::appPath + "RecordTemp.wav";
  pitchTempPath = UniMatrix::appPath + "PitchRecordTemp.wav";
  RecTry([&] {
    const std::string pictures = Graph().PictureFolder();
    Graph().UserFunctionS("SetBackGroundPicture", pictures + "zorvo92.bmp");
    Graph().UserFunctionSSS("SetForeGroundPicture", pictures + "zorvo97.bmp", "DrawStretched", "");
    Graph().UserFunctionL("SetMemoryMappedMode", 1);
    Graph().UserFunctionL("SetUseMouseRghtOnOff", 0);
    Graph().UserFunctionL("SetUseMouseLeftOnOff", 0);
    Graph().UserFunctionL("RenderCursor", 0);
    Graph().UserFunctionL("SetZeroLineRgb", 0xd4d4d4);
  });
  // The wave view starts blank rather than showing a take from an earlier session.
  EmptyGraph();
  // `offText` is what the track box shows for track 0. Reading it back through `TakeValues` yields
  // 0 again.
  offText = RecText("T_OFF");
  RecTry([&] { Skin().TextEdit_SetTextSilent(RECORDTRACK_I, offText); });
  TakeValues(RECORDTRACK_I);
  RecTry([&] {
    Skin().SetText(PLAYTIME_I, ToolBox().TimeToString(0, 0, true), "", "");
    Skin().RefreshElement(PLAYTIME_I);
  });
  selTitel = 1;
  RecTry([&] {
    // The flash animation's phase count is taken only when it lies in 1..1e6, so the cast to int
    // cannot overflow.
    const auto phases = mainscreen::ScrollNumber(Skin().GetElemetSpecial(FLASH_I, "PHASES"));
    if (phases && *phases >= 1.0 && *phases <= 1e6) flashAll = int32_t(*phases);
  });
  isEmpty = true;
}

// ---------------------------------------------------------------- commands

int32_t zv_RecordingStudio::TakeCommand(const std::string& commandName,
                                        const std::string& commandValue,
                                        const std::string& elementname, int32_t elementindex,
                                        const std::string& scrollValue) {
  // The context menu is handled before the element check because it arrives without a valid
  // element index.
  if (EqualsText(commandName, "KontextMenu")) {
    OrganizeContextMenu(commandValue);
    return 1;
  }
  // 0 tells the caller the command was not the studio's.
  if (elementindex < 1) return 0;
  const auto is = [elementindex](int32_t index) { return index >= 1 && index == elementindex; };
  const auto on = [elementindex] { return ButtonIsOn(elementindex); };
  // A slider's value arrives in `scrollValue`; buttons carry theirs in `commandValue`.
  const std::string& value = !scrollValue.empty() ? scrollValue : commandValue;
  int32_t handled = 1;
  if (is(RECORD_I)) {
    ShowHourglass();
    // Starting a recording first presses stop if a take is playing, so the take is never played
    // and recorded at once.
    if (on()) {
      if (Playing) RecTry([&] { Skin().PushButton(STOP_I); });
      rec = true;
      StartRecording();
    } else {
      // A recording ends only through the stop button.
      RecTry([&] { Skin().SetButtonStateSilent(RECORD_I, "active", true); });
    }
  } else if (is(STOP_I)) {
    ShowHourglass();
    // Stop ends a recording before it ends playback. The flash goes back to its first phase and
    // its count restarts.
    if (rec) {
      StopRecording();
      RecTry([&] { Skin().SetButtonStateSilent(RECORD_I, "passive", true); });
      rec = false;
      RecTry([&] { Skin().Animation_SetPhase(FLASH_I, 1); });
      flashCount = 0;
    } else if (Playing) {
      StopTake();
      RecTry([&] { Skin().SetButtonStateSilent(PLAY_I, "passive", true); });
      Playing = false;
    }
    // The level meter drops to zero whatever was stopped.
    RecTry([&] { Skin().SetScrollerValue(VOLUME_PEGEL01_I, 0.0); });
  } else if (is(PLAY_I)) {
    ShowHourglass();
    if (on()) {
      if (rec) RecTry([&] { Skin().PushButton(STOP_I); });
      Playing = true;
      PlayTake();
    } else {
      RecTry([&] { Skin().SetButtonStateSilent(PLAY_I, "active", true); });
    }
  } else if (is(UP_I) || is(DOWN_I)) {
    // A held arrow steps the record track with a repeat delay; see `HeldStep`.
    HeldStep(is(UP_I));
  } else if (is(GRABBING_REVERSE_I) || is(GRABBING_FORWARD_I)) {
    CdWind(is(GRABBING_REVERSE_I));
  } else if (is(GRABBING_PLAY_I)) {
    ShowHourglass();
    CdPlay();
  } else if (is(GRABBING_PAUSE_I)) {
    CdPause();
  } else if (is(GRABBING_STOP_I)) {
    ShowHourglass();
    CdStop();
  } else if (is(GRABBING_EJECT_I)) {
    ShowHourglass();
    WithCd([&] { m_cd->EjectCD(); });
    fillList = true;
    noCDShown = false;
  } else if (is(COUNTIN_I)) {
    // The three switches are separate bits (count-in 4, metronome 2, playback 1) that
    // `StartRecording` adds into one playback type. Count-in plus metronome gives 6.
    UniMatrix::countInSwitchBit = on() ? 4 : 0;
  } else if (is(METRO_I)) {
    isClicky = on();
    UniMatrix::metroSwitchBit = isClicky ? 2 : 0;
  } else if (is(PLAYBACK_I)) {
    UniMatrix::playbackSwitchBit = on() ? 1 : 0;
  } else if (is(REC_RECORDING_I) || is(GRAB_RECORDING_I)) {
    ShowHourglass();
    ChangeSubScene(false);
  } else if (is(REC_GRABBING_I) || is(GRAB_GRABBING_I)) {
    ShowHourglass();
    ChangeSubScene(true);
  } else if (is(VOLUME_I)) {
    SetVolume(value);
  } else if (is(VOLUME_PEGEL01_I)) {
  } else if (is(GRABBING_SCROLL_I)) {
    TitleScroll(value);
  } else if (is(PROGRESSBAR_I)) {
    CdProgress(value);
  } else if (is(BACKGROUND_I) || is(RECORDTRACK_I) || is(PLAYTIME_I) || is(WAVEGRAPH_I)) {
  } else if (is(TITELLIST_I)) {
    TitleListClicked();
  } else {
    // Any other element is reported as not handled and leaves the pointer as it is.
    handled = 0;
  }
  // Every handled command restores the pointer, pairing the hourglass that several branches show.
  if (handled != 0) ShowPointer();
  return handled;
}

void zv_RecordingStudio::ChangeSubScene(bool grabbing) {
  // The page is set before the scene switch so the switch sees the chosen page, and it is set
  // again once the input is changed.
  actualSubScene = grabbing ? kGrabPage : kRecPage;
  RecTry([] { Organizer().SzenenUmschalten("RECORDINGSTUDIO"); });
  if (grabbing) {
    // `inputMode` 1 makes `SetVolume` drive the CD mixer lines instead of the microphone.
    inputMode = 1;
    SelectInput("CD");
    RecTry([&] { Skin().SetScrollerValue(VOLUME_I, double(inputLevels[1])); });
    FillTitleList();
    actualSubScene = kGrabPage;
    return;
  }
  // Leaving the CD page drops its title list without a reset and marks it empty. The next visit to
  // the CD page fills it again.
  fillList = false;
  noCDShown = false;
  // The titles come back when the CD page shows again.
  ClearTitleList(false);
  isEmpty = true;
  inputMode = 0;
  SelectInput("Mic");
  RecTry([&] { Skin().SetScrollerValue(VOLUME_I, double(inputLevels[0])); });
  actualSubScene = kRecPage;
}

void zv_RecordingStudio::SetVolume(const std::string& value) {
  const auto number = mainscreen::ScrollNumber(value);
  if (!number) return;
  const int32_t v = CLng(*number);
  // The slider's 0..1000 maps onto 0..65534: 500 gives 32767.
  const int32_t level = CLng(double(v) * 65534.0 / 1000.0);
  if (inputMode == 0) {
    RecTry([&] { Tools().AMixerInput(level, 1); });
    // The level is remembered per input, so switching pages puts the slider back where that input
    // was left.
    inputLevels[0] = v;
  } else {
    RecTry([&] { Tools().AMixerInput(level, 3); });
    RecTry([&] {
      int32_t left = level, right = level;
      Tools().AMixerVol(left, right, 7);
    });
    inputLevels[1] = v;
  }
}

void zv_RecordingStudio::SelectInput(const std::string& word) {
  std::string names;
  // Only "Mic" and "CD" pick a text entry; any other word returns with the input unchanged.
  if (EqualsText(word, "Mic")) {
    names = RecText("K_INPUT_MIC");
  } else if (EqualsText(word, "CD")) {
    names = RecText("K_INPUT_CD");
  } else {
    return;
  }
  // The entry is a list of system input names split by "&%&", tried in order until `ASelectInput2`
  // reports non-zero. With "A&%&B", A is tried first and B only if A fails.
  static const std::string kSeparator = "&%&";
  std::string rest = names;
  // A remainder that is empty or only the separator ends the search with nothing selected.
  while (!rest.empty() && rest != kSeparator) {
    const size_t cut = rest.find(kSeparator);
    const std::string name = rest.substr(0, cut);
    int32_t found = 0;
    RecTry([&] { found = Tools().ASelectInput2(name); });
    Trace("ASelectInput: " + name + (found != 0 ? "" : " failed"));
    if (found != 0) return;
    const std::string next = cut == std::string::npos ? "" : rest.substr(cut + kSeparator.size());
    // The search stops when the remainder is the name just tried, so the same name is not tried
    // again.
    if (next == name) return;
    rest = next;
  }
}

// ---------------------------------------------------------------- record track

void zv_RecordingStudio::TakeValues(int32_t elementindex) {
  // Only the record-track box is read here; other elements' values are ignored.
  if (elementindex < 1 || elementindex != RECORDTRACK_I) return;
  recordTrack = ReadTrackText();
  ShowTrack();
}

// Text that cannot be read or is no track in 1..48 gives 0, which means off.
int32_t zv_RecordingStudio::ReadTrackText() {
  std::string text;
  RecTry([&] { text = Skin().TextEdit_GetText(RECORDTRACK_I); });
  return TrackOf(text);
}

void zv_RecordingStudio::ShowTrack() {
  const std::string text = recordTrack == 0 ? offText : std::to_string(recordTrack);
  RecTry([&] { Skin().TextEdit_SetTextSilent(RECORDTRACK_I, text); });
}

void zv_RecordingStudio::HeldStep(bool up) {
  const uint32_t now = Now();
  // The first press steps at once and waits 800 clock units. After that, a step is taken each time
  // `repeatTime` is reached, then 400 units later again, and calls in between do nothing.
  if (!repeat) {
    repeat = true;
    repeatTime = now + 800;
  } else if (zvac::ClockDiff(now, repeatTime) >= 0) {
    repeatTime = now + 400;
  } else {
    return;
  }
  StepTrack(up);
}

void zv_RecordingStudio::StepTrack(bool up) {
  // The box is read again first, so a value the user just typed is the starting point.
  recordTrack = ReadTrackText();
  if (up) {
    RecordTrackUp();
  } else {
    RecordTrackDown();
  }
  ShowTrack();
}

void zv_RecordingStudio::RecordTrackUp() {
  // Stepping up past the last track goes to 0 (off) and from off to 1. With 48 tracks, 48 becomes
  // 0.
  recordTrack = recordTrack >= TrackCount() ? 0 : recordTrack + 1;
}

void zv_RecordingStudio::RecordTrackDown() {
  // Stepping down from off goes to the last track, and from 1 to 0. With 48 tracks, 0 becomes 48.
  recordTrack = recordTrack <= 0 ? TrackCount() : recordTrack - 1;
}

// ---------------------------------------------------------------- recording

void zv_RecordingStudio::StartRecording() {
  // The start bar is stored one below the shell's current bar.
  recordStartBar = UniMatrix::currentBar - 1;
  // Without a sound input there is nothing to record: told, and the take
  // that is there stays.
  int32_t started = -1;
  // The input is stopped before being started, so a start that is still running does not block the
  // new one.
  RecTry([&] { Tools().AStopInput(); });
  RecTry([&] { started = Tools().AStartInput(); });
  if (started != 0) {
    Trace("AStartInput");
    rec = false;
    RecTry([&] { Skin().SetButtonStateSilent(RECORD_I, "passive", true); });
    TellUser("M_NO_INPUT", "");
    return;
  }
  RecTry([&] {
    std::string line2;
    // The save path is chosen now, so its name can be shown while recording. The second line
    // `SearchSavePath` returns is discarded.
    savePath = ToolBox().SearchSavePath(UniMatrix::lastFileName, "record", line2, "");
  });
  ShowName(RQToolBox2().FindFile(savePath), true);
  EmptyGraph();
  RecTry([&] {
    // The previous take file is deleted before the new recording opens it.
    if (RQToolBox2().CheckFile(recordTempPath)) RQToolBox2().WaitKill(recordTempPath);
  });
  int32_t made = -1;
  RecTry([&] { made = Tools().AStartRecord(recordTempPath, 0); });
  // A failed recording start also stops the input opened above and names the take file in the
  // message.
  if (made != 0) {
    Trace("AStartRecord");
    RecTry([&] { Tools().AStopInput(); });
    rec = false;
    RecTry([&] { Skin().SetButtonStateSilent(RECORD_I, "passive", true); });
    TellUser("M_NO_INPUT", recordTempPath);
    return;
  }
  // The song plays along only on the recording page, with the summed switch bits as its playback
  // type.
  if (EqualsText(actualSubScene, kRecPage)) {
    RecTry([] {
      Bridge().R_SetPlaybackType(UniMatrix::playbackSwitchBit + UniMatrix::metroSwitchBit +
                                 UniMatrix::countInSwitchBit);
    });
    RecTry([] { Bridge().R_MainPlay(1); });
  }
  // `recTime` 0 tells `OnTimer` to take its next tick as the start of the recording.
  recTime = 0;
  ShowTime(ToolBox().TimeToString(0, 0, false), true);
}

void zv_RecordingStudio::StopRecording() {
  // The recorder is closed and the song stopped before the take file is loaded into the wave view.
  RecTry([&] { Tools().AStopRecord(); });
  if (EqualsText(actualSubScene, kRecPage)) RecTry([] { Bridge().R_MainPlay(0); });
  RecTry([&] { Tools().AUpdateRecordTime(-1.0F); });
  RecTry([&] {
    Graph().LoadMix(recordTempPath);
    Graph().UserFunction("CloseAndEmptyButHoldGrafix");
  });
}

void zv_RecordingStudio::PlayTake() {
  RecTry([&] { RS.PlayerStart(recordTempPath); });
}

void zv_RecordingStudio::StopTake() {
  RecTry([&] { RS.PlayerStop(); });
}

void zv_RecordingStudio::OnTimer() {
  // Each tick does nothing unless a take plays or a recording runs.
  if (!RS.isPlaying && !rec) return;
  float x = 1.0F;
  if (UniMatrix::countInSwitchBit != 0) {
    double countPos = 0.0;
    RecTry([&] { Bridge().R_GetCountInPlayPos(countPos); });
    // During count-in, the count-in position replaces the default 1 only when it is finite and
    // under 1e6 in size.
    if (std::isfinite(countPos) && std::fabs(countPos) < 1e6) x = float(countPos);
  }
  RecTry([&] { Tools().AUpdateRecordTime(x); });
  int32_t peak = 0;
  RecTry([&] { peak = Tools().AGetInputPeek(); });
  RecTry([&] {
    // The input peak, 0..32767, becomes per mille for the meter: 16384 gives about 500.
    Skin().SetScrollerPromilleSilent(VOLUME_PEGEL01_I, CLng(double(peak) * 1000.0 / 32767.0), true);
  });
  const uint32_t now = Now();
  std::string text;
  // A negative position means count-in is still running and shows as a negative time: -2.5 becomes
  // -2500. Otherwise the time since `recTime` is shown.
  if (x >= 0.0F) {
    if (recTime != 0) {
      text = ToolBox().TimeToString(int32_t(zvac::ClockDiff(now, uint32_t(recTime))), 0, false);
    } else {
      // The first tick only stores the start and leaves the display blank. A clock of 0 is stored
      // as 1 so it is not taken for "not started".
      recTime = int32_t(now == 0 ? 1 : now);
    }
  } else {
    text = ToolBox().TimeToString(CLng(double(x) * 1000.0), 0, false);
  }
  ShowTime(text, true);
}

// ---------------------------------------------------------------- displays

void zv_RecordingStudio::EmptyGraph() {
  RecTry([&] {
    // Loading the "null" file from the program folder is how the wave view is blanked, with its
    // graphics kept.
    Graph().LoadMix(UniMatrix::appPath + "null");
    Graph().UserFunction("CloseAndEmptyButHoldGrafix");
  });
}

void zv_RecordingStudio::ShowName(const std::string& name, bool upper) {
  // The text is stored for the main screen's record display before drawing. It is kept even when
  // the drawing step is skipped.
  UniMatrix::displayTexts[kDisplayRecord].nameText = name;
  RecTry([&] {
    const int32_t display = Need(UniMatrix::modules.arranger, "main screen").DISPLAY_NAME_I;
    Skin().SetText(display, upper ? UCase(name) : name, "", "");
    Skin().RefreshElement(display);
  });
}

void zv_RecordingStudio::ShowTime(const std::string& text, bool upper) {
  // Like `ShowName`, the time is stored first and then drawn on the main screen's time display.
  UniMatrix::displayTexts[kDisplayRecord].timeText = text;
  RecTry([&] {
    const int32_t display = Need(UniMatrix::modules.arranger, "main screen").DISPLAY_TIME_I;
    Skin().SetText(display, upper ? UCase(text) : text, "", "");
    Skin().RefreshElement(display);
  });
}

// ---------------------------------------------------------------- media host

void zv_RecordingStudio::NoFileFound(const std::string& path) {
  RecTry([&] { ToolBox().NoFileFound(path); });
}
void zv_RecordingStudio::ZeigeUhr() { ShowHourglass(); }
void zv_RecordingStudio::ZeigeZeiger() { ShowPointer(); }

void zv_RecordingStudio::ShowMessage(int32_t answerTo, const std::string& titleKey,
                                     const std::string& textKey, const std::string& buttonKey) {
  RecTry([&] {
    MessageModule& message = Need(UniMatrix::modules.message, "message box");
    // `answerTo` is set before the box shows, so the user's answer is routed to the asking module.
    message.answerTo = answerTo;
    message.ShowMessage(RecText(titleKey.c_str()), RecText(textKey.c_str()),
                        RecText(buttonKey.c_str()), "", "", "", false);
  });
}

bool zv_RecordingStudio::StudioSceneShown() {
  bool shown = false;
  // If the organizer cannot be reached, the scene counts as not shown.
  RecTry([&] { shown = EqualsText(Organizer().actualScene, "RECORDINGSTUDIO"); });
  return shown;
}

void zv_RecordingStudio::PushStudioStop() {
  RecTry([&] { Skin().PushButton(STOP_I); });
}

}  // namespace korvan
