// The recording studio's module on the shell's recording fakes: a skin that
// sends an element's command back to the module when a button is pressed or
// set (as the skin engine does), the message box, the catalogue, a sound
// input fed by the test, a scripted CD drive, and the fake engine library
// behind the real engine bridge. The take is pitched by the real tools
// library.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "StartUpSupport.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "media/MediaCommands.h"
#include "screens/recording/zv_RecordingStudio.h"
#include "shell/seams/ZvToolLibrary.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "testsupport/Files.h"
#include "testsupport/WaveBytes.h"

namespace korvan {
namespace {

using korvan::test::program::Log;
using korvan::test::program::Only;

// Sample i is from + i % 30000, so with from 1 the values run 1 to 30000 and then start over at 1.
// They stay within int16_t, and neighbouring samples differ, so takes can be compared sample by
// sample.
std::vector<int16_t> Ramp(size_t count, int16_t from = 1) {
  std::vector<int16_t> out(count);
  for (size_t i = 0; i < count; ++i) out[i] = int16_t(from + int32_t(i % 30000));
  return out;
}

// The tools library with a sound input the test feeds: what is fed while the
// input runs is collected at the next update and written to the take while
// the correction is not negative.
class FedTools : public IRecordingTools {
 public:
  explicit FedTools(Log& log) : m_log(log) {}
  // When false, AStartInput returns -1 and the input never runs, so Feed collects nothing.
  bool device = true;
  // When set, APitchWaveFile returns -1 without calling the real library.
  bool pitchFails = false;
  bool hasMixer = true;
  int32_t mixerInput = 0;  // the levels the mixer answers, 0 to 65535
  // These are the source names that ASelectInput2 accepts by returning 1; any other name returns
  // 0.
  std::set<std::string> sources = {"Capture"};

  void Feed(const std::vector<int16_t>& samples) {
    // Samples fed while the input is stopped are dropped.
    if (m_input) m_pending.insert(m_pending.end(), samples.begin(), samples.end());
  }
  int32_t AStartInput() override {
    m_log.push_back("tools.AStartInput");
    // Each start begins with nothing pending.
    m_pending.clear();
    m_input = device;
    return device ? 0 : -1;
  }
  int32_t AStopInput() override {
    m_input = false;
    return 0;
  }
  int32_t AUpdateRecordTime(float correction) override {
    // A negative correction, as during a count-in, keeps pending samples out of the take. They
    // still count toward the peak and are then dropped, so they are lost.
    if (m_recording && correction >= 0.0F) {
      m_take.insert(m_take.end(), m_pending.begin(), m_pending.end());
    }
    // The peak is the largest absolute sample seen since construction and is never reset.
    for (int16_t s : m_pending) m_peak = std::max(m_peak, std::abs(int32_t(s)));
    m_pending.clear();
    return 0;
  }
  int32_t AGetInputPeek() override { return m_peak; }
  int32_t AStartRecord(const std::string& path, int32_t limit) override {
    m_log.push_back("tools.AStartRecord");
    m_path = path;
    m_take.clear();
    m_recording = true;
    // An empty wave is written at once, so the take's file exists from the start of recording.
    // limit is not used.
    testsupport::WriteFile(path, testsupport::WaveBytes({}));
    return 0;
  }
  int32_t AStopRecord() override {
    m_log.push_back("tools.AStopRecord");
    // The take is written only while recording, so a second stop leaves the file as it was.
    if (m_recording) testsupport::WriteFile(m_path, testsupport::WaveBytes(m_take));
    m_recording = false;
    return 0;
  }
  int32_t AMixerInput(int32_t level, int32_t flags) override {
    m_log.push_back("tools.AMixerInput " + std::to_string(level) + " " + std::to_string(flags));
    return mixerInput;
  }
  bool HasMixer() override { return hasMixer; }
  int32_t AMixerVol(int32_t& left, int32_t& right, int32_t flags) override { return 0; }
  int32_t ASelectInput2(const std::string& name) override {
    m_log.push_back("tools.ASelectInput2 " + name);
    return sources.count(name) != 0 ? 1 : 0;
  }
  int32_t APitchWaveFile(const std::string& source, const std::string& target,
                         float factor) override {
    if (pitchFails) return -1;
    // The real tools library does the pitching.
    return ZvToolLibrary::Process().APitchWaveFile(source, target, factor);
  }

