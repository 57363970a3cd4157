// The groove generator's step-matrix and pads modules on the shell's
// recording fakes: a skin that sends an element's command back to the module
// of its prefix when a button is pressed or set (as the skin engine does), a
// key state of held keys, the message box, the catalogue, and the fake
// engine library behind the real engine bridge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "StartUpSupport.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "screens/generators/SampleNamePrompt.h"
#include "screens/generators/zv_DrumMatrix.h"
#include "screens/generators/zv_DrumPads.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/loop/ScreenJobs.h"
#include "shell/seams/ShellPlatform.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "testsupport/TempDir.h"

namespace korvan {
namespace {

using test::program::Log;
using test::program::Only;

constexpr int32_t kGruppe3 = 7;

std::string Nn(int32_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

class GrooveMessage : public MessageModule {
 public:
  explicit GrooveMessage(Log& log) : m_log(log) {}
  void ShowMessage(const std::string& title, const std::string& message, const std::string& button1,
                   const std::string& button2, const std::string& label1,
                   const std::string& checkLabel, bool checkState) override {
    m_log.push_back("message.ShowMessage " + message);
  }
  void ShowEdit(const std::string& title, const std::string& label2, const std::string& edit,
                const std::string& button1, const std::string& label1, const std::string& button2,
                const std::string& button3, bool upper) override {
    m_log.push_back("message.ShowEdit " + std::to_string(answerTo) + " " + edit + "|" + label2 +
                    "|" + label1 + (upper ? "|upper" : ""));
  }

 private:
  Log& m_log;
};

class GrooveCatalogue : public CatalogueModule {
 public:
  explicit GrooveCatalogue(Log& log) : m_log(log) {}
  int32_t InsertSample(const std::string& path, bool refresh, const std::string& name,
                       int32_t group) override {
    m_log.push_back("catalogue.InsertSample " + path);
    return 1;
  }

 private:
  Log& m_log;
};

// Keys held now (virtual-key codes; 1 the left mouse button).
class HeldKeys : public IShellPlatform {
 public:
  std::set<int32_t> held;
  int16_t AsyncKeyState(int32_t virtualKey) override {
    return held.count(virtualKey) != 0 ? int16_t(-32768) : int16_t(0);
  }
  void CursorPos(int32_t& x, int32_t& y) override { x = y = 0; }
  bool OpenInBrowser(const std::string& address) override { return false; }
  bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& workingFolder) override {
    return false;
  }
};

// The engine was asked to write the export at "<stem>.wav", or beside it
// ("<stem>.<six characters>.wav") when besides is set.
bool ExportedTo(const Log& calls, const std::string& stem, bool besides = false) {
  const std::string head = "GrooveExportClip(\"" + stem + ".";
  const std::string tail = "wav\")";
  const size_t size = head.size() + (besides ? 7 : 0) + tail.size();
  for (const std::string& call : calls) {
    if (call.rfind(head, 0) == 0 && call.size() == size &&
        call.compare(call.size() - tail.size(), tail.size(), tail) == 0) {
      return true;
    }
  }
  return false;
}

class Groove : public ::testing::Test {
 protected:
  Groove() {
    Shell().makers.drumMatrix = [] { return std::make_unique<zv_DrumMatrix>(); };
    Shell().makers.drumPads = [] { return std::make_unique<zv_DrumPads>(); };
    rig.skin.scenes.push_back("DRUMMATRIX");
    rig.skin.scenes.push_back("DRUMPADS");
    for (const std::string& name : zv_DrumMatrix::ElementNames()) rig.skin.Add(name);
    for (const std::string& name : zv_DrumPads::ElementNames()) rig.skin.Add(name);
    rig.skin.Add("MA_PLAY");
    rig.skin.Add("MA_STOP");
    // Pads 40 pixels wide in a row from x 100 at y 200; labels 20 high from
    // y 300 in a column at x 10.
    for (int32_t n = 1; n <= 16; ++n) {
      rig.skin.elements.at("DP_PAD" + Nn(n)).rect = {100 + 40 * (n - 1), 200, 40, 40};
      rig.skin.elements.at("DM_SAMPLENAME" + Nn(n) + "_TEXT").rect = {10, 300 + 20 * (n - 1), 80,
                                                                      20};
    }
    rig.skin.texts = {{"M_SAMPLE_NAME", "Name"},
                      {"M_OK", "OK"},
                      {"M_QUIT", "Quit"},
                      {"M_CHANGE_SAMPLE_NAME_1", "Exists."},
                      {"M_CHANGE_SAMPLE_NAME_2", "Another."}};
    m_appPath = UniMatrix::appPath;
    UniMatrix::appPath = rig.program;
    rig.SetUpProduct();
    rig.StartEngine();
    for (const auto& [name, e] : rig.skin.elements) names[e.index] = name;
    UniMatrix::modules.message = &message;
    UniMatrix::catalogue = &catalogue;
    UniMatrix::platformServices = &keys;
    UniMatrix::activeText = "&H00FF00";
    UniMatrix::passiveText = "&HFFFFFF";
    ArrangerModule& arranger = *UniMatrix::modules.arranger;
    arranger.PLAY_I = Index("MA_PLAY");
    arranger.STOP_I = Index("MA_STOP");
    const auto send = [this](int32_t element) { Send(names[element]); };
    rig.skin.onPush = send;
    rig.skin.onSetState = send;
    Matrix().FirstInit();
    Pads().FirstInit();
    rig.organizer.actualScene = "DRUMPADS";
    Pads().SecondInit();
    rig.log.clear();
    rig.engine.Clear();
  }

