// Start-up and clean-up of the facade: DoVandrelInit builds the document, its
// undo proxy and the module factory, loads the engine module and the main
// arranger and makes the song; DoVandrelCleanUp takes it all down again.
#include <cmath>
#include <limits>
#include <string>

#include "arrangement/RoutineGuard.h"
#include "arrangement/Track.h"
#include "facade/ArrangerTracks.h"
#include "facade/FacadeState.h"
#include "facade/SampleEditorHost.h"
#include "interfaces/ZvGuids.h"

namespace vandrel {

using quillet::UNIPARAM;

namespace {

constexpr int kArrangerXShift = 2000;

std::string ModuleLibrary(const std::string& folder, const char* name) {
  return folder + "/" + name + ".so";
}

// beats per second x 60, cut to an integer; 0 (refused by SetMasterBeatRate)
// when it is not a number an int32_t holds.
int32_t TruncatedBpm(double beatsPerSecond) {
  const double bpm = beatsPerSecond * 60.0;
  if (!std::isfinite(bpm) || bpm >= static_cast<double>(std::numeric_limits<int32_t>::max()) ||
      bpm <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return 0;
  return static_cast<int32_t>(bpm);
}

void BuildDocument() {
  FacadeState& f = Facade();
  f.document = std::make_unique<quillet::CDoc>();
  f.undoProxy = std::make_unique<quillet::CDocProxy>(*f.document);
  f.documentTarget = f.document.get();
  f.holder = std::make_unique<DocumentHolder>(f.documentTarget);
  f.savedTarget = f.documentTarget;
  f.factory = std::make_unique<FacadeModuleFactory>();
  // The tracks and clips work through the holder.
  CTrack::SetDocumentHolder(f.holder.get());
}

IModule* LoadModule(const std::string& folder, const char* library, const quillet::ZVGUID& id) {
  FacadeState& f = Facade();
  f.factory->Load(ModuleLibrary(folder, library).c_str());
  IModule* module = f.factory->CreateModule(id);
  if (!module) FailWith("The module of %s could not be made", library);
  return module;
}

void LoadEngine(const std::string& folder) {
  FacadeState& f = Facade();
  f.engineModule = LoadModule(folder, "Audio", quillet::GUID_AudioEngineModule);
  f.enginePlayer = f.engineModule->GetPlayer();
  if (!f.enginePlayer) FailWith("The engine module has no player");
  CTrack::SetEngineModule(f.enginePlayer);
}

// The metronome wave of the program's own samples, beside the module folder.
std::string DefaultMetronomeWave(const std::string& folder) {
  const size_t slash = folder.rfind('/');
  return (slash == std::string::npos ? folder : folder.substr(0, slash)) + "/metro.wav";
}

void InitEngineAndGenerators(const std::string& folder, double beatsPerSecond, bool useHyper,
                             bool useBass, bool useGroove) {
  FacadeState& f = Facade();
  const std::string wave = DefaultMetronomeWave(folder);
  f.enginePlayer->SetParam(quillet::GUID_EngineCountInWave, UNIPARAM::FromText(wave.c_str()));
  if (!f.tracks) {
    f.tracks = std::make_unique<CArrangerTracks>();
    f.tracks->Bind(f.holder.get());
  }
  CreateChordGenerator();
  CreateGenerators(useHyper, useBass, useGroove);
  Target().SetMasterClock(f.engineModule);
  SetMasterBeatRate(TruncatedBpm(beatsPerSecond));
  f.enginePlayer->SetParam(quillet::GUID_EnginePlaybackType, UNIPARAM::FromInt(1));
}

void CreateMainArranger(const std::string& folder, int32_t x, int32_t y, int32_t width,
                        int32_t height, const std::string& constantsFile) {
  FacadeState& f = Facade();
  if (f.mainArranger) return;
  f.mainArranger = LoadModule(folder, "Plivor", quillet::GUID_ArrangerDisplayModule);
  IModule& arranger = *f.mainArranger;
  arranger.SetParam(quillet::GUID_ArrangerIsArchive, UNIPARAM::FromInt(0));
  arranger.SetParam(
      quillet::GUID_CDocCommandInterpreterAdresse,
      UNIPARAM::FromAddress(static_cast<quillet::IDocCommandInterpreter*>(f.controller.get())));
  f.mainArrangerView = arranger.GetView();
  f.mainArrangerPlayer = arranger.GetPlayer();
  if (!f.mainArrangerView || !f.mainArrangerPlayer)
    FailWith("The arranger module has no view or no player");
  Target().AddDisplayModule(f.mainArranger);
  arranger.SetParam(quillet::GUID_ArrangerConstantsFile, UNIPARAM::FromText(constantsFile.c_str()));
  const auto address = [](auto* function) {
    return UNIPARAM::FromAddress(reinterpret_cast<void*>(function));
  };
  arranger.SetParam(quillet::GUID_OnChangedScrollPosAdresse, address(&OnArrangerScrollChanged));
  arranger.SetParam(quillet::GUID_OnChangedDisplayNumbersAdresse,
                    address(&OnArrangerNumbersChanged));
  arranger.SetParam(quillet::GUID_OnMouseDownLeftAdresse, address(&OnArrangerLeftClick));
  arranger.SetParam(quillet::GUID_OnMouseDownRghtAdresse, address(&OnArrangerRightClick));
  // The program places the window later (SetArrangerParent); a left edge
  // beyond 2000 comes shifted by 2000.
  const int32_t left = x > kArrangerXShift ? x - kArrangerXShift : x;
  f.mainArrangerView->CreateWindow(left, y, width, height, 0, 0, 0);
}

// The song to start with: the start mix, or a new song when there is none
// or its path names no file.
void MakeFirstSong(const std::string& startMix, int32_t newMixTracks) {
  if (!startMix.empty()) {
    const MixRead read = OpenMix(startMix);
    if (read == MixRead::Damaged)
      ReportFailure("The start mix is damaged; the song holds what it could read");
    if (read != MixRead::NoFile) return;
    ReportFailure("The start mix names no file; a new song is made");
  }
  BuildNewMix(newMixTracks);
}

// Closes the arranger windows: detached, destroyed, then the program's
// events handled so the windows can finish.
void CloseDisplayWindows() {
  FacadeState& f = Facade();
  for (IModuleView** view : {&f.mainArrangerView, &f.archiveView}) {
    if (!*view) continue;
    (*view)->SetParent(0, 1);
    try {
      (*view)->DestroyWindow();
    } catch (...) {
      ReportFailure("The arranger window could not be closed");
    }
    PumpMessages(true);
    PumpMessages(true);
    *view = nullptr;
  }
}

void ReleaseEngine() {
  FacadeState& f = Facade();
  if (!f.engineModule) return;
  if (f.holder) Target().RemoveEngineModule(f.engineModule);
  f.factory->DestroyModule(f.engineModule);
  f.engineModule = nullptr;
  f.enginePlayer = nullptr;
}

void ReleaseArrangers() {
  FacadeState& f = Facade();
  CloseDisplayWindows();
  if (f.mainArranger) {
    if (f.holder) Target().RemoveDisplayModule(f.mainArranger);
    f.factory->DestroyModule(f.mainArranger);
    f.mainArranger = nullptr;
    f.mainArrangerPlayer = nullptr;
  }
  if (f.archiveArranger) {
    f.factory->DestroyModule(f.archiveArranger);
    f.archiveArranger = nullptr;
  }
  f.archiveTracks.clear();
}

// The song's tracks and generators go while the document is still there.
void ReleaseTracks() {
  FacadeState& f = Facade();
  f.tracks.reset();
  f.hyper.reset();
  f.bass.reset();
  f.groove.reset();
  f.chord.reset();
}

void ReleaseDocument() {
  FacadeState& f = Facade();
  ReleaseTracks();
  f.controller.reset();
  CTrack::SetDocumentHolder(nullptr);
  CTrack::SetEngineModule(nullptr);
  f.undoProxy.reset();
  f.holder.reset();
  f.documentTarget = nullptr;
  f.savedTarget = nullptr;
  f.document.reset();
  f.factory.reset();
}

// After a failed start: takes down whatever was built, each step on its
// own, so that the next DoVandrelInit starts afresh.
void ReleaseAfterFailedInit() {
  FacadeState& f = Facade();
  auto step = [](auto&& work) {
    try {
      work();
    } catch (...) {
      ReportFailure("Cleaning up after a failed start went wrong");
    }
  };
  step([&] {
    if (f.enginePlayer) f.enginePlayer->Play(0);
  });
  step([&] {
    if (f.holder) {
      ClearAllTracks();
      Target().EmptyAll();
    }
  });
  step(ReleaseTracks);
  step(ReleaseEngine);
  step(ReleaseArrangers);
  step(ReleaseDocument);
  DestroySampleEditor();
  f.engineModule = nullptr;
  f.enginePlayer = nullptr;
  f.mainArranger = nullptr;
  f.mainArrangerView = nullptr;
  f.mainArrangerPlayer = nullptr;
  f.archiveArranger = nullptr;
  f.archiveView = nullptr;
  f.initialised = false;
  f.cleanedUp = true;
}

}  // namespace

}  // namespace vandrel

using namespace vandrel;

int32_t DoVandrelInit(const char* appFolder, const char* constantsFile, const char* startMix,
                      int32_t x, int32_t y, int32_t width, int32_t height, double beatsPerSecond,
                      int32_t newMixTracks, int32_t useHyper, int32_t useGroove, int32_t useBass) {
  FacadeState& f = Facade();
  if (f.initialised) return 0;
  const int32_t result = Guarded<int32_t>(-1, [&] {
    const std::string folder = AbsoluteFolder(FromFlat(appFolder));
    BuildDocument();
    LoadEngine(folder);
    SetMasterBeatRate(static_cast<int32_t>(f.beatRate));
    Target().AddEngineModule(f.engineModule);
    // The sample editor's original rate is the tempo the start begins with.
    CreateSampleEditor();
    InitEngineAndGenerators(folder, beatsPerSecond, useHyper != 0, useBass != 0, useGroove != 0);
    f.moduleFolder = folder;
    CreateDocumentController();
    CreateMainArranger(folder, x, y, width, height, FromFlat(constantsFile));
    f.controller->SetMainArranger(f.mainArranger);
    MakeFirstSong(FromFlat(startMix), newMixTracks);
    BindTracksToController();
    f.initialised = true;
    f.cleanedUp = false;
    f.mainArrangerView->Show(1);
    SetMasterBeatRate(static_cast<int32_t>(f.beatRate));
    return 0;
  });
  if (result != 0) ReleaseAfterFailedInit();
  return result;
}

int32_t DoVandrelCleanUp() {
  FacadeState& f = Facade();
  if (f.cleanedUp) return 0;
  return Guarded<int32_t>(-1, [&] {
    if (f.holder) {
      Target().Play(0);
      ClearAllTracks();
      Target().EmptyAll();
    }
    // The player has stopped, and every time it played been reported, by
    // the time Play(0) returns.
    if (f.enginePlayer) f.enginePlayer->Play(0);
    Release3DAnimator();
    ReleaseTracks();
    ReleaseEngine();
    ReleaseArrangers();
    ReleaseDocument();
    DestroySampleEditor();
    f.cleanedUp = true;
    return 0;
  });
}

int32_t SetEventPumpHook(VandrelEventPumpHook hook) {
  Facade().pumpHook = hook;
  return 0;
}