 private:
  Log& m_log;
  bool m_input = false;
  bool m_recording = false;
  std::string m_path;
  std::vector<int16_t> m_pending;
  std::vector<int16_t> m_take;
  int32_t m_peak = 0;
};

// The picture folder is fixed, and every other call is ignored.
class NoGraph : public ITakeGraph {
 public:
  std::string PictureFolder() override { return "/pictures/"; }
  void LoadMix(const std::string& path) override {}
  void UserFunction(const std::string& command) override {}
  void UserFunctionS(const std::string& command, const std::string& text) override {}
  void UserFunctionSSS(const std::string& command, const std::string& a, const std::string& b,
                       const std::string& c) override {}
  void UserFunctionL(const std::string& command, int32_t value) override {}
};

// A drive whose disc holds `tracks` titles of a minute each.
class ScriptedCd : public platform::media::ICdAudioDevice {
 public:
  bool present = false;
  int32_t tracks = 0;
  bool Open() override { return true; }
  void Close() override {}
  bool MediaPresent() override { return present; }
  // -1 means there is no disc; with a disc, the scripted count.
  int32_t NumberOfTracks() override { return present ? tracks : -1; }
  // Tracks start 60000 apart, so track 1 starts at 0 and track 3 at 120000.
  int64_t TrackStart(int32_t track) override { return int64_t(track - 1) * 60000; }
  int64_t Length() override { return int64_t(tracks) * 60000; }
  int64_t Position() override { return 0; }
  int32_t CurrentTrack() override { return 1; }
  // Play and Seek succeed only with a disc in the drive.
  bool Play(int64_t from) override { return present; }
  bool Stop() override { return true; }
  bool Pause() override { return true; }
  bool Seek(int64_t to) override { return present; }
  bool SetDoor(bool open) override { return true; }
};

class StudioMessage : public MessageModule {
 public:
  explicit StudioMessage(Log& log) : m_log(log) {}
  void ShowMessage(const std::string& title, const std::string& message, const std::string& button1,
                   const std::string& button2, const std::string& label1,
                   const std::string& checkLabel, bool checkState) override {
    // The question's answerTo is logged with the message, so a test sees where an answer will be
    // routed, such as "-1 M_NO_INPUT".
    m_log.push_back("message.ShowMessage " + std::to_string(answerTo) + " " + message);
  }
  void ShowEdit(const std::string& title, const std::string& label2, const std::string& edit,
                const std::string& button1, const std::string& label1, const std::string& button2,
                const std::string& button3, bool upper) override {
    m_log.push_back("message.ShowEdit " + std::to_string(answerTo) + " " + edit);
  }
  void SetAnswerTo(int32_t answer) override { answerTo = answer; }

 private:
  Log& m_log;
};

class StudioCatalogue : public CatalogueModule {
 public:
  explicit StudioCatalogue(Log& log) : m_log(log) {}
  std::map<int32_t, ClipSource> records;
  // Every insert returns record 7 with a length of 4.0 and 12. Both values reappear in the clip
  // the studio lays, as in ArrangerCreateNewClip(7, 32, 4, ..., 12, ...).
  int32_t InsertSample(const std::string& path, bool refresh, const std::string& name,
                       int32_t group) override {
    m_log.push_back("catalogue.InsertSample " + std::filesystem::path(path).filename().string());
    const int32_t record = 7;
    records[record] = {std::filesystem::path(path).stem().string(), path, 4.0, 12};
    return record;
  }
  // An unknown record gives std::nullopt.
  std::optional<ClipSource> ClipOf(int32_t recordIndex) override {
    const auto found = records.find(recordIndex);
    if (found == records.end()) return std::nullopt;
    return found->second;
  }

