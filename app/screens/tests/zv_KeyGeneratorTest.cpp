// The hyper and bass generator screens on the shell's recording fakes: a skin
// whose set and pressed buttons send their command back to the screen (as
// the skin engine does), the fake engine library behind the real bridge, a
// recording catalogue and the program's message box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StartUpSupport.h"
#include "screens/generators/zv_KeyGenerator.h"
#include "testsupport/Files.h"

namespace korvan::test {
namespace {

using test::program::Log;
using test::program::Only;

// Records each insertion as one "path|refresh|name|group" string, in call order, so a test can
// compare the whole call at once. The save tests expect refresh on, an empty name and group 0, as
// in ".../hyper_003.wav|1||0". The returned 10001 is fixed, and no test here reads it.
class RecordingCatalogue : public CatalogueModule {
 public:
  std::vector<std::string> inserted;
  int32_t InsertSample(const std::string& path, bool refresh, const std::string& name,
                       int32_t group) override {
    inserted.push_back(path + "|" + (refresh ? "1" : "0") + "|" + name + "|" +
                       std::to_string(group));
    return 10001;
  }
};

// A WAV file's worth of bytes: a header and some sound.
const std::string kWave = "RIFF" + std::string(96, 'x');

// Each test starts with both generator screens made and set up once. The skin holds every element
// the screens name, the engine fake is started and the catalogue below is installed. The log is
// then emptied, so a test sees only its own calls.
class KeyGeneratorScreen : public ::testing::Test {
 protected:
  KeyGeneratorScreen() {
    Shell().makers.hyperGenerator = [] { return std::make_unique<zv_HyperGenerator>(); };
    Shell().makers.bassGenerator = [] { return std::make_unique<zv_BassGenerator>(); };
    // Per prefix this adds 49 elements: five transport buttons, sixteen steps from "HG_01_16TH" to
    // "HG_16_16TH", twenty-five keys from "HG_KEY_01" to "HG_KEY_25", and the background, matrix
    // and strip.
    for (const char* prefix : {"HG_", "BG_"}) {
      const std::string p = prefix;
      for (const char* rest : {"PLAY", "LOOP", "STOP", "METRO", "CLEAR"}) Add(p + rest);
      char name[32];
      for (int step = 1; step <= 16; ++step) {
        // The %02d pads the number, so step 7 becomes "HG_07_16TH", the name the key test sends.
        std::snprintf(name, sizeof name, "%s%02d_16TH", prefix, step);
        Add(name);
      }
      for (int key = 1; key <= 25; ++key) {
        std::snprintf(name, sizeof name, "%sKEY_%02d", prefix, key);
        Add(name);
      }
      for (const char* rest : {"BACKGROUND", "MATRIX", "TAKTLEISTE"}) Add(p + rest);
    }
    // The tracks sit outside both prefix loops, and the key test expects the hyper screen to
    // answer its own track with 0.
    Add("HG_HYPERTRACK");
    Add("BG_BASSTRACK");
    // These are main-screen elements; tests hand their indices to the arranger's PLAY_I, STOP_I
    // and DISPLAY_NAME_I.
    for (const char* name : {"MA_PLAY", "MA_STOP", "MA_DISPLAY_NAME"}) Add(name);
    // SecondInit is expected to take 100 plus this scene's index as its sceneHwnd.
    rig.skin.scenes.push_back("HYPERGENERATOR");
    rig.skin.scenes.push_back("BASSGENERATOR");
    rig.SetUpProduct();
    rig.StartEngine();
    UniMatrix::appPath = rig.program;
    // The catalogue is a member of the fixture, so the destructor clears this global before the
    // member is destroyed.
    UniMatrix::catalogue = &catalogue;
    // The skin sends a set or pressed button's command to its screen.
    const auto send = [this](int32_t index) {
      const std::string& name = names[index];
      // rfind with position 0 can only match at the start, so it is a prefix test.
      zv_KeyGenerator& screen = name.rfind("BG_", 0) == 0 ? Bass() : Hyper();
      if (name.rfind("MA_", 0) == 0) return;
      screen.TakeCommand("", "", name, index, "");
    };
    rig.skin.onSetState = send;
    rig.skin.onPush = send;
    // The callbacks are in place before FirstInit, so any button a screen sets or presses during
    // set-up is already routed back to it.
    Hyper().FirstInit();
    Bass().FirstInit();
    rig.log.clear();
  }
  ~KeyGeneratorScreen() override {
    UniMatrix::catalogue = nullptr;
    UniMatrix::appPath.clear();
    ToolBox().SetSkinEngine(nullptr);
  }

