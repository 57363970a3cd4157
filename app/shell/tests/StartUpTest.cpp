/*
 * Tests the shell's start-up by driving a ShellRig, whose skin, platform and engine are fakes, and
 * reading back three records: the trace protocol, the rig's log and the engine's recorded bridge
 * calls. TraceWords builds the expected protocol from a case's switches. StartUpWords strips lines
 * written by other sources so the two lists can be compared exactly. Each case configures the
 * rig's files and fake answers before StartAndEnd, then checks the order of steps, what start-up
 * leaves out on failure and which folders it creates.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "StartUpSupport.h"

namespace korvan::test::program {
namespace {

// The trace words of a start-up, in the order of its steps.
Log TraceWords(bool switchDepth, int32_t skinResult, bool ntFamily) {
  // Every expected protocol opens with "startTime", whatever the switches.
  Log words = {"startTime"};
  // Only a start with switchDepth set adds the two switch-bit words; the test passes depth != 16,
  // so the 16-bit case expects none.
  if (switchDepth) words.insert(words.end(), {"bSwitchBit", "aSwitchBit"});
  // The skin's init result is built into its word, so skinResult 3 gives "aAM.init: 3" and 0 gives
  // "aAM.init: 0".
  words.insert(words.end(), {"aSetFlags",
                             "bAM.init",
                             "aAM.init: " + std::to_string(skinResult),
                             "aCheckDir/MkDir",
                             "aGetNameIndexCollection",
                             "aInitProdukt",
                             "dreiDStudio.FirstInit",
                             "arranger.FirstInit",
                             "bassGenerator.FirstInit",
                             "drumMatrix.FirstInit",
                             "drumPads.FirstInit",
                             "hyperGenerator.FirstInit",
                             "impressum.FirstInit",
                             "mixer.FirstInit",
                             "recordingStudio.FirstInit",
                             "sampleEditor.FirstInit",
                             "samplePool.FirstInit",
                             "videoExport.FirstInit",
                             "voiceGenerator.FirstInit",
                             "messenger.FirstInit",
                             "noiseGenerator.FirstInit",
                             "shortCuts.FirstInit",
                             "options.FirstInit",
                             "aGetPersistenzmaster",
                             "aInitProduktSecond",
                             "aReadInfFile",
                             "aSetComObject",
                             "aGetScenes",
                             "aSzeneLaden: arranger",
                             "aSzeneLaden: samplePool",
                             "aSzeneLaden: dreiDStudio",
                             "aSzeneLaden: messenger",
                             "messenger.SecondInit",
                             "aSetMasterBeatRate",
                             "aR_DoVandrelInit",
                             "aR_MoveArranger",
                             "aR_SetArrangerParent",
                             "aR_Do3DInit",
                             "aR_CreateArchiveView",
                             "aR_Set...Flags",
                             "aGlobalPersistenzen\xDC"
                             "bernehmen",
                             "aInitDialogs"});
  // The five generator SecondInit words sit between "aInitDialogs" and the first-screen words, and
  // only for the NT family.
  if (ntFamily) {
    words.insert(words.end(),
                 {"bassGenerator.SecondInit", "noiseGenerator.SecondInit", "drumMatrix.SecondInit",
                  "hyperGenerator.SecondInit", "sampleEditor.SecondInit"});
  }
  // "aR_MoveArranger" ends the list a second time, after the intro ends and the keys are
  // refreshed.
  words.insert(words.end(), {"aPushButton(arranger.MAIN_I)", "aBeendeIntro", "aSendMCI: close all",
                             "aRefreshKeys", "aUniversalBefehle...", "aR_MoveArranger"});
  return words;
}

// Start-up's own trace words: without the lines of names the fake skin lacks
// and of the engine bridge.
Log StartUpWords(const Log& protocol) {
  Log words;
  for (const std::string& line : protocol) {
    // The first test matches the text anywhere in a line; rfind with position 0 can only match at
    // index 0, so the other two drop lines that begin with those words.
    if (line.find(" konnte keinem Index") != std::string::npos ||
        line.rfind("ArrangerConstants", 0) == 0 || line.rfind("AudioSeekToBar", 0) == 0) {
      continue;
    }
    words.push_back(line);
  }
  return words;
}

TEST(StartUp, TracesItsStepsInOrder) {
  struct Case {
    const char* name;
    // Its text is written unchanged into MakeMSG.txt; every case has one, so every case writes a
    // protocol.
    const char* switchFile;  // MakeMSG.txt
    const char* platformWord;
    int32_t depth;
    int32_t skinResult;
    bool ntFamily;
    Log scenes;  // the organizer's scene loading
  };
  const Case cases[] = {
      {"NT family at 32 bits",
       "1",
       "winxp",
       32,
       0,
       true,
       {"SzeneLaden 1 init", "SzeneLaden 2 init", "SzeneLaden 3 init", "SzeneLaden 4 init",
        "SzeneLaden 1", "SzeneLaden 2", "SzeneLaden 3", "SzeneLaden 4", "SzeneLaden 5"}},
      {"forced WIN95 at 16 bits, build step failed",
       "1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n7",
       "winxp",
       16,
       3,
       false,
       {"SzeneLaden 1 init", "SzeneLaden 2 init", "SzeneLaden 3 init", "SzeneLaden 4 init",
        "SzeneLaden 5 init", "SzeneLaden 0 init", "SzeneLaden 0 init"}},
      {"unknown platform",
       "1",
       "1Aunknown",
       32,
       0,
       false,
       {"SzeneLaden 1 init", "SzeneLaden 2 init", "SzeneLaden 3 init", "SzeneLaden 4 init",
        "SzeneLaden 5 init", "SzeneLaden 0 init", "SzeneLaden 0 init"}},
  };
  // Each case gets a fresh rig so files, log and protocol from an earlier case cannot leak into
  // the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellRig fresh;
    // Five scene names are given to the skin before start, since scene loading happens during
    // start-up.
    fresh.skin.scenes = {"MAIN", "SAMPLEPOOL", "ANIMATOR", "DIALOGBOX", "DRUMPADS"};
    testsupport::WriteFile(fresh.program + "MakeMSG.txt", c.switchFile);
    fresh.platform.windowsVersion = c.platformWord;
    fresh.platform.depth = c.depth;
    fresh.skin.initResult = c.skinResult;
    EXPECT_EQ(fresh.StartAndEnd(), 0);
    // depth != 16 becomes switchDepth: at 32 bits the switch words are expected, at 16 they are
    // not.
    EXPECT_EQ(StartUpWords(fresh.Protocol()), TraceWords(c.depth != 16, c.skinResult, c.ntFamily));
    EXPECT_EQ(Only(fresh.log, "organizer."), c.scenes);
  }
}

// With no MakeMSG.txt written, start-up writes no Protokoll.txt yet still runs through and ends
// the intro.
TEST(StartUp, WithoutSwitchFileTracesNothing) {
  ShellRig rig;
  EXPECT_EQ(rig.StartAndEnd(), 0);
  EXPECT_FALSE(testsupport::Exists(rig.program + "Protokoll.txt"));
  EXPECT_TRUE(Has(rig.log, "skin.BeendeIntro"));
}

// A skin init of -1 makes start return 1 after the resolution message, before any working folder,
// module or COM object is set up.
TEST(StartUp, UnreadableSkinShowsTheMinimumResolutionAndEndsBeforeAnyFolder) {
  struct Case {
    const char* name;
    const char* textTable;  // t_zorvo4; empty: no file
    std::string message;
  };
  const Case cases[] = {
      {"no text table", "",
       "platform.MessageBox Korvan - Message|Minimum resolution for this version is 800x600!"},
      {"keys give themselves", "K_MINIMUM_RESOLUTION_TEXT\r\nK_MINIMUM_RESOLUTION_TEXT\r\n",
       "platform.MessageBox Korvan - Message|Minimum resolution for this version is 800x600!"},
      {"table's texts",
       "K_MINIMUM_RESOLUTION_TEXT\r\nToo small\r\nK_MINIMUM_RESOLUTION_TITLE\r\nScreen\r\n",
       "platform.MessageBox Screen|Too small"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellRig fresh;
    // An empty table text means no file is written at all, which differs from a file whose keys
    // map to themselves.
    if (c.textTable[0] != '\0') testsupport::WriteFile(fresh.program + "t_zorvo4", c.textTable);
    fresh.skin.initResult = -1;
    EXPECT_EQ(fresh.StartAndEnd(), 1);
    // The expected text drops the "platform.MessageBox" prefix through substr at its length, so
    // "platform.MessageBox Screen|Too small" becomes " Screen|Too small", leading space kept.
    EXPECT_EQ(Only(fresh.log, "platform.MessageBox"),
              Log{c.message.substr(std::string("platform.MessageBox").size())});
    EXPECT_FALSE(std::filesystem::exists(fresh.dir.Folder() + "app/Mix"));
    EXPECT_EQ(UniMatrix::modules.arranger, nullptr);
    EXPECT_FALSE(Has(fresh.log, "skin.SetComObject"));
  }
}

TEST(StartUp, SecondInstanceEndsBeforeAnySkinCall) {
  ShellRig rig;
  testsupport::WriteFile(rig.program + "MakeMSG.txt", "1");
  rig.platform.otherInstance = true;
  EXPECT_EQ(rig.StartAndEnd(), 0);
  EXPECT_TRUE(Only(rig.log, "skin.").empty());
  EXPECT_FALSE(testsupport::Exists(rig.program + "Protokoll.txt"));
  EXPECT_TRUE(rig.engine.Calls().empty());
}

TEST(StartUp, MissingWorkingFolderIsCreatedAndExistingOnesKept) {
  ShellRig rig;
  const std::string kept = rig.dir.Folder() + "app/MIXWAVES/wave.wav";
  // A file placed in MIXWAVES beforehand shows that an existing folder is kept with its contents
  // and not recreated.
  testsupport::WriteFile(kept, "x");
  EXPECT_EQ(rig.StartAndEnd(), 0);
  for (const char* folder : {"Mix", "MIXWAVES", "WEBWAVES", "Background", "VIDEO"}) {
    EXPECT_TRUE(std::filesystem::is_directory(rig.dir.Folder() + "app/" + folder)) << folder;
  }
  EXPECT_TRUE(testsupport::Exists(kept));
  // The mix folder the program keeps ends with a slash.
  EXPECT_EQ(UniMatrix::mixFolder, rig.dir.Folder() + "app/Mix/");
}

TEST(StartUp, EngineStartsAtTheRoundedBaseTempoBeforeItsWindowsAndFlags) {
  struct Case {
    const char* bpmBase;
    const char* masterBeatRate;
  };
  for (const Case& c :
       {Case{"140.5", "SetMasterBeatRate(140)"}, Case{"141.5", "SetMasterBeatRate(142)"}}) {
    ShellRig fresh;
    fresh.skin.specials["BPMBASE"] = c.bpmBase;
    EXPECT_EQ(fresh.StartAndEnd(), 0);
    const Log calls = fresh.engine.Calls();
    // Returns the index of the first call that begins with prefix, or -1 when no call does.
    const auto at = [&](const std::string& prefix) {
      for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].rfind(prefix, 0) == 0) return int(i);
      }
      return -1;
    };
    EXPECT_TRUE(Has(calls, c.masterBeatRate)) << c.bpmBase;
    EXPECT_LT(at("SetMasterBeatRate"), at("DoVandrelInit"));
    // The arranger's first move carries these exact coordinates; the next check's bare prefix
    // finds that same first MoveArranger.
    EXPECT_LT(at("DoVandrelInit"), at("MoveArranger(16, 152, 1248, 672)"));
    EXPECT_LT(at("MoveArranger"), at("SetDragAndDropFlags"));
    EXPECT_LT(at("SetShownNumberFlag"), at("SetMatrixDefaultColor(1, 32)"));
    EXPECT_TRUE(Has(calls, "SetMetronomeWave(\"" + fresh.program + "metro.wav\")"));
  }
}

// The engine routines that start-up's own steps call through the bridge
// (the routines those call in turn aside), in the order of the steps: a step
// that leaves its routine out, or calls it out of turn, shows here.
TEST(StartUp, CallsTheBridgeRoutinesOfItsStepsInOrder) {
  // SetMatrixDefaultColor appears three times and MoveArranger twice, so the comparison counts
  // repeats as well as order.
  const Log steps = {// Engine start, the arranger's window, the 3D animator, the archive view.
                     "SetMasterBeatRate", "DoVandrelInit", "MoveArranger", "SetArrangerParent",
                     "Do3DInit", "CreateArchiveView",
                     // The flag registration.
                     "SetDragAndDropFlags", "SetSceneClipFlags", "SetContexMenuFlags",
                     "SetArchiveMouseFlags", "SetArrangerMouseFlags", "SetPositionFlags",
                     "SetScrollFlags", "SetQuickTippFlag", "SetShownNumberFlag",
                     // The generators' clip colours and the engine's files.
                     "SetMatrixDefaultColor", "SetMatrixDefaultColor", "SetMatrixDefaultColor",
                     "SetRawClipName", "SetMetronomeWave", "SetCountInWave", "SetTuneAFile",
                     // The first screen.
                     "SendProxyCommand", "MoveArranger"};
  ShellRig rig;
  EXPECT_EQ(rig.StartAndEnd(), 0);
  Log names;
  for (const std::string& call : rig.engine.Calls()) {
    // The routine name is the text before the first '('; a call without arguments keeps its whole
    // text.
    const std::string name = call.substr(0, call.find('('));
    if (std::find(steps.begin(), steps.end(), name) != steps.end()) names.push_back(name);
  }
  // The main loop's first pass follows: its calls stand after these.
  if (names.size() > steps.size()) names.resize(steps.size());
  // All recorded calls are kept so a failure prints them in full.
  const Log calls = rig.engine.Calls();
  EXPECT_EQ(names, steps) << testing::PrintToString(calls);
  // Arguments are checked by prefix: the 3D init's remaining arguments and the tune file's folder
  // are left open.
  for (const std::string& call : {std::string("Do3DInit(\"3DResources\", \"textures.erf\", "),
                                  "SetTuneAFile(\"" + rig.program + "TonA.Wav\")"}) {
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const std::string& c) {
      return c.rfind(call, 0) == 0;
    })) << call;
  }
}

TEST(StartUp, FailedEngineStartIsToldOnceTheMainScreenShows) {
  ShellRig rig;
  // The fake engine answers the engine start with -1, yet start-up still ends with 0.
  rig.engine.Answer("DoVandrelInit", -1);
  EXPECT_EQ(rig.StartAndEnd(), 0);
  const Log& log = rig.log;
  const auto push = std::find(log.begin(), log.end(), "skin.PushButton 1");
  // Finds the first messenger message shown with code -1.
  const auto told = std::find_if(log.begin(), log.end(), [](const std::string& e) {
    return e.rfind("messenger.ShowMessage -1 ", 0) == 0;
  });
  // The failure is told only after the main screen's first button press.
  EXPECT_LT(push, told);
  ASSERT_NE(told, log.end());
  // The message box tells it, once.
  EXPECT_NE(told->find("could not start"), std::string::npos) << *told;
  // Exactly one "messenger.Show..." entry may appear, so the failure is not told twice.
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& e) { return e.rfind("messenger.Show", 0) == 0; }),
            1);
}

}  // namespace
}  // namespace korvan::test::program