 private:
  Log& m_log;
};

class DropEditor : public SampleEditorModule {
 public:
  explicit DropEditor(Log& log) : m_log(log) {}
  void TakeDropEvent(int32_t x, int32_t y, const std::string& sampleName,
                     int32_t sampleIndex) override {
    m_log.push_back("editor.TakeDropEvent " + sampleName + " " + std::to_string(sampleIndex));
  }

 private:
  Log& m_log;
};

class RecordingStudio : public ::testing::Test {
 protected:
  RecordingStudio() {
    // The studio gets the fixture's tools and graph. Its media routine logs "media.<command>"
    // before handing the command to commands.
    Shell().makers.recordingStudio = [this] {
      RecordingParts parts;
      parts.tools = &tools;
      parts.graph = &graph;
      parts.media = [this](const std::string& command) {
        rig.log.push_back("media." + command);
        return commands.Send(command);
      };
      return std::make_unique<zv_RecordingStudio>(parts);
    };
    // commands owns the drive from here on, and cd stays as the test's handle for scripting the
    // disc.
    commands.SetCdDevice(std::unique_ptr<platform::media::ICdAudioDevice>(cd));
    rig.skin.scenes.push_back("RECORDINGSTUDIO");
    for (const std::string& name : zv_RecordingStudio::ElementNames()) rig.skin.Add(name);
    // The arranger's display elements are added because the studio writes its name, time and pitch
    // through the arranger's indices.
    for (const char* name : {"MA_DISPLAY_NAME", "MA_DISPLAY_TIME", "MA_PITCH_SCROLL"}) {
      rig.skin.Add(name);
    }
    rig.skin.elements.at("RS_FLASH").specials["PHASES"] = "8";
    // T_TRACK prefixes the title-list entries, and T_OFF is the text shown when there is no record
    // track.
    rig.skin.texts = {{"T_OFF", "off"}, {"T_TRACK", "Track "}, {"K_INPUT_MIC", "Mic&%&Capture"}};
    // The global path is saved here and restored in the destructor.
    m_appPath = UniMatrix::appPath;
    UniMatrix::appPath = rig.program;
    rig.SetUpProduct();
    rig.StartEngine();
    // names is filled after set-up, so it covers every element, and the skin callbacks below can
    // route by index.
    for (const auto& [name, e] : rig.skin.elements) names[e.index] = name;
    UniMatrix::modules.message = &message;
    UniMatrix::modules.sampleEditor = &editor;
    UniMatrix::catalogue = &catalogue;
    ToolBox().SetMessageScene(&message);
    ArrangerModule& arranger = *UniMatrix::modules.arranger;
    arranger.DISPLAY_NAME_I = Index("MA_DISPLAY_NAME");
    arranger.DISPLAY_TIME_I = Index("MA_DISPLAY_TIME");
    arranger.PITCH_SCROLL_I = Index("MA_PITCH_SCROLL");
    UniMatrix::modules.options->offsetTracks = 3;
    // A push or a state change on the skin re-enters Send, as the skin engine does.
    const auto send = [this](int32_t element) { Send(names[element]); };
    rig.skin.onPush = send;
    rig.skin.onSetState = send;
    // The scene is made current between the two inits, and SecondInit runs with it.
    Studio().FirstInit();
    rig.organizer.actualScene = "RECORDINGSTUDIO";
    Studio().SecondInit();
    rig.log.clear();
    rig.engine.Clear();
  }
  ~RecordingStudio() override {
    ToolBox().SetMessageScene(nullptr);
    UniMatrix::appPath = m_appPath;
    // The count-in, metronome and playback bits are reset so that one test's switches do not carry
    // into the next.
    UniMatrix::countInSwitchBit = UniMatrix::metroSwitchBit = UniMatrix::playbackSwitchBit = 0;
  }