  // Keeps the skin's index for each name, so the send callback can recover the name from the index
  // alone.
  void Add(const std::string& name) { names[rig.skin.Add(name).index] = name; }
  zv_KeyGenerator& Hyper() {
    return static_cast<zv_KeyGenerator&>(*UniMatrix::modules.hyperGenerator);
  }
  zv_KeyGenerator& Bass() {
    return static_cast<zv_KeyGenerator&>(*UniMatrix::modules.bassGenerator);
  }
  zv_KeyGenerator& Screen(bool bass) { return bass ? Bass() : Hyper(); }
  int32_t Index(const std::string& name) { return rig.skin.elements.at(name).index; }
  // Returns the index as text, the form it takes in log entries such as "<index> active".
  std::string I(const std::string& name) { return std::to_string(Index(name)); }
  // Passes the element's own skin index. The tests expect 1 when the name is the screen's and 0
  // when it is not.
  int32_t Send(zv_KeyGenerator& screen, const std::string& name) {
    return screen.TakeCommand("FN", "", name, Index(name), "");
  }
  // A test sets a button's state first, as a click would, and the screen acts on that state: an
  // active play button previews, a passive one stops.
  void SetState(const std::string& name, const char* state) {
    rig.skin.states[Index(name)] = state;
  }
  // The engine calls so far without the pointer's, forgotten.
  Log Engine() {
    Log calls;
    for (const std::string& call : rig.engine.Calls()) {
      if (call.find("MousePointerWait") == std::string::npos) calls.push_back(call);
    }
    rig.engine.Clear();
    return calls;
  }
  // Returns only the message box's entries, such as "ShowEdit 4 hyper_003.wav".
  Log Messages() { return Only(rig.log, "messenger."); }
  std::string RecSav() { return rig.dir.Folder() + "app/RECSAV/"; }