  ~Groove() override {
    UniMatrix::appPath = m_appPath;
    drumPadTable.clear();
  }

  zv_DrumMatrix& Matrix() { return static_cast<zv_DrumMatrix&>(*UniMatrix::modules.drumMatrix); }
  zv_DrumPads& Pads() { return static_cast<zv_DrumPads&>(*UniMatrix::modules.drumPads); }
  int32_t Index(const std::string& name) { return rig.skin.elements.at(name).index; }
  std::string I(const std::string& name) { return std::to_string(Index(name)); }
  // The element's command to the module of its prefix.
  int32_t Send(const std::string& name, const std::string& value = "") {
    IAppModule* module = nullptr;
    if (name.rfind("DM_", 0) == 0) module = &Matrix();
    if (name.rfind("DP_", 0) == 0) module = &Pads();
    return module != nullptr ? module->TakeCommand("FN", "", name, Index(name), value) : 0;
  }
  void SetState(const std::string& name, const char* state) {
    rig.skin.states[Index(name)] = state;
  }
  // The engine calls so far without the pointer's, forgotten.
  Log Engine() {
    Log calls;
    for (const std::string& call : rig.engine.Calls()) {
      if (call.find("MousePointer") == std::string::npos) calls.push_back(call);
    }
    rig.engine.Clear();
    return calls;
  }
  RQPersistanceMaster2& Store() { return rig.skin.store; }