  zv_RecordingStudio& Studio() {
    return static_cast<zv_RecordingStudio&>(*UniMatrix::modules.recordingStudio);
  }
  int32_t Index(const std::string& name) { return rig.skin.elements.at(name).index; }
  // The element's command as the router hands it over, after a click has
  // switched a button.
  int32_t Send(const std::string& name, const std::string& value = "") {
    // The command name is "FN_" plus the element's name, and the value goes both as the second
    // argument and as the last.
    return Studio().TakeCommand("FN_" + name, value, name, Index(name), value);
  }
  void Click(const std::string& name, const char* state) {
    // The state is set before Send, so the studio reads the button's new state, as it would after
    // a real click.
    rig.skin.states[Index(name)] = state;
    Send(name);
  }
  std::string Shown(const std::string& name) { return rig.skin.shownTexts[Index(name)]; }
  std::string TrackText() { return rig.skin.editTexts[Index("RS_RECORDTRACK")]; }
  std::string TakeFolder() { return rig.dir.Folder() + "app/RECSAV/"; }

  // A take of the samples: recorded, fed, stopped.
  void RecordTake(const std::vector<int16_t>& samples) {
    Click("RS_RECORD", "active");
    // The single OnTimer moves the fed samples into the take before the stop closes it.
    tools.Feed(samples);
    Studio().OnTimer();
    Send("RS_STOP");
  }

  korvan::test::program::ShellRig rig;
  Log& log = rig.log;
  FedTools tools{rig.log};
  NoGraph graph;
  platform::media::MediaCommands commands;
  // Ownership passes to commands in the constructor, so the fixture never deletes this.
  ScriptedCd* cd = new ScriptedCd;  // owned by commands
  StudioMessage message{rig.log};
  StudioCatalogue catalogue{rig.log};
  DropEditor editor{rig.log};
  std::map<int32_t, std::string> names;
  std::string m_appPath;
};

TEST_F(RecordingStudio, ATypedRecordTrackIsKeptOnlyWithinTheTracks) {
  const struct {
    const char* typed;
    int32_t track;
    const char* shown;
  } cases[] = {{"7", 7, "7"},    {"48", 48, "48"}, {"0", 0, "off"},
               {"49", 0, "off"}, {"-3", 0, "off"}, {"x", 0, "off"}};
  for (const auto& c : cases) {
    rig.skin.editTexts[Index("RS_RECORDTRACK")] = c.typed;
    Studio().TakeValues(Index("RS_RECORDTRACK"));
    EXPECT_EQ(Studio().recordTrack, c.track) << c.typed;
    EXPECT_EQ(TrackText(), c.shown) << c.typed;
  }
}

TEST_F(RecordingStudio, TheArrowsStepTheTrackRoundThroughOff) {
  const struct {
    const char* from;
    const char* button;
    const char* shown;
  } cases[] = {{"48", "RS_UP", "off"},
               {"off", "RS_DOWN", "48"},
               {"1", "RS_DOWN", "off"},
               {"off", "RS_UP", "1"},
               {"12", "RS_UP", "13"}};
  for (const auto& c : cases) {
    rig.skin.editTexts[Index("RS_RECORDTRACK")] = c.from;
    // Clearing repeat makes each case a fresh first press, which steps at once.
    Studio().repeat = false;
    Send(c.button);
    EXPECT_EQ(TrackText(), c.shown) << c.from << " " << c.button;
  }
}

TEST_F(RecordingStudio, AHeldArrowStepsAtOnceThenAfter800AndEvery400Milliseconds) {
  rig.skin.editTexts[Index("RS_RECORDTRACK")] = "1";
  const uint32_t press = rig.platform.clock;
  std::vector<uint32_t> steps;
  // The skin engine repeats the command every 20 ms while the button is held.
  for (uint32_t t = 0; t <= 1700; t += 20) {
    rig.platform.clock = press + t;
    const std::string before = TrackText();
    Send("RS_UP");
    if (TrackText() != before) steps.push_back(t);
  }
  // The up command is sent every 20 ms up to 1700 ms. Steps land at the press, at 800 ms, and
  // every 400 ms after that.
  EXPECT_EQ(steps, (std::vector<uint32_t>{0, 800, 1200, 1600}));
}

TEST_F(RecordingStudio, TheLevelGoesToTheMicrophoneLineScaledTo65534) {
  // The level is value * 65534 / 1000, so 500 gives 32767. The flags are always 1.
  for (const auto& [value, level] : {std::pair{"1000", "65534"}, {"500", "32767"}, {"0", "0"}}) {
    log.clear();
    Send("RS_VOLUME", value);
    EXPECT_EQ(Only(log, "tools.AMixerInput "), Log{std::string(level) + " 1"}) << value;
  }
}

TEST_F(RecordingStudio, TheCountInShowsTheTimeLeftAndTheTakeBeginsAtItsEnd) {
  Click("RS_COUNTIN", "active");
  Click("RS_RECORD", "active");
  EXPECT_TRUE(Studio().rec);
  rig.engine.Answer("GetCountInPlayPos", 0, -1.7);
  tools.Feed(std::vector<int16_t>(4410, 999));  // played during the count-in
  Studio().OnTimer();
  // A count-in position of -1.7 is shown as the time left.
  EXPECT_EQ(Shown("MA_DISPLAY_TIME"), "-1.7 S");
  rig.engine.Answer("GetCountInPlayPos", 0, 0.2);
  const std::vector<int16_t> ramp = Ramp(8820);
  tools.Feed(ramp);
  Studio().OnTimer();
  Send("RS_STOP");
  EXPECT_FALSE(Studio().rec);
  const auto take = testsupport::ReadWaveBytes(testsupport::ReadFile(Studio().RecordTempPath()));
  // The take holds only the ramp fed after the position passed zero; the 4410 samples fed during
  // the count-in are not in it.
  EXPECT_EQ(take.samples, ramp);
  // The engine played with the count-in.
  EXPECT_TRUE(korvan::test::program::Has(rig.engine.Calls(), "SetPlaybackType(4)"));
}

TEST_F(RecordingStudio, PlayWhileRecordingClosesTheTakeBeforeItPlays) {
  Click("RS_RECORD", "active");
  tools.Feed(Ramp(4410));
  Studio().OnTimer();
  log.clear();
  Click("RS_PLAY", "active");
  const Log order = [&] {
    Log out;
    for (const std::string& entry : log) {
      if (entry == "tools.AStopRecord" || entry.rfind("media.open", 0) == 0) out.push_back(entry);
    }
    return out;
  }();
  // Only the record stop and any media.open command are kept, so the check sees the take closed
  // before anything was opened.
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], "tools.AStopRecord");
  EXPECT_FALSE(Studio().rec);
  EXPECT_TRUE(Studio().Playing);
}