  test::program::ShellRig rig;
  std::map<int32_t, std::string> names;
  RecordingCatalogue catalogue;
};

// Matrix x is the step (1 to 16) and y the key (1 to 25); the engine gets (y-1, x-1), so x 16, y
// 25 arrives as (24, 15). With no code or code 0 the cell toggles, and any nonzero status is sent
// as 1 (status 9 gives 1). Code 1 connects with status minus one (5 gives 4), and code 2 toggles
// an accent. Codes 4 and 8 slide only on the bass screen, and code 16 does nothing.
TEST_F(KeyGeneratorScreen, CellsReachTheEngineRowFirstFromZero) {
  struct Case {
    int32_t x, y, status;
    std::optional<int32_t> code;
    const char* hyper;  // empty: no call
    const char* bass;
  };
  const Case cases[] = {
      {1, 1, 1, std::nullopt, "HyperKeyToggle(0, 0, 1)", "BassKeyToggle(0, 0, 1)"},
      {16, 25, 0, 0, "HyperKeyToggle(24, 15, 0)", "BassKeyToggle(24, 15, 0)"},
      {3, 2, 9, 0, "HyperKeyToggle(1, 2, 1)", "BassKeyToggle(1, 2, 1)"},
      {5, 6, 5, 1, "HyperKeyConnect(5, 4, 4)", "BassKeyConnect(5, 4, 4)"},
      {5, 6, 1, 1, "HyperKeyConnect(5, 4, 0)", "BassKeyConnect(5, 4, 0)"},
      {7, 8, 9, 2, "HyperKeyAccentToggle(7, 6)", "BassKeyAccentToggle(7, 6)"},
      {7, 8, 17, 4, "", "BassKeySlideUpToggle(7, 6)"},
      {7, 8, 33, 8, "", "BassKeySlideDownToggle(7, 6)"},
      {7, 8, 1, 16, "", ""},
      // Outside the 25 by 16 cells: no cell.
      {17, 1, 1, 0, "", ""},
      {1, 26, 1, 0, "", ""},
      {0, 1, 1, 0, "", ""},
  };
  for (const Case& c : cases) {
    for (const bool bass : {false, true}) {
      Screen(bass).MatrixEvent("X_MATRIX", 9, c.x, c.y, c.status, c.code);
      const std::string expected = bass ? c.bass : c.hyper;
      EXPECT_EQ(Engine(), expected.empty() ? Log{} : Log{expected})
          << c.x << "," << c.y << " code " << c.code.value_or(-1) << (bass ? " bass" : " hyper");
    }
  }
}

// Key n plays pitch n-1, so KEY_13 plays 12. The 26 silent state changes set all 25 keys passive,
// the pressed one included (KEY_01's first entry is passive even when KEY_01 is pressed), and then
// set the pressed key active last.
TEST_F(KeyGeneratorScreen, KeysPlayTheirPitchAndLightAlone) {
  const std::pair<const char*, int> keys[] = {
      {"HG_KEY_01", 0}, {"HG_KEY_13", 12}, {"HG_KEY_25", 24}};
  for (const auto& [key, number] : keys) {
    // The log is cleared per key, so the count of 26 covers one press only.
    rig.log.clear();
    EXPECT_EQ(Send(Hyper(), key), 1);
    EXPECT_EQ(Engine(), Log{"HyperPlayKey(" + std::to_string(number) + ")"}) << key;
    const Log skin = Only(rig.log, "skin.SetButtonStateSilent ");
    ASSERT_EQ(skin.size(), 26u);
    EXPECT_EQ(skin.back(), I(key) + " active");
    EXPECT_EQ(skin.front(), I("HG_KEY_01") + " passive");
  }
  EXPECT_EQ(Send(Bass(), "BG_KEY_13"), 1);
  EXPECT_EQ(Engine(), Log{"BassPlayKey(12)"});
  // Steps, background, matrix and strip are the screen's but do nothing;
  // the track and an unknown element are not its.
  for (const char* name : {"HG_07_16TH", "HG_BACKGROUND", "HG_MATRIX", "HG_TAKTLEISTE"})
    EXPECT_EQ(Send(Hyper(), name), 1) << name;
  // None of these commands may reach the engine. The unknown name carries index -1.
  EXPECT_EQ(Send(Hyper(), "HG_HYPERTRACK"), 0);
  EXPECT_EQ(Hyper().TakeCommand("", "", "HG_NOTHERE", -1, ""), 0);
  EXPECT_TRUE(Engine().empty());
}

// Play in preview mode calls HyperPreview before it reads the offline play position, and it keeps
// that position (37.5 here) as playStart.
TEST_F(KeyGeneratorScreen, PlayPreviewsOrLoopsAndStopEndsEitherOnce) {
  rig.engine.Answer("GetOfflinePlayPos", 0, 37.5);
  SetState("HG_PLAY", "active");
  Send(Hyper(), "HG_PLAY");
  EXPECT_TRUE(Hyper().matrixPlay);
  EXPECT_EQ(Hyper().playStart, 37.5);
  EXPECT_EQ(Engine(), (Log{"HyperPreview()", "GetOfflinePlayPos()"}));

  // Stop while the main screen plays: its button goes passive silently.
  SetState("MA_PLAY", "active");
  // The stop needs the main play button's index to set that button passive. It also clears the
  // arranger's isPlaying as well as the screen's own play flags.
  UniMatrix::modules.arranger->PLAY_I = Index("MA_PLAY");
  UniMatrix::modules.arranger->isPlaying = true;
  rig.log.clear();
  Send(Hyper(), "HG_STOP");
  EXPECT_FALSE(Hyper().matrixPlay);
  EXPECT_TRUE(Hyper().matrixStop);
  EXPECT_FALSE(UniMatrix::modules.arranger->isPlaying);
  EXPECT_EQ(Engine(), Log{"HyperPlay(0)"});
  // The main play button goes passive before the hyper play button.
  EXPECT_EQ(Only(rig.log, "skin.SetButtonStateSilent "),
            (Log{I("MA_PLAY") + " passive", I("HG_PLAY") + " passive"}));
  // A second stop finds nothing playing.
  Send(Hyper(), "HG_STOP");
  EXPECT_TRUE(Engine().empty());

  // Loop mode: play takes the clip at the play position and loops it; loop
  // off stops it, playing or not.
  SetState("BG_LOOP", "active");
  Send(Bass(), "BG_LOOP");
  EXPECT_TRUE(Bass().isLoopy);
  EXPECT_TRUE(Engine().empty());
  SetState("BG_PLAY", "active");
  Send(Bass(), "BG_PLAY");
  EXPECT_EQ(Engine(), (Log{"GetPlayPos()", "BassPlay(1)"}));
  SetState("BG_PLAY", "passive");
  rig.log.clear();
  // A passive play button stops with BassPlay(0) and sets matrixStop, but unlike the stop button
  // it leaves every button's state alone.
  Send(Bass(), "BG_PLAY");
  EXPECT_EQ(Engine(), Log{"BassPlay(0)"});
  EXPECT_TRUE(Bass().matrixStop);
  EXPECT_TRUE(Only(rig.log, "skin.SetButtonStateSilent ").empty());
  SetState("BG_LOOP", "passive");
  // Loop off sends BassPlay(0) again even though nothing is playing.
  Send(Bass(), "BG_LOOP");
  EXPECT_FALSE(Bass().isLoopy);
  EXPECT_EQ(Engine(), Log{"BassPlay(0)"});
}

// A stored "hgMetro" of "active" in group 2 makes the hyper screen clicky, and the first engine
// call sets the playback type: 3 for hyper, 1 for bass. With no name stored, the hyper screen
// shows "acid 001" in display slot 5 and the upper-case form on the main display. A stored
// "bgSamName" becomes the bass screen's name in slot 6, shown as "MY BASS".
TEST_F(KeyGeneratorScreen, SetUpTakesTheStoredMetronomeAndSound) {
  rig.skin.store.SetPersistantValue(2, "hgMetro", "active");
  UniMatrix::modules.arranger->DISPLAY_NAME_I = Index("MA_DISPLAY_NAME");
  Hyper().SecondInit();
  EXPECT_TRUE(Hyper().isClicky);
  const Log engine = Engine();
  ASSERT_FALSE(engine.empty());
  EXPECT_EQ(engine.front(), "SetPlaybackType(3)");
  EXPECT_EQ(rig.skin.shownTexts[Index("MA_DISPLAY_NAME")], "ACID 001");
  EXPECT_EQ(UniMatrix::displayTexts[5].nameText, "acid 001");
  EXPECT_EQ(Hyper().sceneHwnd, 100 + rig.skin.GetSceneIndex("HYPERGENERATOR"));

  rig.skin.store.SetPersistantValue(2, "bgSamName", "my bass");
  Bass().SecondInit();
  EXPECT_FALSE(Bass().isClicky);
  EXPECT_EQ(Engine().front(), "SetPlaybackType(1)");
  EXPECT_EQ(UniMatrix::displayTexts[6].nameText, "my bass");
  EXPECT_EQ(rig.skin.shownTexts[Index("MA_DISPLAY_NAME")], "MY BASS");
}

// Each screen's clear empties only its own engine matrix. It also asks the skin to reset that
// screen's matrix element, passed as " i" followed by the element's index.
TEST_F(KeyGeneratorScreen, ClearEmptiesEngineAndMatrix) {
  for (const bool bass : {false, true}) {
    rig.log.clear();
    const std::string p = bass ? "BG_" : "HG_";
    Send(Screen(bass), p + "CLEAR");
    EXPECT_EQ(Engine(), Log{bass ? "BassClearMatrix()" : "HyperClearMatrix()"});
    EXPECT_EQ(Only(rig.log, "skin.UniversalBefehl YR_ResetDrumMatrix"), Log{" i" + I(p + "MATRIX")})
        << p;
  }
}

// With "hyper_001.wav" and "hyper_002.wav" taken, the proposal is "hyper_003.wav". A save while
// the pattern plays first updates the arranger and then stops the pattern. The edit box opens with
// code 4 for hyper and 1 for bass.
TEST_F(KeyGeneratorScreen, SaveProposesTheFirstFreeNameAndCataloguesTheExport) {
  testsupport::WriteFile(RecSav() + "hyper_001.wav", kWave);
  testsupport::WriteFile(RecSav() + "hyper_002.wav", kWave);
  rig.engine.Answer("HyperExportClip", 0, 0, 0, kWave);
  Hyper().matrixPlay = true;
  Hyper().TakeCommand("Kontextmenu", "K_SAVE", "MA_HYPERGENERATOR_CM", 0, "");
  // The pattern stopped first, through its own stop button.
  EXPECT_EQ(Engine(), (Log{"SendProxyCommand(\"UpdateArranger\", 0)", "HyperPlay(0)"}));
  EXPECT_EQ(Messages(), Log{"ShowEdit 4 hyper_003.wav"});
  EXPECT_EQ(Hyper().SavePath(), RecSav() + "hyper_003.wav");
  rig.engine.Answer("HyperExportClip", 0, 0, 0, kWave);  // forgotten with the record
  // The upper-cased default counts as unchanged.
  Hyper().DLT001_SampleName_Answer(1, "HYPER_003.WAV");
  // The export is written to "hyper_003.part.wav" and then renamed to the final name. The part
  // file is therefore gone afterwards, and the catalogue gets the final path.
  EXPECT_EQ(Engine(), Log{"HyperExportClip(\"" + RecSav() + "hyper_003.part.wav\")"});
  EXPECT_EQ(testsupport::ReadFile(RecSav() + "hyper_003.wav"), kWave);
  EXPECT_FALSE(std::filesystem::exists(RecSav() + "hyper_003.part.wav"));
  EXPECT_EQ(catalogue.inserted, Log{RecSav() + "hyper_003.wav|1||0"});

  // A typed name goes into the proposal's folder with ".wav"; the bass
  // screen asks under its own code.
  rig.log.clear();
  rig.engine.Answer("BassExportClip", 0, 0, 0, kWave);
  // The key also matches in lower case.
  Bass().OrganizeContextMenu("k_save");
  EXPECT_EQ(Messages(), Log{"ShowEdit 1 bass_001.wav"});
  Bass().DLT001_SampleName_Answer(1, "mybeat");
  EXPECT_EQ(testsupport::ReadFile(RecSav() + "mybeat.wav"), kWave);
  EXPECT_EQ(catalogue.inserted.back(), RecSav() + "mybeat.wav|1||0");
  // The second button, or any other, saves nothing.
  Bass().DLT001_SampleName_Answer(2, "other");
  EXPECT_FALSE(std::filesystem::exists(RecSav() + "other.wav"));
}

TEST_F(KeyGeneratorScreen, NamesThatLeaveTheFolderKeepTheProposal) {
  rig.engine.Answer("HyperExportClip", 0, 0, 0, kWave);
  // Each typed name either leaves the folder or names a directory, so the save writes the proposal
  // instead. Every pass saves a file, so the next pass proposes the next free number.
  for (const char* typed : {"../escape", "sub\\name", "/tmp/abs", ".", ".."}) {
    Hyper().OrganizeContextMenu("K_SAVE");
    const std::string proposal = Hyper().SavePath();
    Hyper().DLT001_SampleName_Answer(1, typed);
    EXPECT_TRUE(std::filesystem::exists(proposal)) << typed;
    EXPECT_EQ(catalogue.inserted.back(), proposal + "|1||0") << typed;
  }
  EXPECT_FALSE(std::filesystem::exists(rig.dir.Folder() + "app/escape.wav"));
}

// Each case reaches the export because keep.wav already exists and the overwrite question is
// answered. Each case must give exactly one "not saved" message and leave no part file, and the
// catalogue stays empty throughout.
TEST_F(KeyGeneratorScreen, AFailedExportIsToldAndNothingCatalogued) {
  testsupport::WriteFile(RecSav() + "keep.wav", kWave);
  rig.reporter.answer = true;  // overwrite: yes
  struct Case {
    int32_t status;
    std::string written;
  };
  // A failure answer; success without a file; success with a header only.
  const Case cases[] = {{-1, kWave}, {0, ""}, {0, std::string(44, 'h')}};
  for (const Case& c : cases) {
    rig.engine.Answer("HyperExportClip", c.status, 0, 0, c.written);
    Hyper().OrganizeContextMenu("K_SAVE");
    rig.log.clear();
    Hyper().DLT001_SampleName_Answer(1, "keep");
    const Log messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("ShowMessage -1 M_SAMPLE_NOT_SAVED", 0), 0u) << messages[0];
    EXPECT_FALSE(std::filesystem::exists(RecSav() + "keep.part.wav"));
  }
  EXPECT_TRUE(catalogue.inserted.empty());