  test::program::ShellRig rig;
  std::map<int32_t, std::string> names;
  GrooveMessage message{rig.log};
  GrooveCatalogue catalogue{rig.log};
  HeldKeys keys;
  std::string m_appPath;
};

// ---------------------------------------------------------------- matrix

TEST_F(Groove, MatrixTransport) {
  // STOP while idle: handled, nothing sent.
  EXPECT_EQ(Send("DM_STOP"), 1);
  EXPECT_TRUE(Engine().empty());

  // Loop off while idle still stops the transport and releases the main
  // screen's PLAY silently.
  SetState("MA_PLAY", "active");
  UniMatrix::modules.arranger->isPlaying = true;
  SetState("DM_LOOP_MATRIX", "passive");
  EXPECT_EQ(Send("DM_LOOP_MATRIX"), 1);
  EXPECT_EQ(Engine(), Log{"GroovePlay(0)"});
  EXPECT_EQ(rig.skin.GetButtonState(Index("MA_PLAY")), "passive");
  EXPECT_FALSE(UniMatrix::modules.arranger->isPlaying);
  EXPECT_TRUE(Matrix().matrixStop);
  EXPECT_EQ(Only(rig.log, "skin.SetButtonState"),
            (Log{"Silent " + I("MA_PLAY") + " passive", "Silent " + I("DM_PLAY") + " passive"}));

  // A preview: position after the start, and the main loop ends it one bar on.
  Engine();
  rig.engine.Answer("GetOfflinePlayPos", 0, 6.5);
  SetState("DM_PLAY", "active");
  Send("DM_PLAY");
  EXPECT_EQ(Engine(), (Log{"GroovePreview()", "GetOfflinePlayPos()"}));
  EXPECT_TRUE(Matrix().matrixPlay);
  EXPECT_DOUBLE_EQ(Matrix().playStart, 6.5);
  rig.organizer.actualScene = "DRUMMATRIX";
  Matrix().matrixStop = false;
  rig.engine.Answer("GetOfflinePlayPos", 0, 10.4);
  UniMatrix::SyncDrumMatrixPlay();
  EXPECT_FALSE(Matrix().matrixStop);
  rig.engine.Answer("GetOfflinePlayPos", 0, 10.5);
  UniMatrix::SyncDrumMatrixPlay();
  EXPECT_TRUE(Matrix().matrixStop);

  // A loop takes the song position into the main screen's start.
  Matrix().matrixPlay = false;
  SetState("DM_LOOP_MATRIX", "active");
  Send("DM_LOOP_MATRIX");
  Engine();
  rig.engine.Answer("GetPlayPos", 0, 16.0);
  Send("DM_PLAY");
  EXPECT_EQ(Engine(), (Log{"GetPlayPos()", "GroovePlay(1)"}));
  EXPECT_DOUBLE_EQ(UniMatrix::modules.arranger->playStart, 16.0);
}

TEST_F(Groove, MatrixMetronomeResetLabelsAndPages) {
  // No stored metronome: passive, the engine plays type 1.
  Matrix().SecondInit();
  EXPECT_EQ(Engine(), Log{"SetPlaybackType(1)"});
  EXPECT_FALSE(Matrix().isClicky);
  SetState("DM_METRONOME", "active");
  Send("DM_METRONOME");
  EXPECT_EQ(Engine(), Log{"SetPlaybackType(3)"});

  // Reset clears the screen's and the engine's matrix, also while playing.
  Matrix().matrixPlay = true;
  rig.log.clear();
  EXPECT_EQ(Send("DM_RESET"), 1);
  const Log universal = Only(rig.log, "skin.UniversalBefehl ");
  ASSERT_EQ(universal.size(), 1u);
  EXPECT_EQ(universal[0].rfind("YR_ResetDrumMatrix", 0), 0u);
  EXPECT_NE(universal[0].find(I("DM_MATRIX")), std::string::npos);
  EXPECT_EQ(Engine(), Log{"GrooveClearMatrix()"});

  // The label of pad 7 sounds it and lights it; the mouse-up puts it out.
  rig.log.clear();
  EXPECT_EQ(Send("DM_SAMPLENAME07_TEXT"), 1);
  EXPECT_EQ(Matrix().padActive, 7);
  EXPECT_EQ(Engine(), Log{"GroovePlayPad(6)"});
  EXPECT_EQ(rig.skin.shownTexts[Index("DM_SAMPLENAME07_TEXT")], "SNARE 07");
  // The next mouse-up anywhere puts it out (its text set again, passive).
  rig.log.clear();
  UniMatrix::HandleMausUp(1, 0, 5.0f, 5.0f, "MAIN", 1);
  EXPECT_EQ(Only(rig.log, "skin.SetText "), Log{I("DM_SAMPLENAME07_TEXT") + " SNARE 07"});
  EXPECT_TRUE(Engine().empty());

  // Results of the elements that only resolve.
  EXPECT_EQ(Send("DM_GG_MATRIX"), 1);
  EXPECT_EQ(Send("DM_05_16TH"), 1);
  EXPECT_TRUE(Engine().empty());

  // The pages switch each other's button and the groove generator's page.
  rig.log.clear();
  Send("DP_GG_MATRIX");
  EXPECT_EQ(Pads().actualSubScene, "DRUMMATRIX");
  Send("DM_GG_DRUMPADS");
  EXPECT_EQ(Pads().actualSubScene, "DRUMPADS");
  EXPECT_EQ(Only(rig.log, "organizer."),
            (Log{"SzenenUmschalten GrooveGenerator", "SzenenUmschalten GrooveGenerator"}));
}

// ---------------------------------------------------------------- pads

TEST_F(Groove, PadTableAndEditControls) {
  ASSERT_EQ(drumPadTable.size(), 17u);
  for (int32_t n = 1; n <= 16; ++n) {
    const DrumPad& p = drumPadTable[size_t(n)];
    EXPECT_EQ(p.sampleName, "snare " + Nn(n));
    EXPECT_EQ(p.volume, 500.0);
    EXPECT_EQ(p.panorama, 500.0);
    EXPECT_EQ(p.pitch, 0);
  }
  EXPECT_EQ(Pads().editPad, 1);

  // Volume 1000: the engine gets 0.99, the table keeps 1000.
  Send("DP_PAD01_VOLUME_SCROLL", "1000");
  EXPECT_EQ(Engine(), Log{"GrooveSetPadVolume(0, 0.99)"});
  EXPECT_EQ(drumPadTable[1].volume, 1000.0);
  // The same pitch twice: the engine hears the first only.
  Send("DP_PAD01_PITCH_SCROLL", "-3");
  Send("DP_PAD01_PITCH_SCROLL", "-3");
  EXPECT_EQ(Engine(), Log{"GrooveSetPadPitch(0, -0.25)"});
  EXPECT_EQ(rig.skin.shownTexts[Index("DP_PAD01_PITCH_TEXT")], "-3");

  // FX on pad 3, away to pad 4 and back: the switch shows it again.
  Send("DP_ED03");
  SetState("DP_PAD01_FX", "active");
  Send("DP_PAD01_FX");
  EXPECT_EQ(drumPadTable[3].useFX, 1);
  Send("DP_ED04");
  EXPECT_EQ(rig.skin.GetButtonState(Index("DP_PAD01_FX")), "passive");
  Send("DP_ED03");
  EXPECT_EQ(rig.skin.GetButtonState(Index("DP_PAD01_FX")), "active");
  Engine();
  // The edit pad chosen again changes nothing; the pitch of the new edit
  // pad counts as the last one taken.
  rig.log.clear();
  Send("DP_ED03");
  EXPECT_TRUE(Only(rig.log, "skin.Set").empty());
  Send("DP_PAD01_PITCH_SCROLL", "0");
  EXPECT_TRUE(Engine().empty());
  // A pad button sounds its pad.
  Send("DP_PAD12");
  EXPECT_EQ(Engine(), Log{"GroovePlayPad(11)"});
  EXPECT_EQ(Send("DP_PAD01_PITCH_TEXT"), 0);
}

TEST_F(Groove, PadsTravelWithTheMix) {
  Pads().GetDrumPads();
  int32_t keys = 0;
  for (const char* word : {"dpFX", "dpRev", "dpVol", "dpPitch", "dpPan", "dpName", "dpNummer"}) {
    for (int32_t n = 1; n <= 16; ++n) {
      keys += Store().GetPersistantValue(word + Nn(n), kGruppe3).empty() ? 0 : 1;
    }
  }
  EXPECT_EQ(keys, 112);
  EXPECT_EQ(Store().GetPersistantValue("dpVol01", kGruppe3), "500");

  // Names from a mix that name a path are kept out; the pad's own goes again.
  struct Case {
    const char* name;
    const char* kept;
  };
  const Case cases[] = {{"c:\\wav\\kick.wav", "snare 02"},
                        {"/etc/passwd", "snare 02"},
                        {"../kick", "snare 02"},
                        {"Kick 7", "Kick 7"}};
  for (const Case& c : cases) {
    drumPadTable[2].sampleName = "snare 02";
    Store().SetPersistantValue(kGruppe3, "dpName02", c.name);
    Pads().SetDrumPads();
    EXPECT_EQ(drumPadTable[2].sampleName, c.kept) << c.name;
    EXPECT_EQ(rig.skin.shownTexts[Index("DM_SAMPLENAME02_TEXT")], UCase(c.kept)) << c.name;
  }
  // Numbers in the C locale; anything else, not finite or beyond 32 bits
  // leaves the field.
  const std::pair<const char*, int32_t> pitches[] = {{"-3", -3}, {" 2.5 ", 2}, {"1,5", 2},
                                                     {"nan", 2}, {"1e10", 2},  {"x", 2}};
  Engine();
  for (const auto& [text, pitch] : pitches) {
    Store().SetPersistantValue(kGruppe3, "dpPitch05", text);
    Pads().SetDrumPads();
    EXPECT_EQ(drumPadTable[5].pitch, pitch) << text;
  }
  Store().SetPersistantValue(kGruppe3, "dpPitch05", "-3");
  Store().SetPersistantValue(kGruppe3, "dpVol01", "1000");
  Engine();
  Pads().SetDrumPads();
  const Log calls = Engine();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "GrooveSetPadPitch(4, -0.25)"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "GrooveSetPadVolume(0, 0.99)"), calls.end());
  EXPECT_EQ(drumPadTable[1].volume, 1000.0);
}

