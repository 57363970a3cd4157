// The application shell: start-up (UniMatrix::Main), product set-up, the
// application main loop, its first pass with the mix loading chain, the
// transfer of the global settings, and shutdown.
//
// The shell reaches its neighbours through the parts below, which the
// program wires once before UniMatrix::Main (tests wire fakes). Every step
// is guarded: a step that fails is reported and skipped, and the next runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/BridgeHost.h"
#include "media/mix/MixRead.h"
#include "shell/seams/StandInModules.h"

namespace korvan {

class AllSamples;
class IEventSink;
class IMainLoopJobs;
class IMachine;
class IShellRoutines;
class IShellSkin;
class VandrelLibrary;

// The mix container.
class IMixContainer {
 public:
  virtual ~IMixContainer() = default;
  // Reads the mix file's settings and, unless settingsOnly, loads the mix
  // into the engine.
  virtual MixRead ReadPersistenz(const std::string& path, bool settingsOnly) = 0;
  // Writes the song as a mix file; true when it was written.
  virtual bool SaveFinalMix(const std::string& target, const std::string& author,
                            const std::string& title, int32_t newMix) {
    return false;
  }
  // The edition title of the file ("Korvan4" for this program's mixes).
  virtual std::string MixErkennung(const std::string& path) { return {}; }
  // The edition word at the start of the file; 0 when it cannot be read.
  virtual int32_t MixEditionWord(const std::string& path) { return 0; }
  // The title and author stored in the file; "-" without them.
  virtual std::string ReadTitel(const std::string& path) { return {}; }
  virtual std::string ReadAutor(const std::string& path) { return {}; }
};

// The sample catalogue.
class ISampleCatalogue {
 public:
  virtual ~ISampleCatalogue() = default;
  virtual void ReadSampleCatalogue() = 0;
};

// The program's screen modules, each made by its own library (which the
// shell cannot link).
struct ModuleMakers {
  template <class T>
  using Maker = std::function<std::unique_ptr<T>()>;
  Maker<ArrangerModule> arranger;
  Maker<Studio3DModule> studio3D;
  Maker<GeneratorModule> bassGenerator;
  Maker<NoiseGeneratorModule> noiseGenerator;
  Maker<DrumMatrixModule> drumMatrix;
  Maker<DrumPadsModule> drumPads;
  Maker<GeneratorModule> hyperGenerator;
  Maker<IAppModule> impressum;
  Maker<MixerModule> mixer;
  Maker<RecordingStudioModule> recordingStudio;
  Maker<SampleEditorModule> sampleEditor;
  Maker<SamplePoolModule> samplePool;
  Maker<VoiceGeneratorModule> voiceGenerator;
  Maker<VideoExportModule> videoExport;
  Maker<IAppModule> shortCuts;
  Maker<OptionsModule> options;
};

// What start-up, the main loop and shutdown reach beside the objects of the
// event handlers (the engine bridge, the scene organizer, the modules:
// shell/startup/ShellState.h).
struct ShellParts {
  IMachine* platform = nullptr;
  IShellSkin* skin = nullptr;
  VandrelLibrary* engineLibrary = nullptr;  // the direct routines
  IMixContainer* mix = nullptr;
  ISampleCatalogue* catalogue = nullptr;
  IMainLoopJobs* jobs = nullptr;
  IEventSink* eventSink = nullptr;
  // Stand-in modules record "<module>.<call>" here when it is set.
  std::vector<std::string>* moduleLog = nullptr;
  // Makers of the screen modules (the program sets all of them); product
  // set-up makes the neutral test module of each maker left empty.
  ModuleMakers makers;
  // The drag image form; without it product set-up hands out the product's
  // inert one.
  DragDropForm* dragForm = nullptr;
};

// What the engine bridge reads of the shell: scene indices, the main
// screen's elements and the sample catalogue's records.
class ShellBridgeHost final : public IBridgeHost {
 public:
  // The catalogue whose records the bridge reads; none until it is set.
  AllSamples* samples = nullptr;

  int32_t GetSceneIndex(const std::string& sceneName) override;
  int32_t ShowPlayTime(double bar) override;
  int32_t TrackWindowIndex() override;
  // The 3D animator screen: its scene, its preview element, its full-screen button.
  std::string AnimatorScene() override;
  int32_t PreviewWindowIndex() override;
  int32_t FullScreenButtonIndex() override;
  int32_t BarDisplayIndex() override;
  bool PoolInUse() override;
  int32_t SampleWindowIndex() override;
  int32_t SamplePoolButtonIndex() override;
  int32_t ShownSampleGroup() override;
  SampleRecord* RowSlot(int32_t slot) override;
  SampleRecord* CatalogueRecord(int32_t index) override;
  int32_t CatalogueIndex(const std::string& displayName) override;
  // The video export's settings; empty and 0 without the module.
  std::string VideoCompressor() override;
  int32_t VideoWidth() override;
  int32_t VideoHeight() override;
};

// The parts the shell runs with.
ShellParts& Shell();
// The sound-CD routines of the mix-loading chain, for the event handlers.
IShellRoutines& StartUpRoutines();
// The product's module objects; product set-up hands them to the handlers
// (UniMatrix::modules).
ProductModules& Modules();
// Modules, parts and the shell's variables back to their state at process
// start (tests).
void ResetShell();

namespace UniMatrix {

// Start-up: builds the application and runs the main loop. The process's
// exit status: 0 after shutdown and for a second instance, 1 when the skin
// could not be read.
int Main();
// Unlocks the surface, the normal pointer, then the main loop.
int PostStart();

// Product set-up.
void InitProdukt();
void InitProduktSecond();
// -1 for a name the skin lacks (and without a collection).
int32_t GetElementIndexByName(const std::string& name);

// The main loop: runs passes until endProgram, then LoopEnd and Shutdown.
int RunMainLoop();
// One pass; false when the end flag ended it.
bool RunLoopPass();
// Forgets what the passes saw for their rest (a new start of the loop).
void ResetLoopRest();
void LoopEnd();
int Shutdown();

// First pass, sound CD and mix loading.
void InitMainLoop();
void FirstLoopPass();
void RunSoundCDCheck();
void LocateSoundCD();
void RequestSoundCDCheck();
void MixPersistenzenUebernehmen();
int32_t InsertCD_Answer();
void InsertCDRetry_Answer(int32_t answer);

// The global settings: read at start-up, written at shutdown.
void GlobalPersistenzenUebernehmen();
void GlobalPersistenzenSchreiben();

// A trace word of the debug output, while tracing is on.
void Trace(const std::string& word);

}  // namespace UniMatrix
}  // namespace korvan
