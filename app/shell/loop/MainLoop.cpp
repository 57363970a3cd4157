// The application main loop: each pass pumps the window messages, runs the
// skin engine's pass and then the jobs in a fixed order; the end flag ends
// it, and shutdown saves the settings and releases everything.
#include <cstdint>
#include <string>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/handlers/DragsAndDrops.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/loop/EngineFollow.h"
#include "shell/loop/MainLoopJobs.h"
#include "shell/seams/Machine.h"
#include "shell/seams/ShellPlatform.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "shell/startup/Steps.h"

namespace korvan::UniMatrix {

using shellstep::Need;
using shellstep::Step;

namespace {

constexpr int32_t kGlobale = 2;
constexpr int32_t kLeftButton = 1;  // the virtual-key code of the left mouse button

IShellSkin& Skin() { return Need(Shell().skin, "skin engine"); }
IMachine& Platform() { return Need(Shell().platform, "platform"); }
zv_Vandrel& Bridge() { return Need(bridge, "engine bridge"); }
IMainLoopJobs& Jobs() { return Need(Shell().jobs, "main-loop jobs"); }

// A job when its condition holds; a condition that cannot be read skips it.
template <class Condition, class Job>
void When(const char* what, Condition&& condition, Job&& job) {
  Step(what, [&] {
    if (condition()) job();
  });
}

bool SceneIs(const std::string& scene) {
  return EqualsText(Need(organizer, "scene organizer").actualScene, scene);
}

// The generator whose screen is shown follows the playback; at most one.
void SyncGenerators() {
  const AppModules& m = modules;
  IMainLoopJobs& jobs = Jobs();
  const bool arrangerPlays = m.arranger && m.arranger->isPlaying;
  if (SceneIs(hyperGeneratorScene) &&
      (Need(m.hyperGenerator, "hyper generator").matrixPlay || arrangerPlays)) {
    jobs.SyncHyperPlay();
  } else if (SceneIs(bassGeneratorScene) &&
             (Need(m.bassGenerator, "bass generator").matrixPlay || arrangerPlays)) {
    jobs.SyncBassPlay();
  } else if (SceneIs(noiseGeneratorScene) && Need(m.noiseGenerator, "noise generator").matrixPlay) {
    jobs.SyncNoisePlay();
  } else if (SceneIs(drumMatrixScene) &&
             (Need(m.drumMatrix, "drum matrix").matrixPlay || arrangerPlays)) {
    jobs.SyncDrumMatrixPlay();
  }
}

// Resting: when a pass finds nothing that moves by itself and nobody touched
// the program since the pass before, the next pass's pump waits up to this
// long for a message instead of the loop turning every 10 ms; any input,
// window event, timer or posted call ends the wait at once.
constexpr int32_t kRestMilliseconds = 50;

// What the previous pass saw: the window activity and the play position.
struct RestWatch {
  uint64_t activity = 0;
  double position = -1.0;
  bool valid = false;
};
RestWatch lastSeen;
bool restNext = false;

bool AnyFlagSet() {
  for (const int32_t flag :
       {dropFlag, dragFlag, clipVolumeFlag, archiveMenuFlag, arrangerCloseFlag, arrangerClickFlag,
        arrangerSpareFlag, archiveCloseFlag, archiveReleaseFlag, archivePreviewFlag, newBarFlag,
        newTrackFlag, quickTippFlag, shownNumberFlag}) {
    if (flag != 0) return true;
  }
  return false;
}

// The jobs of the loop have nothing to do until something happens: nothing
// plays, records, winds, drags, exports or flickers, and no engine flag waits.
// A module that is missing counts as busy.
bool JobsAtRest() {
  const AppModules& m = modules;
  if (organizer == nullptr) return false;
  if (!firstPassDone || cdCheckFlag || mixLoadFlag || AnyFlagSet()) return false;
  if (windKeyHeld || rewindKeyHeld || stepForwardHeld || stepBackHeld) return false;
  if (volumeScrollerShown || WebDropsRunning()) return false;
  if (dragDrop == nullptr || dragDrop->isDrag) return false;
  if (m.arranger == nullptr || m.arranger->isPlaying || m.arranger->ichScrolleHorizontal) {
    return false;
  }
  if (m.hyperGenerator == nullptr || m.hyperGenerator->matrixPlay) return false;
  if (m.bassGenerator == nullptr || m.bassGenerator->matrixPlay) return false;
  if (m.drumMatrix == nullptr || m.drumMatrix->matrixPlay) return false;
  if (m.noiseGenerator == nullptr || m.noiseGenerator->matrixPlay || m.noiseGenerator->rec) {
    return false;
  }
  if (m.sampleEditor == nullptr || m.sampleEditor->playEditor) return false;
  if (m.recordingStudio == nullptr) return false;
  const RecordingStudioModule& studio = *m.recordingStudio;
  if (studio.rec || studio.grabPlay || studio.RS.isPlaying) return false;
  if (m.videoExport == nullptr || m.videoExport->exportingVideo) return false;
  if (SceneIs(drumPadsScene)) return false;
  if ((SceneIs("MIXER") && !ledCollMX.empty()) || (SceneIs("FXBOX") && !ledCollFX.empty())) {
    return false;
  }
  return !Platform().MouseButtonHeld();
}

// Whether the next pass may rest: the jobs and the skin engine at rest, and
// no window event, GL frame or move of the play position since the pass
// before.
bool LoopAtRest(double position) {
  const RestWatch seen{Platform().WindowActivity(), position, true};
  const bool unchanged =
      lastSeen.valid && seen.activity == lastSeen.activity && seen.position == lastSeen.position;
  lastSeen = seen;
  return unchanged && JobsAtRest() && Skin().AtRest();
}

}  // namespace

void ResetLoopRest() {
  lastSeen = RestWatch{};
  restNext = false;
  restingPass = false;
}

int RunMainLoop() {
  InitMainLoop();
  while (RunLoopPass()) {
  }
  LoopEnd();
  return Shutdown();
}

bool RunLoopPass() {
  const AppModules& m = modules;
  restingPass = restNext;
  restNext = false;
  // 1, 2. Events handled in the pump may end the program before anything
  // else of the pass runs; so does the session's end request. A resting pass
  // waits for the next message first.
  Step("pump", [&] {
    if (restingPass) Platform().WaitForMessages(kRestMilliseconds);
    Platform().PumpMessages();
    if (Platform().EndRequested()) endProgram = true;
  });
  if (endProgram) return false;
  // 3 to 6.
  Step("skin pass", [&] { Skin().MainLoop(); });
  if (!firstPassDone) FirstLoopPass();
  if (cdCheckFlag) RunSoundCDCheck();
  if (mixLoadFlag) MixPersistenzenUebernehmen();
  // 7 to 9.
  Step("play position", [&] { Jobs().UpdatePlayPosition(); });
  Step("engine windows", [&] { Jobs().UpdateEngineWindows(); });
  double position = -1.0;
  Step("play position of the generators", [&] { Bridge().R_GetPlayPos(position); });
  Step("mix length", [&] { mixLength = Bridge().R_GetMixLength(); });
  Step("loop time", [&] { loopTime = Platform().Clock(); });
  // 10 to 25. The engine's flags.
  When(
      "drop", [&] { return dropFlag == 1; }, [&] { Jobs().HandleEngineDrop(); });
  When(
      "drag", [&] { return dragFlag == 1; }, [&] { Jobs().HandleEngineDragStart(); });
  When(
      "drag image", [&] { return Need(dragDrop, "drag form").isDrag; },
      [&] { Jobs().MoveDragImage(); });
  When(
      "web drops", [&] { return WebDropsRunning(); }, [&] { Jobs().PollWebDrops(); });
  volumeScrollerShownNow = false;
  When(
      "clip volume", [&] { return clipVolumeFlag != 0; }, [&] { Jobs().ShowClipVolumePopup(); });
  When(
      "popup hide", [&] { return volumeScrollerShown; }, [&] { Jobs().AutoHideClipVolumePopup(); });
  When(
      "archive menu", [&] { return archiveMenuFlag != 0; },
      [&] { Jobs().ShowArchiveContextMenu(); });
  When(
      "arranger close", [&] { return arrangerCloseFlag != 0; },
      [&] { Jobs().CloseClipVolumePopup(); });
  When(
      "arranger click", [&] { return arrangerClickFlag != 0; },
      [&] { Jobs().HandleArrangerClick(); });
  When(
      "arranger spare", [&] { return arrangerSpareFlag != 0; },
      [&] { Jobs().ClearArrangerSpareFlag(); });
  When(
      "archive close", [&] { return archiveCloseFlag != 0; },
      [&] { Jobs().CloseClipVolumePopup(); });
  When(
      "archive release",
      [&] { return platformServices->AsyncKeyState(kLeftButton) >= 0 && archiveReleaseFlag != 0; },
      [&] { Jobs().CloseClipVolumePopupOnRelease(); });
  When(
      "archive preview", [&] { return archivePreviewFlag != 0; },
      [&] { Jobs().PreviewArchiveSample(); });
  When(
      "new bar", [&] { return newBarFlag != 0; }, [&] { Jobs().FollowNewBar(); });
  When(
      "new track", [&] { return newTrackFlag != 0; }, [&] { Jobs().FollowNewTrack(); });
  Step("quicktip", [&] {
    // The engine's requests are dropped while quicktips are off.
    if (quickTipsOn) {
      Jobs().ShowEngineQuickTip();
    } else {
      quickTippFlag = 0;
    }
  });
  When(
      "shown number", [&] { return shownNumberFlag != 0; }, [&] { Jobs().ShowEngineNumber(); });
  // 26 to 28.
  When(
      "editor play", [&] { return Need(m.sampleEditor, "sample editor").playEditor; },
      [&] { Jobs().UpdateSampleEditorPlay(); });
  Step("generator sync", [&] { SyncGenerators(); });
  Step("matrix displays", [&] { Jobs().StopMatrixDisplays(); });
  // 29, 30. Transport keys and steps.
  Step("wind keys", [&] {
    const ArrangerModule& arranger = Need(m.arranger, "arranger");
    Jobs().HandleWindKeys(arranger.WIND_I, arranger.REWIND_I);
  });
  When(
      "wind", [&] { return windKeyHeld; }, [&] { Jobs().WindStep(); });
  When(
      "step forward", [&] { return stepForwardHeld; }, [&] { Jobs().StepBarForward(); });
  When(
      "rewind", [&] { return rewindKeyHeld; }, [&] { Jobs().RewindStep(); });
  When(
      "step back", [&] { return stepBackHeld; }, [&] { Jobs().StepBarBack(); });
  // 31 to 35. Pads, grabbing, recording.
  When(
      "drum pads", [&] { return SceneIs(drumPadsScene); }, [&] { Jobs().CheckDrums(); });
  When(
      "CD grab",
      [&] {
        const RecordingStudioModule& rs = Need(m.recordingStudio, "recording studio");
        return rs.grabPlay && !rs.reverse && !rs.forward;
      },
      [&] { Jobs().UpdateCDGrab(); });
  When(
      "recording light", [&] { return Need(m.recordingStudio, "recording studio").rec; },
      [&] { Jobs().UpdateRecordingFlash(); });
  When(
      "take player", [&] { return Need(m.recordingStudio, "recording studio").RS.isPlaying; },
      [&] { Jobs().WavPlayerOnTimer(); });
  Step("noise recording", [&] {
    NoiseGeneratorModule& noise = Need(m.noiseGenerator, "noise generator");
    if (noise.rec) {
      Jobs().UpdateNoiseRecording();
    } else {
      // The length selector is usable whenever the generator does not record.
      Skin().UniversalBefehl("YR_UnlockButton", {noise.LENGTH_COMBO_I});
    }
  });
  // 36 to 38.
  Step("effect LEDs", [&] { Jobs().AnimateEffectLeds(); });
  Step("CD titles", [&] {
    RecordingStudioModule& rs = Need(m.recordingStudio, "recording studio");
    if (SceneIs(recordingStudioScene) && EqualsText(rs.actualSubScene, "RECORDINGGRAB") &&
        ClockDiff(loopTime, uint32_t(rs.check)) > 0) {
      Jobs().FillTitleList();
      rs.check = int32_t(Platform().Clock() + 2000u);
    }
  });
  When(
      "video export", [&] { return Need(m.videoExport, "video export").exportingVideo; },
      [&] { Jobs().UpdateVideoProgress(); });
  // 39. After a jump to the start or the end, soft scrolling comes back once
  // the button is up.
  Step("soft scroll", [&] {
    ArrangerModule& arranger = Need(m.arranger, "arranger");
    if (arranger.ichScrolleHorizontal && !IsKeyPressed("MausLinks")) {
      Bridge().R_SendProxyCommand("SoftScrollOn", 0);
      arranger.ichScrolleHorizontal = false;
    }
  });
  Step("rest", [&] { restNext = LoopAtRest(position); });
  return true;
}

void LoopEnd() {
  // Transfers still running end here; what they fetched is removed.
  CancelWebDrops();
  Step("free quicktip", [&] { Skin().FreeQuicktip_Hide(); });
  CloseLogFile();
  Step("StartMix", [&] {
    Need(persistenceMaster, "persistence").SetPersistantValue(kGlobale, "StartMix", actualMix);
  });
}

int Shutdown() {
  // 1, 2. The settings first, so that no later failure loses them.
  GlobalPersistenzenSchreiben();
  Step("persistence file", [&] { Skin().PersistenzSchreiben(); });
  // 3 to 5.
  // Nothing here waits for a fixed time: the hidden window, the engine's
  // threads and the display mode are done when their calls return, and the
  // last messages are handled by pumping alone.
  Step("YR_SetAppInvisible", [&] { Skin().UniversalBefehl("YR_SetAppInvisible", {}); });
  Step("synthesizer", [&] {
    if (modules.noiseGenerator != nullptr && modules.noiseGenerator->fnLoaded) {
      Platform().SynthCleanup();
    }
  });
  // 6, 7: the speech form, the wave-editor elements, the players and the
  // preview form go with their modules.
  // 8, 9. The engine's windows leave the scene windows before these go.
  Step("archive parent", [&] { Bridge().R_SetArchiveParent(0, 0); });
  Step("arranger parent", [&] { Bridge().R_SetArrangerParent(0, 0); });
  Step("engine clean-up", [&] { Bridge().R_DoVandrelCleanUp(); });
  // 10 to 12. The display mode of start-up comes back.
  Step("display mode", [&] {
    if (ToolBox().isSwitched) ToolBox().SwitchBit(true);
  });
  Step("screen mode", [&] { Platform().ScreenModeExit(); });
  // 13 to 16. The skin engine's objects; the engine object itself goes
  // with the program's parts.
  Step("skin release", [&] { Skin().UnloadAll(); });
  // 17. The last messages.
  for (int pass = 0; pass < 101; ++pass) Step("final pump", [&] { Platform().PumpMessages(); });
  // 18.
  return 0;
}

}  // namespace korvan::UniMatrix