TEST_F(Groove, PadValuesFromAMixAreHeldToTheSlidersRanges) {
  struct Case {
    const char* key;
    const char* text;
    double held;       // volume and panorama 0..1000, pitch -12..12
    const char* sent;  // what reaches the engine for pad 3
  };
  const Case cases[] = {
      {"dpPan03", "5000", 1000, "GrooveSetPadPanorama(2, 1)"},
      {"dpPan03", "-20", 0, "GrooveSetPadPanorama(2, 0)"},
      {"dpPan03", "250", 250, "GrooveSetPadPanorama(2, 0.25)"},
      {"dpVol03", "1e9", 1000, "GrooveSetPadVolume(2, 0.99)"},
      {"dpVol03", "-1", 0, "GrooveSetPadVolume(2, 0)"},
      {"dpPitch03", "40", 12, "GrooveSetPadPitch(2, 1)"},
      {"dpPitch03", "-2147483648", -12, "GrooveSetPadPitch(2, -1)"},
      {"dpPitch03", "-12", -12, "GrooveSetPadPitch(2, -1)"},
  };
  for (const Case& c : cases) {
    Pads().InitDrums();
    Pads().GetDrumPads();
    Store().SetPersistantValue(kGruppe3, c.key, c.text);
    Engine();
    Pads().SetDrumPads();
    const DrumPad& pad = drumPadTable[3];
    const std::string key = c.key;
    const double held = key == "dpPan03"   ? pad.panorama
                        : key == "dpVol03" ? pad.volume
                                           : double(pad.pitch);
    EXPECT_EQ(held, c.held) << c.key << " " << c.text;
    const Log calls = Engine();
    EXPECT_NE(std::find(calls.begin(), calls.end(), c.sent), calls.end()) << c.key << " " << c.text;
  }
}