TEST_F(RecordingStudio, WithoutASoundInputNoTakeIsMadeAndTheUserIsTold) {
  tools.device = false;
  Click("RS_RECORD", "active");
  EXPECT_FALSE(Studio().rec);
  EXPECT_FALSE(std::filesystem::exists(Studio().RecordTempPath()));
  // The message's answer goes nowhere (-1), and the record button goes back to passive.
  EXPECT_EQ(Only(log, "message.ShowMessage "), Log{"-1 M_NO_INPUT"});
  EXPECT_EQ(rig.skin.GetButtonState(Index("RS_RECORD")), "passive");
}

TEST_F(RecordingStudio, ThePitchFactorFitsATakeToTheTempo) {
  // The factor is 140 divided by the tempo: 160 gives 0.875, and 120 gives 1.1667.
  EXPECT_FLOAT_EQ(zv_RecordingStudio::GetCorrectPitch(140), 1.0F);
  EXPECT_FLOAT_EQ(zv_RecordingStudio::GetCorrectPitch(160), 0.875F);
  EXPECT_NEAR(zv_RecordingStudio::GetCorrectPitch(120), 1.166667F, 1e-6);
}

TEST_F(RecordingStudio, ASavedTakeIsPitchedCataloguedAndLaidOnTheRecordTrack) {
  rig.skin.editTexts[Index("RS_RECORDTRACK")] = "5";
  Studio().TakeValues(Index("RS_RECORDTRACK"));
  // A tempo of 120 pitches by 140/120, so the 88200 recorded samples become 75600 frames: 88200 /
  // (140/120) = 75600.
  rig.skin.scrollers[Index("MA_PITCH_SCROLL")] = 120;
  UniMatrix::currentBar = 9;  // the take starts in bar 9, 32 beats in
  RecordTake(Ramp(88200));    // 2.0 s
  log.clear();
  Studio().OrganizeContextMenu("K_SAVE_REC");
  // The name question goes to answer 5, proposing the first free name.
  EXPECT_EQ(Only(log, "message.ShowEdit "), Log{"5 record_001.wav"});
  rig.engine.Clear();
  Studio().DLT001_SampleName_Answer(1, "record_001.wav");
  const std::string saved = TakeFolder() + "record_001.wav";
  const auto wave = testsupport::ReadWaveBytes(testsupport::ReadFile(saved));
  EXPECT_EQ(wave.Frames(), 75600u);
  EXPECT_EQ(Only(log, "catalogue.InsertSample "), Log{"record_001.wav"});
  // The clip lays record 7 at beat 32, with the catalogue's length of 4 and its 12, on the take's
  // name and saved path.
  EXPECT_EQ(rig.engine.Calls(), Log{"ArrangerCreateNewClip(7, 32, 4, \"record_001\", \"" + saved +
                                    "\", 1, 12, 0, 0, 0, 0, -1)"});
  // The pitched intermediate file is removed after the save.
  EXPECT_FALSE(std::filesystem::exists(rig.program + "PitchRecordTemp.wav"));
  // The take stays for another save.
  EXPECT_TRUE(std::filesystem::exists(Studio().RecordTempPath()));
}

