/*
 * Checks RunLoopPass and the shutdown that follows the loop. A pass pumps messages, runs the skin
 * engine's pass, and then runs the engine jobs in a fixed order, each guarded by flags, by the
 * screen shown or by play state. A pass waits for a message once nothing has changed, and an end
 * request stops it at the pump. Shutdown writes the settings before the engine is released and
 * restores the screen depth. Each case reads the platform, skin and job entries of the rig's log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "StartUpSupport.h"
#include "foundation/windows/ScreenModes.h"
#include "shell/loop/EngineFollow.h"

namespace korvan::test::program {
namespace {

// Keeps the jobs whose names are in the set, in log order and with repeats.
Log Picked(const Log& jobs, const std::set<std::string>& names) {
  Log out;
  for (const std::string& job : jobs) {
    if (names.count(job) != 0) out.push_back(job);
  }
  return out;
}

TEST(MainLoop, APassRunsItsJobsInTheirOrder) {
  ShellRig rig;
  rig.SetUpProduct();
  const AppModules& m = UniMatrix::modules;
  // Every condition holds, on the hyper generator's screen.
  UniMatrix::firstPassDone = true;
  // Every engine flag is set, so that each flag-guarded job runs in the one pass.
  for (int32_t* flag :
       {&UniMatrix::dropFlag, &UniMatrix::dragFlag, &UniMatrix::clipVolumeFlag,
        &UniMatrix::archiveMenuFlag, &UniMatrix::arrangerCloseFlag, &UniMatrix::arrangerClickFlag,
        &UniMatrix::arrangerSpareFlag, &UniMatrix::archiveCloseFlag, &UniMatrix::archiveReleaseFlag,
        &UniMatrix::archivePreviewFlag, &UniMatrix::newBarFlag, &UniMatrix::newTrackFlag,
        &UniMatrix::shownNumberFlag}) {
    *flag = 1;
  }
  for (bool* on :
       {&UniMatrix::volumeScrollerShown, &UniMatrix::quickTipsOn, &UniMatrix::windKeyHeld,
        &UniMatrix::stepForwardHeld, &UniMatrix::rewindKeyHeld, &UniMatrix::stepBackHeld,
        &UniMatrix::dragDrop->isDrag, &m.sampleEditor->playEditor, &m.hyperGenerator->matrixPlay,
        &m.recordingStudio->grabPlay, &m.recordingStudio->rec, &m.recordingStudio->RS.isPlaying,
        &m.noiseGenerator->rec, &m.videoExport->exportingVideo}) {
    *on = true;
  }
  // The hyper generator's screen selects SyncHyperPlay among the generator sync jobs.
  rig.organizer.actualScene = "HYPERGENERATOR";
  // These two indices reach the wind-key job as its arguments, as "HandleWindKeys 7 8" shows.
  m.arranger->WIND_I = 7;
  m.arranger->REWIND_I = 8;

  EXPECT_TRUE(UniMatrix::RunLoopPass());
  EXPECT_EQ(rig.log[0], "platform.Pump");
  EXPECT_EQ(rig.log[1], "skin.MainLoop");
  // CloseClipVolumePopup appears twice because two separate flags each trigger it.
  EXPECT_EQ(Only(rig.log, "jobs."), (Log{"UpdatePlayPosition",
                                         "UpdateEngineWindows",
                                         "HandleEngineDrop",
                                         "HandleEngineDragStart",
                                         "MoveDragImage",
                                         "ShowClipVolumePopup",
                                         "AutoHideClipVolumePopup",
                                         "ShowArchiveContextMenu",
                                         "CloseClipVolumePopup",
                                         "HandleArrangerClick",
                                         "ClearArrangerSpareFlag",
                                         "CloseClipVolumePopup",
                                         "CloseClipVolumePopupOnRelease",
                                         "PreviewArchiveSample",
                                         "FollowNewBar",
                                         "FollowNewTrack",
                                         "ShowEngineQuickTip",
                                         "ShowEngineNumber",
                                         "UpdateSampleEditorPlay",
                                         "SyncHyperPlay",
                                         "StopMatrixDisplays",
                                         "HandleWindKeys 7 8",
                                         "WindStep",
                                         "StepBarForward",
                                         "RewindStep",
                                         "StepBarBack",
                                         "UpdateCDGrab",
                                         "UpdateRecordingFlash",
                                         "WavPlayerOnTimer",
                                         "UpdateNoiseRecording",
                                         "AnimateEffectLeds",
                                         "UpdateVideoProgress"}));
  // The pass records the clock at which it ran.
  EXPECT_EQ(UniMatrix::loopTime, rig.platform.clock);
}

TEST(MainLoop, TheScreenShownDecidesGeneratorSyncPadsAndTitleList) {
  struct Case {
    const char* scene;
    bool matrixPlays;  // the screen's own generator
    bool arrangerPlays;
    Log jobs;
  };
  // A generator screen syncs when its own generator or the song plays, but not when both or
  // neither play. The noise generator syncs only when its own generator plays. Scene names match
  // regardless of case, as "bassgenerator" shows.
  const Case cases[] = {
      {"HYPERGENERATOR", false, true, {"SyncHyperPlay"}},
      {"bassgenerator", true, false, {"SyncBassPlay"}},
      {"NOISEGENERATOR", false, true, {}},
      {"NOISEGENERATOR", true, false, {"SyncNoisePlay"}},
      {"DRUMMATRIX", false, true, {"SyncDrumMatrixPlay"}},
      {"HYPERGENERATOR", false, false, {}},
      {"MAIN", true, true, {}},
      {"DRUMPADS", false, false, {"CheckDrums"}},
      {"RECORDINGSTUDIO", false, false, {"FillTitleList"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.matrixPlays ? " matrix" : "") +
                 (c.arrangerPlays ? " arranger" : ""));
    ShellRig rig;
    rig.SetUpProduct();
    const AppModules& m = UniMatrix::modules;
    UniMatrix::firstPassDone = true;
    rig.organizer.actualScene = c.scene;
    for (GeneratorModule* g : std::initializer_list<GeneratorModule*>{
             m.hyperGenerator, m.bassGenerator, m.drumMatrix, m.noiseGenerator}) {
      g->matrixPlay = c.matrixPlays;
    }
    m.arranger->isPlaying = c.arrangerPlays;
    m.recordingStudio->actualSubScene = "RECORDINGGRAB";
    // The check mark is set just below the clock, as in the refresh test below.
    m.recordingStudio->check = int32_t(rig.platform.clock - 1);
    UniMatrix::RunLoopPass();
    EXPECT_EQ(Picked(Only(rig.log, "jobs."), {"SyncHyperPlay", "SyncBassPlay", "SyncNoisePlay",
                                              "SyncDrumMatrixPlay", "CheckDrums", "FillTitleList"}),
              c.jobs);
  }
}

TEST(MainLoop, TheTitleListRefreshesAtMostEveryTwoSeconds) {
  ShellRig rig;
  rig.SetUpProduct();
  RecordingStudioModule& studio = *UniMatrix::modules.recordingStudio;
  UniMatrix::firstPassDone = true;
  rig.organizer.actualScene = "RECORDINGSTUDIO";
  studio.actualSubScene = "RECORDINGGRAB";
  studio.check = int32_t(rig.platform.clock - 1);
  int refreshes = 0;
  // 300 passes at 10 ms each cover 3 seconds, which allows two refreshes.
  for (int pass = 0; pass < 300; ++pass) {  // 10 ms a pass: 3 seconds
    rig.log.clear();
    UniMatrix::RunLoopPass();
    rig.platform.Sleep(10);
    refreshes += int(Has(rig.log, "jobs.FillTitleList"));
  }
  EXPECT_EQ(refreshes, 2);
  // In the play sub-scene the title list is not refreshed.
  studio.actualSubScene = "RECORDINGPLAY";
  studio.check = 0;
  rig.log.clear();
  UniMatrix::RunLoopPass();
  EXPECT_FALSE(Has(rig.log, "jobs.FillTitleList"));
}

TEST(MainLoop, AnEndInThePumpStopsThePassBeforeTheSkinEngine) {
  struct Case {
    const char* name;
    bool inPump;
    bool sessionEnd;
  };
  for (const Case& c :
       {Case{"end answer in the pump", true, false}, Case{"SIGTERM", false, true}}) {
    SCOPED_TRACE(c.name);
    ShellRig rig;
    rig.SetUpProduct();
    // The end either comes in through the pump or is already requested by the session, as on
    // SIGTERM. In both cases the pass returns false after the pump alone.
    rig.platform.onPump = [&] { UniMatrix::endProgram = c.inPump; };
    rig.platform.endRequested = c.sessionEnd;
    EXPECT_FALSE(UniMatrix::RunLoopPass());
    EXPECT_EQ(rig.log, Log{"platform.Pump"});
    EXPECT_TRUE(UniMatrix::endProgram);
  }
}

TEST(MainLoop, AnEndLaterInAPassEndsAtTheNextPumpAndShutsDown) {
  ShellRig rig;
  rig.SetUpProduct();
  // The end is requested mid-pass, in the play-position job. The pass runs on to its last job, and
  // the next pump then leads straight into shutdown.
  rig.jobs.onPlayPosition = [] { UniMatrix::endProgram = true; };
  EXPECT_EQ(UniMatrix::RunMainLoop(), 0);
  const auto last = std::find(rig.log.begin(), rig.log.end(), "jobs.AnimateEffectLeds");
  ASSERT_NE(last, rig.log.end());
  EXPECT_EQ(*(last + 1), "platform.Pump");
  EXPECT_EQ(*(last + 2), "skin.FreeQuicktip_Hide");
  // Only one skin pass ran, so no second pass started after the end.
  EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "skin.MainLoop"), 1);
}

TEST(MainLoop, SoftScrollComesBackOnceTheButtonIsUp) {
  ShellRig rig;
  rig.SetUpProduct();
  rig.StartEngine();
  UniMatrix::firstPassDone = true;
  UniMatrix::modules.arranger->ichScrolleHorizontal = true;
  // Counts the engine calls that turn soft scroll back on.
  const auto softScrolls = [&] {
    const Log calls = rig.engine.Calls();
    return std::count(calls.begin(), calls.end(), "SendProxyCommand(\"SoftScrollOn\", 0)");
  };
  // While the left button is down, soft scroll stays off. The first pass after release turns it on
  // once, and later passes do not repeat it.
  rig.keys.leftButton = true;
  UniMatrix::RunLoopPass();
  EXPECT_EQ(softScrolls(), 0);
  rig.keys.leftButton = false;
  UniMatrix::RunLoopPass();
  EXPECT_EQ(softScrolls(), 1);
  UniMatrix::RunLoopPass();
  EXPECT_EQ(softScrolls(), 1);
}

// Nothing moves by itself and nobody touches the program: once a pass finds
// the window activity and the play position as the pass before did, the next
// pass's pump first waits for a message (50 ms at most) and the pass does not
// sleep besides. Anything that moves, waits or is held keeps the loop turning.
TEST(MainLoop, ALoopWithNothingToDoWaitsForTheNextMessage) {
  ShellRig rig;
  rig.SetUpProduct();
  rig.StartEngine();
  UniMatrix::firstPassDone = true;
  rig.skin.atRest = true;
  const auto waits = [&] {
    rig.log.clear();
    EXPECT_TRUE(UniMatrix::RunLoopPass());
    return !rig.log.empty() && rig.log.front() == "platform.Wait 50" && rig.log.size() > 1 &&
           rig.log[1] == "platform.Pump";
  };
  // The first pass has nothing to compare with. The second finds the same state and so arranges
  // for the third pass to wait.
  EXPECT_FALSE(waits());  // nothing seen before
  EXPECT_FALSE(waits());  // the same seen twice: the next pass rests
  EXPECT_TRUE(waits());
  EXPECT_TRUE(waits());

  // A resting pass is paced by its wait: the play-position job does not sleep.
  const uint32_t before = rig.platform.clock;
  // The job does not advance the clock, so it does not sleep.
  UniMatrix::UpdatePlayPosition();
  EXPECT_EQ(rig.platform.clock, before);

  const AppModules& m = UniMatrix::modules;
  struct Case {
    const char* name;
    std::function<void(bool)> set;
  };
  double beats = 0.0;
  // For each cause, the pass right after switching it on still shows the earlier decision, and the
  // one after must not wait. After switching it off, two passes are needed to see the same state
  // twice, and the third waits.
  for (const Case& c : {
           Case{"a window event or frame", [&](bool on) { rig.platform.activity += on; }},
           Case{"the play position moves",
                [&](bool on) {
                  // Each pass gets a new position, one beat further on.
                  if (on) rig.engine.Answer("GetPlayPos", 0, beats += 1.0);
                }},
           Case{"the skin engine animates", [&](bool on) { rig.skin.atRest = !on; }},
           Case{"a mouse button held", [&](bool on) { rig.platform.buttonHeld = on; }},
           Case{"an engine flag", [&](bool on) { UniMatrix::newBarFlag = on ? 1 : 0; }},
           Case{"the song plays", [&](bool on) { m.arranger->isPlaying = on; }},
           Case{"a wind key held", [&](bool on) { UniMatrix::windKeyHeld = on; }},
           Case{"a take records", [&](bool on) { m.recordingStudio->rec = on; }},
           Case{"a generator plays", [&](bool on) { m.hyperGenerator->matrixPlay = on; }},
           Case{"a video exports", [&](bool on) { m.videoExport->exportingVideo = on; }},
       }) {
    SCOPED_TRACE(c.name);
    c.set(true);
    waits();  // decided by the pass before
    EXPECT_FALSE(waits());
    c.set(false);
    waits();
    waits();
    EXPECT_TRUE(waits());
  }
}

TEST(MainLoop, QuicktipRequestsAreDroppedWhileQuicktipsAreOff) {
  ShellRig rig;
  rig.SetUpProduct();
  UniMatrix::firstPassDone = true;
  // quickTipsOn is left as set-up leaves it, so the request is cleared without a tip being shown.
  UniMatrix::quickTippFlag = 1;
  UniMatrix::RunLoopPass();
  EXPECT_EQ(UniMatrix::quickTippFlag, 0);
  EXPECT_FALSE(Has(rig.log, "jobs.ShowEngineQuickTip"));
}

TEST(MainLoop, ShutdownWritesTheSettingsBeforeTheEngineLetsGo) {
  ShellRig rig;
  rig.SetUpProduct();
  rig.StartEngine();
  UniMatrix::actualMix = "/songs/a.mix";
  UniMatrix::quickTipsOn = true;
  size_t callsAtWrite = 0;
  // Records how many engine calls had been made when the settings were written.
  rig.skin.onPersistenzSchreiben = [&] { callsAtWrite = rig.engine.Calls().size(); };
  // The loop is ended first, and Shutdown then runs on that state.
  UniMatrix::LoopEnd();
  const uint32_t clockBefore = rig.platform.clock;
  EXPECT_EQ(UniMatrix::Shutdown(), 0);
  EXPECT_EQ(rig.platform.clock, clockBefore);  // no fixed waits: only pumping

  const Log calls = rig.engine.Calls();
  // Only the parent resets and the clean-up follow the write, so the settings are written while
  // the engine is still attached.
  EXPECT_EQ(Log(calls.begin() + long(callsAtWrite), calls.end()),
            (Log{"SetArchiveParent(0, 0)", "SetArrangerParent(0, 0)", "DoVandrelCleanUp()"}));
  const std::string file = testsupport::ReadFile(rig.program + "persistence.ini");
  for (const char* entry :
       {"StartMix#\xB0_#/songs/a.mix%\xB0_%", "maName#\xB0_#/songs/a.mix%\xB0_%",
        "maQuickies#\xB0_#1%\xB0_%", "ledCollFX#\xB0_#FX_LED1%\xB0_%"}) {
    EXPECT_NE(file.find(entry), std::string::npos) << entry;
  }
  EXPECT_EQ(Only(rig.log, "skin."), (Log{"FreeQuicktip_Hide", "PersistenzSchreiben",
                                         "UniversalBefehl YR_SetAppInvisible", "UnloadAll"}));
  // Shutdown runs 101 pumps, and the clock check above shows that none of them is a fixed wait.
  EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "platform.Pump"), 101);
}

// The screen-mode routines as the tool box calls them.
class RecordingScreenModes : public IScreenModes {
 public:
  // One entry per mode routine called, with the colour depth it was given.
  Log calls;
  int32_t AScreenMode(int32_t w, int32_t h, int32_t bits) override { return Record("Mode", bits); }
  int32_t AScreenMode98(int32_t w, int32_t h, int32_t bits) override {
    return Record("Mode98", bits);
  }
  int32_t AScreenChange(int32_t w, int32_t h, int32_t bits) override {
    return Record("Change", bits);
  }
  // Leaving the screen mode is not recorded.
  int32_t AScreenExit() override { return 0; }

 private:
  int32_t Record(const char* what, int32_t bits) {
    calls.push_back(std::string(what) + " " + std::to_string(bits));
    return 0;
  }
};

TEST(MainLoop, ShutdownRestoresTheDisplayDepthOnlyAfterASwitch) {
  // At 32 bits the start switches to 16 and the end changes back to 32. At 16 bits no switch is
  // made in either direction.
  for (const int32_t depth : {32, 16}) {
    SCOPED_TRACE(depth);
    ShellRig rig;
    RecordingScreenModes modes;
    // Installed for this case only and removed before modes goes out of scope.
    ToolBox().SetScreenModes(&modes);
    rig.platform.depth = depth;
    EXPECT_EQ(rig.StartAndEnd(), 0);
    ToolBox().SetScreenModes(nullptr);
    EXPECT_EQ(modes.calls,
              depth == 16 ? Log{} : (Log{"Mode 16", "Change " + std::to_string(depth)}));
  }
}

}  // namespace
}  // namespace korvan::test::program