// A loaded song's pads are the ones the engine read from the mix: shown,
// kept and saved as they are, nothing sent back, whatever names the mix's
// settings hold; a placeholder pad stays one.
TEST_F(Groove, ALoadedSongKeepsItsOwnPads) {
  Store().SetPersistantValue(kGruppe3, "dpName01", "snare 01");
  Store().SetPersistantValue(kGruppe3, "dpVol01", "500");
  const auto sent = [](const Log& calls) {
    return std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
      return call.rfind("GrooveSet", 0) == 0 || call.rfind("GroovePad", 0) == 0;
    });
  };
  struct Case {
    const char* path;  // what the engine holds for every pad
    double volume;     // the engine's volume, -1: none
    const char* name;
    double tableVolume;
  };
  const Case cases[] = {{"/songs/Drums/kick 01.wav", 0.9, "kick 01", 900.0},
                        {"SomeNameCini", -1.0, "", 500.0}};
  for (const Case& c : cases) {
    Engine();  // forgets the answers as well
    rig.engine.Answer("GrooveGetPadSound", 0, 0.0, 0.0, c.path);
    rig.engine.Answer("GrooveGetPadVolume", 0, c.volume);
    Pads().SetDrumPads();
    EXPECT_EQ(sent(Engine()), 0) << c.path;
    EXPECT_EQ(drumPadTable[1].sampleName, c.name) << c.path;
    EXPECT_EQ(drumPadTable[1].volume, c.tableVolume) << c.path;
    EXPECT_EQ(rig.skin.shownTexts[Index("DM_SAMPLENAME01_TEXT")], UCase(c.name)) << c.path;
    Pads().GetDrumPads();
    EXPECT_EQ(Store().GetPersistantValue("dpName01", kGruppe3), c.name) << c.path;
  }
  // A new song's fresh pads get the pads shown.
  drumPadTable[2].sampleName = "clap 01";
  drumPadTable[2].volume = 700.0;
  Engine();
  Pads().SendDrumPads();
  const Log calls = Engine();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "GrooveSetPadVolume(1, 0.7)"), calls.end());
  EXPECT_EQ(rig.skin.shownTexts[Index("DM_SAMPLENAME02_TEXT")], "CLAP 01");
}