TEST_F(RecordingStudio, EditingTheTakeOpensItInTheEffectsStudio) {
  RecordTake(Ramp(44100));
  Studio().OrganizeContextMenu("K_EDIT_REC");
  // An empty name in the edit path still hands the take over, as record_001 with record 7.
  Studio().DLT001_SampleName_Answer(1, "");
  EXPECT_EQ(Only(log, "editor."), Log{"TakeDropEvent record_001 7"});
}

TEST_F(RecordingStudio, ASaveThatCannotBeMadeIsToldAndLaysNothing) {
  const struct {
    const char* name;
    bool take;
    bool pitchFails;
    const char* told;
  } cases[] = {
      {"", false, false, "M_WAVE_SAMLEPOOL_DELETED"},
      {"", true, true, "M_SAMPLE_NOT_SAVED"},
  };
  for (const auto& c : cases) {
    if (c.take) RecordTake(Ramp(44100));
    tools.pitchFails = c.pitchFails;
    log.clear();
    rig.engine.Clear();
    Studio().DLT001_SampleName_Answer(1, c.name);
    const Log told = Only(log, "message.ShowMessage ");
    ASSERT_EQ(told.size(), 1u) << c.told;
    EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
    EXPECT_TRUE(Only(log, "catalogue.").empty()) << c.told;
    EXPECT_TRUE(rig.engine.Calls().empty()) << c.told;
  }
}

TEST_F(RecordingStudio, ATypedNameThatLeavesTheTakeFolderKeepsTheProposal) {
  // Each pass records a new take and answers with a name that would leave the folder; the proposal
  // is saved instead. After four saves the next proposal is record_004.wav.
  for (const char* name : {"../x.wav", "a/b", "..", "."}) {
    RecordTake(Ramp(4410));
    const std::string proposal = Studio().SavePath();
    Studio().OrganizeContextMenu("K_SAVE_REC");
    Studio().DLT001_SampleName_Answer(1, name);
    EXPECT_EQ(Studio().SavePath(), proposal) << name;
    EXPECT_TRUE(std::filesystem::exists(proposal)) << name;
  }
  EXPECT_EQ(std::filesystem::path(Studio().SavePath()).filename(), "record_004.wav");
}

