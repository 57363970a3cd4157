// The generator screens' matrices, sound names and play cursors, and the
// jobs of the FX studio's playback, CD grabbing, recordings and effect LEDs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FollowSupport.h"
#include "shell/loop/ScreenJobs.h"

namespace korvan::test::program {
namespace {

enum : int32_t {
  kMatrix = 40,
  kBarStrip,
  kGeneratorPlay,
  kStopButton,
  kLevelMeter,
  kPlayTime,
  kProgressBar,
  kGrabStop,
  kFlash,
  kNoiseProgress,
  kNoiseStop,
};

class Sources : public IJobSources {
 public:
  int32_t streamed = 0;
  int32_t peak = 0;
  int32_t step = 0;
  int32_t recorded = 0;
  int32_t NoStreamedSamples() override { return streamed; }
  int32_t InputPeak() override { return peak; }
  int32_t SynthStepPos() override { return step; }
  int32_t SynthRecordLength() override { return recorded; }
};

class Sounds : public CatalogueModule {
 public:
  std::optional<std::string> DisplayName(int32_t record) override {
    const std::vector<std::string> names = {"", "deep bass", "", "hyper lead"};
    if (record < 0 || record >= int32_t(names.size())) return std::nullopt;
    return names[size_t(record)];
  }
};

class Editor : public WaveEditorElement {
 public:
  Log calls;
  void UserFunction(const std::string& command) override { calls.push_back(command); }
  void UserFunctionL(const std::string& command, int32_t value) override {
    calls.push_back(command + " " + std::to_string(value));
  }
};

class Studio : public RecordingStudioModule {
 public:
  int32_t timerSteps = 0;
  void OnTimer() override { ++timerSteps; }
};

class FxStudio : public SampleEditorModule {
 public:
  int32_t sweeps = 0;
  void SetPowerSweepDisplay() override { ++sweeps; }
};

class Cd : public CdPlayerModule {
 public:
  int32_t position = 0;
  int32_t GetCDPosition() override { return position; }
};

class JobRig : public FollowRig {
 public:
  JobRig() {
    UniMatrix::jobSources = &sources;
    UniMatrix::catalogue = &sounds;
    UniMatrix::fxWaveEditor = &editor;
    UniMatrix::modules.recordingStudio = &studio;
    UniMatrix::modules.sampleEditor = &fx;
    UniMatrix::modules.cdPlayer = &cd;
    UniMatrix::hyperMatrixState.assign(400, 0);
    for (GeneratorModule* g : {static_cast<GeneratorModule*>(UniMatrix::modules.hyperGenerator),
                               UniMatrix::modules.bassGenerator,
                               static_cast<GeneratorModule*>(UniMatrix::modules.drumMatrix),
                               static_cast<GeneratorModule*>(UniMatrix::modules.noiseGenerator)}) {
      g->MATRIX_I = kMatrix;
      g->TAKTLEISTE_I = kBarStrip;
      g->PLAY_I = kGeneratorPlay;
    }
    fx.STOP_I = kStopButton;
    studio.VOLUME_PEGEL01_I = kLevelMeter;
    studio.PLAYTIME_I = kPlayTime;
    studio.PROGRESSBAR_I = kProgressBar;
    studio.GRABBING_STOP_I = kGrabStop;
    studio.FLASH_I = kFlash;
    UniMatrix::modules.noiseGenerator->PROGRESS_I = kNoiseProgress;
    UniMatrix::modules.noiseGenerator->STOP_I = kNoiseStop;
    log.clear();
  }
  // The skin's calls of that name, without it.
  Log Skinned(const std::string& name) const { return Only(log, "skin." + name + " "); }

