// Start-up: UniMatrix::Main builds the application in a fixed order (single
// instance, skin engine, working folders, modules, scenes, engine, saved
// settings, main screen) and turns into the main loop.
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "bridge/VandrelLibrary.h"
#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQTextMaster.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "media/players/MediaNeighbours.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/seams/Machine.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "shell/startup/Steps.h"

namespace korvan::UniMatrix {

// Defined beside Main instead of in StartUpState.cpp; PumpForEngine calls it only while it holds a
// target, and ResetStartUpState does not touch it.
std::function<void(int32_t progress)> engineProgress;

using shellstep::Need;
using shellstep::Step;

namespace {

// Used as they stand when the text table cannot be read or has no entry for a key.
constexpr const char* kMinimumResolutionText = "Minimum resolution for this version is 800x600!";
constexpr const char* kMinimumResolutionTitle = "Korvan - Message";
// Main's exit code when the skin engine's init returns -1; a second instance ends with 0.
constexpr int kExitSkinUnreadable = 1;

// Each accessor goes through Need, which throws for a missing part; because they are called inside
// Step lambdas, a missing part makes only that step fail and get reported.
IShellSkin& Skin() { return Need(Shell().skin, "skin engine"); }
IMachine& Platform() { return Need(Shell().platform, "platform"); }
zv_Vandrel& Bridge() { return Need(bridge, "engine bridge"); }
SceneOrganizer& Organizer() { return Need(organizer, "scene organizer"); }

// Any other word, including the "WIN95" that debugForceWin95 forces, takes the reduced scene
// loading in Main.
bool NtFamily() {
  return EqualsText(windowsVersion, "WINNT") || EqualsText(windowsVersion, "WIN2000") ||
         EqualsText(windowsVersion, "WINXP");
}

// Long engine operations keep the windows alive through this.
void PumpForEngine(int32_t progress) {
  // The observer runs in its own step, so if it throws, the messages are still pumped; the
  // platform is checked directly rather than through Need because this runs outside any step.
  if (engineProgress) Step("engine progress", [&] { engineProgress(progress); });
  if (IMachine* platform = Shell().platform) platform->PumpMessages();
}

// The skin cannot be used: the minimum-resolution message from the program's
// own text table, with fixed texts where it has none.
void ShowMinimumResolution() {
  // The defaults are set first so that a failure anywhere in the text step still leaves a complete
  // message.
  std::string message = kMinimumResolutionText;
  std::string title = kMinimumResolutionTitle;
  Step("minimum resolution texts", [&] {
    YR_TextMaster texts;
    texts.SetToolObject(&SharedToolBox2());
    texts.ReadTexte(SharedToolBox2().AddPaths(appPath, "t_zorvo4"));
    const auto text = [&](const char* key, std::string& into) {
      const std::string found = texts.GetText(key);
      // An empty result or the key itself counts as no entry: if
      // GetText("K_MINIMUM_RESOLUTION_TITLE") gives back "K_MINIMUM_RESOLUTION_TITLE", the title
      // stays "Korvan - Message".
      if (!found.empty() && found != key) into = found;
    };
    text("K_MINIMUM_RESOLUTION_TEXT", message);
    text("K_MINIMUM_RESOLUTION_TITLE", title);
    texts.UnloadAll();
  });
  // Kept as a separate step so the message is shown even when reading the texts failed.
  Step("minimum resolution message", [&] { Platform().MessageBox(message, title); });
}

// A null module is skipped without a report; a FirstInit that throws is reported by Step, and the
// trace line is still written afterwards.
void FirstInitOf(IAppModule* module, const char* traceWord) {
  if (module == nullptr) return;  // not present in this product
  Step(traceWord, [&] { module->FirstInit(); });
  Trace(traceWord);
}

// Unlike FirstInitOf, a null module here is a failure, reported as "no " followed by the trace
// word; an empty trace word also skips the trace line.
void SecondInitOf(IAppModule* module, const char* traceWord) {
  Step(traceWord, [&] { Need(module, traceWord).SecondInit(); });
  if (traceWord[0] != '\0') Trace(traceWord);
}

// The index is looked up by name on every call, so a scene name that product set-up left unknown
// only makes this step fail.
void LoadScene(const std::string& name, const char* traceWord) {
  Step(traceWord, [&] { Organizer().SzeneLaden(Organizer().GetSceneIndex(name), true); });
  Trace(traceWord);
}

void MoveArranger() {
  // Without an arranger, element 0 is asked for, and the steps still run.
  const int32_t element = modules.arranger != nullptr ? modules.arranger->TRACKWINDOW_I : 0;
  int32_t left = 0, top = 0, width = 0, height = 0;
  // Each coordinate has its own step: one that fails stays 0 while the others are still read, and
  // the engine gets the rest.
  Step("track window left", [&] { left = Skin().GetElemetLeft(element); });
  Step("track window top", [&] { top = Skin().GetElemetTop(element); });
  Step("track window width", [&] { width = Skin().GetElemetWidth(element); });
  Step("track window height", [&] { height = Skin().GetElemetHeight(element); });
  Step("R_MoveArranger", [&] { Bridge().R_MoveArranger(left, top, width, height); });
}

// What stopped the engine from starting, for the user.
std::string EngineStartProblem(const zv_Vandrel& engine) {
  // Ready and NotStarted give an empty text, which TellEngineStartProblem takes to mean no
  // message.
  switch (engine.engineStartResult) {
    case EngineStart::Ready:
    case EngineStart::NotStarted:
      return {};
    case EngineStart::LibraryMissing:
      return "The sound engine library is missing or cannot be loaded:\r\n" +
             VandrelLibrary::DefaultPath();
    case EngineStart::RoutineMissing:
      return "The sound engine library has no start routine (DoVandrelInit):\r\n" +
             VandrelLibrary::DefaultPath();
    case EngineStart::Failed:
      return "The sound engine could not start its modules (Audio, Plivor) from:\r\n" +
             SharedToolBox2().AddPaths(appPath, "Modules");
  }
  // Reached only by a value outside the listed cases.
  return {};
}

// A failed engine start is told once, when the main screen shows; the
// program runs on without sound.
void TellEngineStartProblem() {
  Step("engine start message", [&] {
    const std::string problem = EngineStartProblem(Bridge());
    if (problem.empty()) return;
    MessageModule& message = Need(modules.message, "message box");
    // The answer code -1 reaches no answer handler (the answer-code test shows this), so closing
    // the box does nothing further.
    message.answerTo = -1;
    message.ShowMessage(textTitle, problem + "\r\n\r\nKorvan runs on without sound.", textOk, "",
                        "", "", false);
  });
}

}  // namespace

int Main() {
  // 1. The task-bar form, off the screen.
  Step("task icon", [&] {
    Platform().ShowTaskIcon("Korvan 4 Zorvo");
    Platform().Sleep(10);
    Platform().PumpMessages();
    Platform().Sleep(10);
  });
  // 2, 3.
  RefreshKeys();
  Step("hourglass", [&] { Platform().ScreenWaitPointer(); });
  // 4. A second instance ends here, without a message.
  bool second = false;
  // The check comes before appPath, the start time and the first trace, so a second instance
  // leaves none of them set.
  Step("instance check", [&] { second = Platform().OtherInstanceRuns(); });
  if (second) return 0;
  // 5. The first trace call reads the debug switch file.
  Step("application path", [&] { appPath = Platform().ApplicationPath(); });
  Step("start time", [&] { startTime = Platform().Clock(); });
  Step("trace start", [&] { ToolBox().MakeMSG("startTime", true, true, true, true); });
  // 6 to 8.
  Step("platform word", [&] { windowsVersion = Platform().WindowsVersion(); });
  Step("device colours", [&] { Platform().DeviceColors(); });
  // The switch bit runs only when the tool box's bit16 is false, with trace lines on both sides.
  if (!ToolBox().bit16) {
    Trace("bSwitchBit");
    Step("switch bit", [&] { ToolBox().SwitchBit(false); });
    Trace("aSwitchBit");
  }
  // 9, 10.
  Step("hourglass", [&] { ToolBox().ZeigeUhr(); });
  for (const char* flag : {"UseContextList", "GrafikBlockBearbeitung", "NoLoadBreakEvents",
                           "NoSleep", "riseThreadPriority"}) {
    // Each flag has its own step, so a flag the skin refuses does not stop the ones after it.
    Step("skin flag", [&] { Skin().SetFlags(flag); });
  }
  Trace("aSetFlags");
  // 11.
  productTitle = "Korvan 4";
  Step("receiver", [&] {
    Platform().LoadReceiver();
    Platform().Sleep(10);
    Platform().PumpMessages();
  });
  Trace("bAM.init");
  // 12, 13. Without a usable skin the program ends before anything else exists.
  int32_t skinResult = 0;
  Step("skin engine", [&] {
    skinResult = Skin().init("Zorvo_AM.ini", productTitle, appPath, "icon.ico", true, "", false, 0);
  });
  Trace("aAM.init: " + std::to_string(skinResult));
  // Only -1 ends the program; any other value, including the 0 left when the init step itself
  // fails, carries on.
  if (skinResult == -1) {
    ShowMinimumResolution();
    return kExitSkinUnreadable;
  }
  // 14, 15. The working folders beside the program's.
  lastImportFolder = "/";
  struct Folder {
    std::string* variable;
    const char* relative;
  };
  for (const Folder& f :
       {Folder{&mixFolder, "../../Mix/"}, Folder{&mixWavesFolder, "../../MIXWAVES/"},
        Folder{&webWavesFolder, "../../WEBWAVES/"}, Folder{&backgroundFolder, "../../Background/"},
        Folder{&videoFolder, "../../VIDEO/"}}) {
    // Each folder is built from appPath and its relative part and then normalized; when CheckDir
    // reports it missing, mkdir makes only the last level, and its result is not checked.
    Step(f.relative, [&] {
      RQToolBox2& tool = SharedToolBox2();
      *f.variable = tool.NormalizePath(tool.AddPaths(appPath, f.relative));
      if (!tool.CheckDir(*f.variable)) ::mkdir(f.variable->c_str(), 0777);
    });
  }
  Trace("aCheckDir/MkDir");
  // 16 to 20.
  Step("name index", [&] { nameIndexCollection = Skin().GetNameIndexCollection(); });
  Trace("aGetNameIndexCollection");
  InitProdukt();
  Trace("aInitProdukt");
  const AppModules& m = modules;
  FirstInitOf(m.studio3D, "dreiDStudio.FirstInit");
  FirstInitOf(m.arranger, "arranger.FirstInit");
  FirstInitOf(m.bassGenerator, "bassGenerator.FirstInit");
  FirstInitOf(m.drumMatrix, "drumMatrix.FirstInit");
  FirstInitOf(m.drumPads, "drumPads.FirstInit");
  FirstInitOf(m.hyperGenerator, "hyperGenerator.FirstInit");
  FirstInitOf(m.impressum, "impressum.FirstInit");
  FirstInitOf(m.mixer, "mixer.FirstInit");
  FirstInitOf(m.recordingStudio, "recordingStudio.FirstInit");
  FirstInitOf(m.sampleEditor, "sampleEditor.FirstInit");
  FirstInitOf(m.samplePool, "samplePool.FirstInit");
  FirstInitOf(m.videoExport, "videoExport.FirstInit");
  FirstInitOf(m.voiceGenerator, "voiceGenerator.FirstInit");
  FirstInitOf(m.message, "messenger.FirstInit");
  FirstInitOf(m.noiseGenerator, "noiseGenerator.FirstInit");
  FirstInitOf(m.shortCuts, "shortCuts.FirstInit");
  FirstInitOf(m.options, "options.FirstInit");
  // Taken only after every FirstInit and before InitProduktSecond.
  Step("persistence", [&] { persistenceMaster = Skin().GetPersistenzmaster(); });
  Trace("aGetPersistenzmaster");
  InitProduktSecond();
  Trace("aInitProduktSecond");
  // 21 to 25.
  Step("sample catalogue", [&] { Need(Shell().catalogue, "catalogue").ReadSampleCatalogue(); });
  Trace("aReadInfFile");
  Step("event sink", [&] { Skin().SetComObject(Shell().eventSink); });
  Trace("aSetComObject");
  // If GetScenes fails, sceneCount stays 0, and the NT branch below then loads no scenes.
  int32_t sceneCount = 0;
  Step("scenes", [&] { sceneCount = Organizer().GetScenes(); });
  Trace("aGetScenes");
  LoadScene(mainScene, "aSzeneLaden: arranger");
  LoadScene(samplePoolScene, "aSzeneLaden: samplePool");
  LoadScene(animatorScene, "aSzeneLaden: dreiDStudio");
  LoadScene(dialogBoxScene, "aSzeneLaden: messenger");
  // The message box and the shortcuts get their SecondInit as soon as the dialog scene is loaded,
  // ahead of the engine start whose failure they may have to show.
  SecondInitOf(m.message, "");
  SecondInitOf(m.shortCuts, "");
  Trace("messenger.SecondInit");

  // 26. The engine.
  Step("SetMasterBeatRate",
       [&] { Need(Shell().engineLibrary, "engine library").SetMasterBeatRate(CLng(bpmBase)); });
  Trace("aSetMasterBeatRate");
  Step("pump hook",
       [&] { Need(Shell().engineLibrary, "engine library").SetEventPumpHook(&PumpForEngine); });
  Step("R_DoVandrelInit", [&] { Bridge().R_DoVandrelInit(); });
  Trace("aR_DoVandrelInit");
  // Placed after the engine init, then parented to the main scene's window; Main moves it again
  // after the final skin commands.
  MoveArranger();
  Trace("aR_MoveArranger");
  Step("R_SetArrangerParent", [&] {
    Bridge().R_SetArrangerParent(Skin().GetSceneWindowHwnd(Skin().GetSceneIndex(mainScene)), 1);
  });
  Trace("aR_SetArrangerParent");
  Step("R_Do3DInit", [&] { Bridge().R_Do3DInit(); });
  Trace("aR_Do3DInit");
  Step("R_CreateArchiveView", [&] { Bridge().R_CreateArchiveView(); });
  Trace("aR_CreateArchiveView");
  Step("flags", [&] {
    zv_Vandrel& engine = Bridge();
    engine.R_SetDragAndDropFlags();
    engine.R_SetSceneClipFlags();
    engine.R_SetContexMenuFlags();
    engine.R_SetArchiveMouseFlags();
    engine.R_SetArrangerMouseFlags();
    engine.R_SetPositionFlags();
    engine.R_SetScrollFlags();
    engine.R_SetQuickTippFlag();
    engine.R_SetShownNumberFlag();
  });
  Step("matrix colours", [&] {
    Bridge().R_SetMatrixDefaultColor(1, 32);
    Bridge().R_SetMatrixDefaultColor(2, 33);
    Bridge().R_SetMatrixDefaultColor(3, 34);
  });
  Step("engine files", [&] {
    // The clip name stays relative, while the wave files are joined to appPath by plain
    // concatenation, not by AddPaths.
    std::string clip = "ArrangerConstants\\Runtime\\clip.raw";
    Bridge().R_SetRawClipName(clip);
    std::string metronome = appPath + "metro.wav";
    Bridge().R_SetMetronomeWave(metronome);
    std::string countIn = appPath + "counter.wav";
    Bridge().R_SetCountInWave(countIn);
    std::string tuneA = appPath + "TonA.Wav";
    Bridge().R_SetTuneAFile(tuneA);
  });
  Trace("aR_Set...Flags");

  // 27 to 32. The remaining scenes and the saved settings.
  Step("YR_UpdateWindow", [&] { Skin().UniversalBefehl("YR_UpdateWindow", {int16_t(0)}); });
  SecondInitOf(m.options, "");
  // Applied after the options' SecondInit and before the family test, so it always sends start-up
  // down the reduced branch.
  if (debugForceWin95) windowsVersion = "WIN95";
  const bool nt = NtFamily();
  if (nt) {
    // NT family: every scene from 1 to sceneCount is loaded with false; otherwise only the
    // drum-pad scene and the two mixer scenes are loaded, by name, with true.
    for (int32_t i = 1; i <= sceneCount; ++i) {
      Step("scene", [&] { Organizer().SzeneLaden(i, false); });
    }
  } else {
    for (const std::string& name :
         {drumPadsScene, std::string("MIXERBOOSTER"), std::string("MIXEREFFECTS")}) {
      Step("scene", [&] { Organizer().SzeneLaden(Organizer().GetSceneIndex(name), true); });
    }
  }
  GlobalPersistenzenUebernehmen();
  Trace(
      "aGlobalPersistenzen\xC3\x9C"
      "bernehmen");
  Trace("aInitDialogs");
  // The generators and the sample editor get their SecondInit only on the NT family, where their
  // scenes were loaded above.
  if (nt) {
    SecondInitOf(m.bassGenerator, "bassGenerator.SecondInit");
    SecondInitOf(m.noiseGenerator, "noiseGenerator.SecondInit");
    SecondInitOf(m.drumMatrix, "drumMatrix.SecondInit");
    SecondInitOf(m.hyperGenerator, "hyperGenerator.SecondInit");
    SecondInitOf(m.sampleEditor, "sampleEditor.SecondInit");
  }

  // 33 to 43. The first screen.
  Step("task icon", [&] { Platform().UnloadTaskIcon(); });
  // Pushing the arranger's main button brings up the main screen, so the engine problem below is
  // told over it.
  Step("main button", [&] { Skin().PushButton(Need(m.arranger, "arranger").MAIN_I); });
  Trace("aPushButton(arranger.MAIN_I)");
  TellEngineStartProblem();
  Step("centre", [&] {
    // The centre is read only after the main screen is up.
    screenCenterX = Skin().GetCenterX();
    screenCenterY = Skin().GetCenterY();
  });
  Step("intro", [&] { Skin().BeendeIntro(); });
  Trace("aBeendeIntro");
  Step("UpdateArranger", [&] { Bridge().R_SendProxyCommand("UpdateArranger", 0); });
  Step("YR_UpdateWindow", [&] { Skin().UniversalBefehl("YR_UpdateWindow", {}); });
  Step("close all", [] { ProgramMediaCommands()("close all"); });
  Trace("aSendMCI: close all");
  RefreshKeys();
  Trace("aRefreshKeys");
  Step("hourglass", [&] { ToolBox().ZeigeUhr(); });
  // The surface is locked here and unlocked in PostStart, just before the main loop starts.
  for (const char* word : {"YR_LockSurface", "YR_SendMausEventsToCom", "YR_SendDragEventsToCom"}) {
    Step(word, [&] { Skin().UniversalBefehl(word, {}); });
  }
  if (quickTipsOn) Step("YR_QuickTipsOn", [&] { Skin().UniversalBefehl("YR_QuickTipsOn", {}); });
  Trace("aUniversalBefehle...");
  MoveArranger();
  Trace("aR_MoveArranger");
  // 44.
  return PostStart();
}

// Unlocks the surface that Main locked, restores the normal pointer and returns the main loop's
// result as Main's exit code.
int PostStart() {
  Step("YR_UnLockSurface", [&] { Skin().UniversalBefehl("YR_UnLockSurface", {}); });
  Step("pointer", [&] { ToolBox().ZeigeZeiger(); });
  return RunMainLoop();
}

}  // namespace korvan::UniMatrix