TEST_F(RecordingStudio, TheDeleteQuestionRemovesTheTakeOrAsksForItsName) {
  RecordTake(Ramp(4410));
  Studio().OrganizeContextMenu("K_DELETE_REC");
  // The delete question is routed to answer 15.
  EXPECT_EQ(message.answerTo, 15);
  log.clear();
  // Answer 2 keeps the take and asks for a name; answer 1 then removes the take and resets the
  // time display.
  Studio().DLS005_DeleteSample_Answer(2);
  EXPECT_EQ(Only(log, "message.ShowEdit "), Log{"5 record_001.wav"});
  EXPECT_TRUE(std::filesystem::exists(Studio().RecordTempPath()));
  Studio().DLS005_DeleteSample_Answer(1);
  EXPECT_FALSE(std::filesystem::exists(Studio().RecordTempPath()));
  EXPECT_EQ(Shown("MA_DISPLAY_TIME"), "0.0 s");
}

// ---------------------------------------------------------------- CD

TEST_F(RecordingStudio, ADiscsTitlesFillTheListThatScrollsByTheirNumber) {
  cd->present = true;
  cd->tracks = 12;
  Studio().FillTitleList();
  std::vector<std::string> want;
  // Numbers below 10 get a leading zero: "Track 01" through "Track 12".
  for (int i = 1; i <= 12; ++i)
    want.push_back("Track " + std::string(i < 10 ? "0" : "") + std::to_string(i));
  EXPECT_EQ(rig.skin.lists[Index("RS_TITELLIST")], want);
  EXPECT_EQ(Studio().listScrollStep, 250);
  EXPECT_FALSE(Studio().isEmpty);
  // A list as long as its window does not scroll: no division by zero.
  cd->tracks = 8;
  Send("RS_GRAB_RECORDING");
  EXPECT_TRUE(rig.skin.lists[Index("RS_TITELLIST")].empty());
  Studio().listScrollStep = 0;
  Studio().FillTitleList();
  EXPECT_EQ(rig.skin.lists[Index("RS_TITELLIST")].size(), 8u);
  EXPECT_EQ(Studio().listScrollStep, 0);
}

TEST_F(RecordingStudio, WithoutADiscTheListShowsNoCdOnce) {
  // The second fill replaces the list instead of adding to it, so "No CD" appears once.
  Studio().FillTitleList();
  Studio().FillTitleList();
  EXPECT_EQ(rig.skin.lists[Index("RS_TITELLIST")], (std::vector<std::string>{"No CD"}));
}

TEST_F(RecordingStudio, PlayWithoutADiscAsksForOne) {
  Click("RS_GRABBING_PLAY", "active");
  // The question goes to answer 19, and the play button goes back to passive.
  EXPECT_EQ(Only(log, "message.ShowMessage "), Log{"19 M_INSERT_AUDIOCD"});
  EXPECT_EQ(rig.skin.GetButtonState(Index("RS_GRABBING_PLAY")), "passive");
  EXPECT_FALSE(Studio().grabPlay);
}

TEST_F(RecordingStudio, AHeldWindButtonStepsAfter80ThenEvery40Milliseconds) {
  cd->present = true;
  cd->tracks = 2;
  Studio().FillTitleList();
  Click("RS_GRABBING_PLAY", "active");
  ASSERT_TRUE(Studio().grabPlay);
  const uint32_t press = rig.platform.clock;
  std::vector<uint32_t> steps;
  // Forward is sent every 10 ms; a step is detected when the progress bar's scroller is set. The
  // first step comes at 80 ms and the next at 120 ms, and winding leaves play paused.
  for (uint32_t t = 0; t <= 130; t += 10) {
    rig.platform.clock = press + t;
    log.clear();
    Send("RS_GRABBING_FORWARD");
    if (!Only(log, "skin.SetScrollerValue " + std::to_string(Index("RS_PROGRESSBAR"))).empty())
      steps.push_back(t);
  }
  EXPECT_EQ(steps, (std::vector<uint32_t>{80, 120}));
  EXPECT_TRUE(Studio().grabPause);
}

}  // namespace
}  // namespace korvan