  Sources sources;
  Sounds sounds;
  Editor editor;
  Studio studio;
  FxStudio fx;
  Cd cd;
};

TEST(GeneratorScreens, AShownGeneratorScreenGetsTheEnginesWholeMatrix) {
  JobRig rig;
  rig.organizer.actualScene = "HYPERGENERATOR";
  UniMatrix::ShowGeneratorMatrix();
  // The fake engine numbers the cells 1 to 400, row by row.
  ASSERT_EQ(rig.skin.cells.size(), 400U);
  EXPECT_EQ(rig.skin.cells.front(), "40 1,1=1");
  EXPECT_EQ(rig.skin.cells[17], "40 2,2=18");
  EXPECT_EQ(rig.skin.cells.back(), "40 16,25=400");
  EXPECT_EQ(Only(rig.log, "skin.UniversalBefehl YR_ResetDrumMatrix"), Log{" i40"});
  EXPECT_TRUE(Has(rig.engine.Calls(), "HyperGetMatrixState(25, 16)"));
  // No flag was needed, none is cleared, the name stays.
  EXPECT_EQ(UniMatrix::hyperClipFlag, 0);
  EXPECT_TRUE(rig.skin.shownTexts.empty());

  // A grid that is not 16 columns wide only clears the element.
  rig.skin.cells.clear();
  EXPECT_EQ(UniMatrix::ShowMatrixState(kMatrix, UniMatrix::matrixStateGrid, 25, 8), 0);
  EXPECT_TRUE(rig.skin.cells.empty());
}

TEST(GeneratorScreens, AFlaggedChangeRedrawsTheMatrixAndTheSoundNameOnce) {
  struct Case {
    const char* scene;
    int32_t bar;
    int32_t soundAtBar;  // record chosen at the bar; record 3 was chosen last
    size_t cells;
    const char* name;  // empty: the name display is untouched
    int32_t flagAfter;
  };
  const Case cases[] = {
      {"HYPERGENERATOR", 2, 1, 400, "DEEP BASS", 0},
      // A sound without a name: the one chosen last.
      {"HYPERGENERATOR", 2, 2, 400, "HYPER LEAD", 0},
      // A bar or record the catalogue does not hold keeps the name.
      {"HYPERGENERATOR", 1001, 1, 400, "", 0},
      {"HYPERGENERATOR", 2, 99, 400, "", 0},
      // Elsewhere the flag waits for its screen.
      {"MAIN", 2, 1, 0, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " bar " + std::to_string(c.bar));
    JobRig rig;
    rig.organizer.actualScene = c.scene;
    UniMatrix::currentBar = c.bar;
    UniMatrix::hyperSoundAtBar[0] = 3;
    UniMatrix::hyperSoundAtBar[2] = c.soundAtBar;
    UniMatrix::displayTexts[5].nameText = "before";
    UniMatrix::hyperClipFlag = 1;
    UniMatrix::UpdateSceneClip();
    EXPECT_EQ(rig.skin.cells.size(), c.cells);
    EXPECT_EQ(UniMatrix::hyperClipFlag, c.flagAfter);
    const bool named = *c.name != '\0';
    EXPECT_EQ(UniMatrix::displayTexts[5].nameText, named ? c.name : "before");
    EXPECT_EQ(Has(rig.log, "skin.SetText " + std::to_string(kNameDisplay) + " " + c.name), named);
    // Served once: the next pass draws nothing.
    rig.skin.cells.clear();
    UniMatrix::UpdateSceneClip();
    EXPECT_TRUE(rig.skin.cells.empty());
  }
}

TEST(GeneratorScreens, PlayCursorsFollowTheSongOrAOneBarPreview) {
  struct Case {
    const char* name;
    bool looping;
    bool songPlays;
    double position;  // play position, or offline position of a preview
    Log skin;
    bool stopped;
  };
  const Case cases[] = {
      // Song or loop: the time since the song's start (2), whatever the
      // generator's own start (1).
      {"loop", true, false, 10.5, {"PlayMe 41 d8.5 d4", "PlayMe 40 d8.5 d4"}, false},
      {"song", false, true, 10.5, {"PlayMe 41 d8.5 d4", "PlayMe 40 d8.5 d4"}, false},
      // A preview: the time since the generator's start, until four beats.
      {"preview", false, false, 4.5, {"PlayMe 41 d3.5 d4", "PlayMe 40 d3.5 d4"}, false},
      {"preview ends", false, false, 5.0, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobRig rig;
    GeneratorModule& hyper = *UniMatrix::modules.hyperGenerator;
    hyper.isLoopy = c.looping;
    hyper.playStart = 1.0;
    hyper.matrixPlay = true;
    rig.Arranger().isPlaying = c.songPlays;
    rig.Arranger().playStart = 2.0;
    rig.engine.Answer("GetPlayPos", 0, c.position);
    rig.engine.Answer("GetOfflinePlayPos", 0, c.position);
    UniMatrix::SyncHyperPlay();
    EXPECT_EQ(Only(rig.log, "skin."), c.skin);
    EXPECT_EQ(hyper.matrixStop, c.stopped);
    EXPECT_EQ(Has(rig.engine.Calls(), "MainPlay(0)"), c.stopped);
  }
}

TEST(GeneratorScreens, TheNoiseGeneratorsCursorFollowsTheSynthesizersStep) {
  JobRig rig;
  rig.sources.step = 7;
  UniMatrix::SyncNoisePlay();
  EXPECT_EQ(Only(rig.log, "skin."), (Log{"PlayMe 41 d7.1 d16", "PlayMe 40 d7.1 d16"}));
}

TEST(GeneratorScreens, StopRequestsAreServedOnePerPass) {
  JobRig rig;
  const AppModules& m = UniMatrix::modules;
  m.bassGenerator->matrixStop = m.bassGenerator->matrixPlay = true;
  m.hyperGenerator->matrixStop = m.hyperGenerator->matrixPlay = true;
  m.bassGenerator->PLAY_I = 77;
  const Log hyperStop = {"StopMe 40", "StopMe 41", "SetButtonStateSilent 42 passive"};
  const Log bassStop = {"StopMe 40", "StopMe 41", "SetButtonStateSilent 77 passive"};
  UniMatrix::StopMatrixDisplays();
  EXPECT_EQ(Only(rig.log, "skin."), hyperStop);
  EXPECT_FALSE(m.hyperGenerator->matrixStop || m.hyperGenerator->matrixPlay);
  EXPECT_TRUE(m.bassGenerator->matrixStop);
  rig.log.clear();
  UniMatrix::StopMatrixDisplays();
  EXPECT_EQ(Only(rig.log, "skin."), bassStop);
  rig.log.clear();
  UniMatrix::StopMatrixDisplays();
  EXPECT_TRUE(rig.log.empty());
}

TEST(RecordingJobs, TheFxStudiosEditorFollowsTheStreamedSamples) {
  JobRig rig;
  UniMatrix::lastStreamedCount = 100;
  rig.sources.streamed = 400;
  UniMatrix::UpdateSampleEditorPlay();
  EXPECT_EQ(rig.editor.calls, Log{"StreamToNowhere 300"});
  EXPECT_EQ(rig.fx.sweeps, 1);
  // The sample started again (a loop): back to its start, then the new count.
  rig.editor.calls.clear();
  rig.sources.streamed = 250;
  rig.platform.clock += 50;  // the sweep display waits 100 ms
  UniMatrix::UpdateSampleEditorPlay();
  EXPECT_EQ(rig.editor.calls, (Log{"Stop", "Play", "StreamToNowhere 250"}));
  EXPECT_EQ(UniMatrix::lastStreamedCount, 250);
  EXPECT_EQ(rig.fx.sweeps, 1);
  rig.platform.clock += 51;
  UniMatrix::UpdateSampleEditorPlay();
  EXPECT_EQ(rig.fx.sweeps, 2);
  // The engine failed: the STOP button is let go, the count stays.
  rig.editor.calls.clear();
  rig.sources.streamed = -1;
  UniMatrix::UpdateSampleEditorPlay();
  EXPECT_TRUE(rig.editor.calls.empty());
  EXPECT_TRUE(Has(rig.log, "skin.SetButtonState " + std::to_string(kStopButton) + " passive"));
  EXPECT_EQ(UniMatrix::lastStreamedCount, 250);
}

TEST(RecordingJobs, AGrabShowsLevelTimeAndProgressAndStopsPastTheTitle) {
  struct Case {
    int32_t peak;
    int32_t level;
    int32_t cdPosition;  // the title starts at 1000 ms and lasts 60000 ms
    double length;
    bool stops;
    const char* progress;  // empty: the bar keeps its value
  };
  const Case cases[] = {
      {32767, 1000, 31000, 60000, false, "46 d500"},
      // Exactly at the title's end: no stop yet.
      {16384, 500, 61000, 60000, false, "46 d1000"},
      // 1 ms past it: the grab stops; above 1000 the bar keeps its value.
      {0, 0, 61001, 60000, true, ""},
      // A title without length keeps the progress it had (250).
      {0, 0, 2000, 0, true, "46 d250"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cdPosition);
    JobRig rig;
    rig.sources.peak = c.peak;
    rig.cd.position = c.cdPosition;
    rig.studio.offsetTitel = 1000;
    rig.studio.playLength = c.length;
    rig.studio.pos = 250;
    UniMatrix::UpdateCDGrab();
    EXPECT_TRUE(Has(rig.log, "skin.SetScrollerPromilleSilent 44 " + std::to_string(c.level)));
    EXPECT_EQ(Has(rig.log, "skin.PushButton " + std::to_string(kGrabStop)), c.stops);
    EXPECT_EQ(rig.studio.playPosTitel, c.cdPosition - 1000);
    EXPECT_EQ(rig.Skinned("SetScrollerValueSilent"), *c.progress ? Log{c.progress} : Log{});
  }
}

TEST(RecordingJobs, ANoiseRecordingStopsInThePassThatReachesItsLength) {
  struct Case {
    int32_t recorded;
    int32_t absLength;
    const char* phase;  // empty: none set
    bool stops;
  };
  const Case cases[] = {
      // Two bars (2^1) of 4 phases from phase 3: 2 x 0.5 x 4 + 3.
      {1000, 2000, "49 7", false},
      {2000, 2000, "49 11", true},
      // No length to span: the phase stays.
      {2500, 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recorded);
    JobRig rig;
    NoiseGeneratorModule& noise = *UniMatrix::modules.noiseGenerator;
    noise.rec = true;
    noise.recLength = 2000;
    noise.absLength = c.absLength;
    noise.barListIndex = 1;
    noise.minVal = 3;
    rig.sources.recorded = c.recorded;
    UniMatrix::UpdateNoiseRecording();
    EXPECT_EQ(noise.recPos, c.recorded);
    EXPECT_EQ(rig.Skinned("Animation_SetPhase"), *c.phase ? Log{c.phase} : Log{});
    EXPECT_EQ(noise.rec, !c.stops);
    EXPECT_EQ(Has(rig.log, "skin.PushButton " + std::to_string(kNoiseStop)), c.stops);
  }
}

TEST(RecordingJobs, TheRecordingLightAndTheLedsShareOneTickOf125Milliseconds) {
  JobRig rig;
  rig.studio.flashAll = 4;
  rig.studio.flashCount = 6;
  UniMatrix::loopTime = rig.platform.clock;
  UniMatrix::UpdateRecordingFlash();
  EXPECT_EQ(rig.Skinned("Animation_SetPhase"), Log{"48 4"});  // 7 mod 4 + 1
  EXPECT_EQ(rig.studio.timerSteps, 1);
  // The LEDs find the tick taken in the same pass.
  rig.organizer.actualScene = "MIXER";
  UniMatrix::ledCollMX = {"mxEffects2", "MXBOOSTER1"};
  UniMatrix::modules.mixer->BO_LED_ACTIVE01_I = 61;
  UniMatrix::modules.mixer->EFF_LED_ACTIVE01_I = 62;
  UniMatrix::modules.mixer->BO_LED_ACTIVE02_I = 63;
  UniMatrix::modules.mixer->EFF_LED_ACTIVE02_I = 64;
  rig.log.clear();
  UniMatrix::AnimateEffectLeds();
  EXPECT_TRUE(rig.log.empty());
  // 125 ms later: each lit LED gets a lit phase, 2 to 13.
  rig.platform.clock += 126;
  UniMatrix::loopTime = rig.platform.clock;
  UniMatrix::AnimateEffectLeds();
  const Log phases = rig.Skinned("Animation_SetPhase");
  ASSERT_EQ(phases.size(), 4U);
  for (size_t i = 0; i < phases.size(); ++i) {
    EXPECT_EQ(phases[i].substr(0, 3), std::to_string(61 + i) + " ");
    const int32_t phase = std::stoi(phases[i].substr(3));
    EXPECT_GE(phase, 2);
    EXPECT_LE(phase, 13);
  }
  // A light without phases keeps its phase.
  rig.studio.flashAll = 0;
  rig.log.clear();
  rig.platform.clock += 126;
  UniMatrix::loopTime = rig.platform.clock;
  UniMatrix::UpdateRecordingFlash();
  EXPECT_EQ(rig.studio.flashCount, 8);
  // Another screen uses the tick up and animates nothing.
  rig.platform.clock += 126;
  UniMatrix::loopTime = rig.platform.clock;
  rig.organizer.actualScene = "MAIN";
  UniMatrix::AnimateEffectLeds();
  rig.organizer.actualScene = "MIXER";
  UniMatrix::AnimateEffectLeds();
  EXPECT_TRUE(rig.log.empty());
}

}  // namespace
}  // namespace korvan::test::program