  // All 999 names taken: told, no prompt, nothing written.
  for (int n = 1; n <= 999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "bass_%03d.wav", n);
    testsupport::WriteFile(RecSav() + name, "");
  }
  rig.log.clear();
  // Discards the engine calls made so far.
  Engine();
  Bass().OrganizeContextMenu("K_SAVE");
  const Log messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("ShowMessage -1 M_SAMPLE_NOT_SAVED", 0), 0u);
  // With no proposal, the answer has nothing to save, even with button 1.
  Bass().DLT001_SampleName_Answer(1, "");
  EXPECT_TRUE(Engine().empty());
}

// A refused overwrite asks once and leaves both the old file and the catalogue alone. The second
// answer comes without reopening the menu, so the pending save still stands after a refusal.
TEST_F(KeyGeneratorScreen, AnExistingNameIsAskedAboutFirst) {
  testsupport::WriteFile(RecSav() + "mine.wav", "old");
  rig.engine.Answer("HyperExportClip", 0, 0, 0, kWave);
  rig.reporter.answer = false;
  Hyper().OrganizeContextMenu("K_SAVE");
  Hyper().DLT001_SampleName_Answer(1, "mine");
  EXPECT_EQ(rig.reporter.asked.size(), 1u);
  EXPECT_EQ(testsupport::ReadFile(RecSav() + "mine.wav"), "old");
  EXPECT_TRUE(catalogue.inserted.empty());
  rig.reporter.answer = true;
  Hyper().DLT001_SampleName_Answer(1, "mine");
  EXPECT_EQ(testsupport::ReadFile(RecSav() + "mine.wav"), kWave);
  EXPECT_EQ(catalogue.inserted, Log{RecSav() + "mine.wav|1||0"});
}

// An unknown pick sent as upper-case "KONTEXTMENU" returns 0. Because the arranger is playing, the
// main stop button is pressed, and quick tips are switched on before the surface is unlocked and
// focus is set.
TEST_F(KeyGeneratorScreen, ContextPicksEndReleasingTheSurface) {
  UniMatrix::modules.arranger->STOP_I = Index("MA_STOP");
  UniMatrix::modules.arranger->isPlaying = true;
  UniMatrix::quickTipsOn = true;
  EXPECT_EQ(Hyper().TakeCommand("KONTEXTMENU", "K_OTHER", "MA_HYPERGENERATOR_CM", 7, ""), 0);
  UniMatrix::quickTipsOn = false;
  EXPECT_EQ(Only(rig.log, "skin.PushButton "), Log{I("MA_STOP")});
  Log universal = Only(rig.log, "skin.UniversalBefehl ");
  // Mouse-pointer commands are removed because how many of them occur is not part of the check.
  universal.erase(std::remove(universal.begin(), universal.end(), "YR_MausZeiger"),
                  universal.end());
  EXPECT_EQ(universal, (Log{"YR_QuickTipsOn", "YR_UnLockSurface", "YR_SetFocus"}));
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace korvan::test