TEST(DrumPadNames, TheEnginesSoundPathsNameTheSamples) {
  const auto known = [](const std::string& name) { return name == "snare 01"; };
  const std::pair<const char*, const char*> names[] = {
      {"/app/Prog/Samples/Drums/kick 01.wav", "kick 01"},
      {"C:\\Samples\\Clap 01.WAV", "Clap 01"},
      {"snare 01", "snare 01"},
      {"snare 01000", "snare 01"},  // a second pad's sound of "snare 01"
      {"tom 01000", "tom 01000"},   // no catalogue name without the digits
      {"SomeNameAini", ""},
      {"", ""}};
  for (const auto& [path, name] : names)
    EXPECT_EQ(zv_DrumPads::SongPadName(path, known), name) << path;
  const std::pair<double, int32_t> pitches[] = {
      {1.0, 0}, {2.0, 12}, {1.25, 3}, {0.5, -12}, {0.875, -3}};
  for (const auto& [factor, semitones] : pitches)
    EXPECT_EQ(zv_DrumPads::PitchOfFactor(factor), semitones) << factor;
}

TEST_F(Groove, DropsAndLabelsUnderThePointer) {
  // The skin centres its scenes 32 pixels down; the fake's scenes sit at 0.
  // A drop on pad 4's exact left edge misses it and goes to the edit pad.
  Pads().TakeDropEvent(100 + 3 * 40, 220 + 32, "Kick A", 0);
  EXPECT_EQ(Pads().editPad, 1);
  EXPECT_EQ(drumPadTable[1].sampleName, "Kick A");
  Pads().TakeDropEvent(100 + 6 * 40 + 5, 220 + 32, "Kick B", 0);
  EXPECT_EQ(Pads().editPad, 7);
  EXPECT_EQ(drumPadTable[7].sampleName, "Kick B");

  // On the matrix page a drop right of label 4 goes to pad 4; one that misses
  // every label changes nothing.
  Pads().InitLabels();
  rig.organizer.actualScene = "DRUMMATRIX";
  Pads().TakeDropEvent(500, 300 + 3 * 20 + 10 + 32, "Snare C", 0);
  EXPECT_EQ(drumPadTable[4].sampleName, "Snare C");
  EXPECT_EQ(rig.skin.shownTexts[Index("DM_SAMPLENAME04_TEXT")], "SNARE C");
  Pads().TakeDropEvent(500, 10, "Snare D", 0);
  EXPECT_EQ(drumPadTable[4].sampleName, "Snare C");

  // From label 2 straight onto label 3: label 2 stays lit until no label.
  EXPECT_EQ(Pads().LabelUnder(50, 300 + 20 + 5 + 32), 2);
  rig.log.clear();
  EXPECT_EQ(Pads().LabelUnder(50, 300 + 40 + 5 + 32), 3);
  EXPECT_TRUE(Only(rig.log, "skin.SetText").empty());
  EXPECT_EQ(Pads().LabelUnder(50, 10), 0);
  EXPECT_EQ(Only(rig.log, "skin.SetText "), Log{I("DM_SAMPLENAME02_TEXT") + " SNARE 02"});
}

TEST_F(Groove, HeldKeysLightThePadButtons) {
  const auto lit = [&](const char* pad) { return rig.skin.GetButtonState(Index(pad)) == "active"; };
  keys.held = {69};  // "E"
  Pads().CheckDrums();
  EXPECT_TRUE(lit("DP_PAD01"));
  keys.held = {101};  // keypad 5
  Pads().CheckDrums();
  EXPECT_FALSE(lit("DP_PAD01"));
  EXPECT_TRUE(lit("DP_PAD11"));
  // Released while the mouse holds it: lit until the mouse is up.
  keys.held = {1};
  Pads().CheckDrums();
  EXPECT_TRUE(lit("DP_PAD11"));
  keys.held = {};
  Pads().CheckDrums();
  EXPECT_FALSE(lit("DP_PAD11"));
  EXPECT_TRUE(Engine().empty());  // lighting does not sound
  // While the message box is open, nothing lights.
  UniMatrix::dialogOpen = true;
  keys.held = {69};
  Pads().CheckDrums();
  EXPECT_FALSE(lit("DP_PAD01"));
}

TEST_F(Groove, ExportAsksANameAndCataloguesTheFile) {
  const std::string folder = rig.dir.Folder() + "app/RECSAV/";
  // The arranger playing is stopped by any pick.
  UniMatrix::modules.arranger->isPlaying = true;
  EXPECT_EQ(Pads().TakeCommand("KontextMenu", "K_SAVE", "MA_GROOVEGENERATOR_CM", 0, ""), 0);
  EXPECT_EQ(Only(rig.log, "skin.PushButton "), Log{I("MA_STOP")});
  // A free name: not said to exist, shown without its folder.
  EXPECT_EQ(Only(rig.log, "message."), Log{"ShowEdit 3 groove_001.wav||groove_001.wav|upper"});
  // The engine writes the file (the fake writes nothing): no file, told, not
  // catalogued.
  rig.log.clear();
  Pads().DLT001_SampleName_Answer(1, "");
  EXPECT_EQ(Only(rig.log, "catalogue.").size(), 0u);
  ASSERT_EQ(Only(rig.log, "message.").size(), 1u);
  EXPECT_TRUE(ExportedTo(Engine(), folder + "groove_001"));
  EXPECT_FALSE(std::filesystem::exists(folder + "groove_001.wav"));

  // Once groove_001.wav exists the proposal is groove_002.wav; a typed name
  // leading out of the folder keeps the proposal.
  testsupport::WriteFile(folder + "groove_001.wav", "x");
  rig.log.clear();
  Pads().OrganizeContextMenu("K_SAVE");
  EXPECT_EQ(Only(rig.log, "message."), Log{"ShowEdit 3 groove_002.wav||groove_002.wav|upper"});
  // Only a name that is taken is said to exist.
  const NameQuestionText taken = NameQuestion(folder + "groove_001.wav", "Exists.", "Another.");
  EXPECT_EQ(taken.text, "Exists.\r\nAnother.");
  EXPECT_EQ(taken.line, "groove_001.wav");
  for (const char* typed : {"..", ".", "../x", "a\\b"}) {
    Engine();
    Pads().DLT001_SampleName_Answer(1, typed);
    EXPECT_TRUE(ExportedTo(Engine(), folder + "groove_002")) << typed;
  }
  // The second button: nothing.
  Pads().DLT001_SampleName_Answer(2, "x");
  EXPECT_TRUE(Engine().empty());

  // A written export replaces nothing until complete, then is catalogued.
  rig.engine.Answer("GrooveExportClip", 0, 1.0);
  rig.log.clear();
  Pads().DLT001_SampleName_Answer(1, "beat");
  EXPECT_EQ(Only(rig.log, "catalogue."), Log{"InsertSample " + folder + "beat.wav"});
  EXPECT_TRUE(Only(rig.log, "message.").empty());
  EXPECT_EQ(testsupport::ReadFile(folder + "beat.wav"), "RIFF");
  int32_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files += entry.path().filename().string().rfind("beat", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(files, 1);  // nothing left beside it

  // A name of an existing file asks first; "no" saves nothing, "yes" writes
  // beside it and replaces it once complete, and a failed export keeps it.
  testsupport::WriteFile(folder + "old.wav", "old");
  Engine();
  Pads().DLT001_SampleName_Answer(1, "old");
  EXPECT_TRUE(Engine().empty());
  EXPECT_EQ(rig.reporter.asked.size(), 1u);
  rig.reporter.answer = true;
  rig.engine.Answer("GrooveExportClip", 0, 1.0);
  Pads().DLT001_SampleName_Answer(1, "old");
  EXPECT_TRUE(ExportedTo(Engine(), folder + "old", true));
  EXPECT_EQ(testsupport::ReadFile(folder + "old.wav"), "RIFF");
  rig.engine.Answer("GrooveExportClip", -1, 0.0);
  testsupport::WriteFile(folder + "old.wav", "old");
  Pads().DLT001_SampleName_Answer(1, "old");
  EXPECT_EQ(testsupport::ReadFile(folder + "old.wav"), "old");

  // Every name of the folder taken: told, nothing exported.
  for (int n = 1; n <= 999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "groove_%03d.wav", n);
    testsupport::WriteFile(folder + name, "x");
  }
  Engine();
  Pads().OrganizeContextMenu("K_SAVE");
  rig.log.clear();
  Pads().DLT001_SampleName_Answer(1, "");
  EXPECT_EQ(Only(rig.log, "message.").size(), 1u);
  EXPECT_TRUE(Engine().empty());
}

}  // namespace
}  // namespace korvan
