// The screen following the real engine library (loaded as the program loads
// it, on the null sound device): one play-position pass of the main loop
// without its sleep, and the values of a loaded mix of 1000 bars applied
// (2000 generator clip names read from the engine), and a generator screen
// shown (its 400 matrix cells read from the engine and set). The skin engine
// is the program's, without a skin: element calls find no element.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <string>

#include "bridge/VandrelLibrary.h"
#include "bridge/zv_Vandrel.h"
#include "common/EngineLibrary.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "shell/loop/EngineFollow.h"
#include "shell/loop/ScreenJobs.h"
#include "shell/seams/Machine.h"
#include "shell/seams/ProgramSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "testsupport/TempDir.h"

namespace {

constexpr int kBars = 1000;

// The machine with a clock that stands and sleeps that return at once.
class NoSleepMachine : public korvan::IMachine {
 public:
  uint32_t Clock() override { return 100000; }
  void Sleep(int32_t) override {}
  void PumpMessages() override {}
  bool EndRequested() override { return false; }
  bool OtherInstanceRuns() override { return false; }
  std::string ApplicationPath() override { return {}; }
  std::string WindowsVersion() override { return "winxp"; }
  void DeviceColors() override {}
  void ShowTaskIcon(const std::string&) override {}
  void UnloadTaskIcon() override {}
  void LoadReceiver() override {}
  void ScreenWaitPointer() override {}
  void MessageBox(const std::string&, const std::string&) override {}
  bool MixerVolume(int32_t&, int32_t&) override { return false; }
  void SynthCleanup() override {}
  void ScreenModeExit() override {}
};

// The engine library started with a mix of 1000 bars (a hyper clip in the
// last bar), and the shell wired to it.
struct Engine {
  Engine() {
    handle = bench::StartEngineLibrary(dir);
    if (handle == nullptr) return;
    const auto seek = reinterpret_cast<int32_t (*)(double)>(::dlsym(handle, "AudioSeekToBar"));
    const auto toggle =
        reinterpret_cast<int32_t (*)(int32_t, int32_t, int32_t)>(::dlsym(handle, "HyperKeyToggle"));
    if (seek == nullptr || toggle == nullptr) return;
    seek(kBars - 1);
    toggle(3, 0, 1);
    bridge.audioPI = true;
    using namespace korvan;
    ShellParts& parts = Shell();
    parts.platform = &machine;
    parts.skin = &skin;
    parts.engineLibrary = &library;
    UniMatrix::bridge = &bridge;
    UniMatrix::persistenceMaster = &store;
    UniMatrix::modules.arranger = &arranger;
    UniMatrix::tempo = 140;
    UniMatrix::bpmBase = 140.0;
    UniMatrix::barWord = "Bar";
    UniMatrix::actualMix = "/songs/long.mix";
    started = bridge.R_GetMixLength() >= kBars;
  }

  testsupport::TempDir dir{"follow-bench"};
  void* handle = nullptr;
  korvan::VandrelLibrary library{VANDREL_PATH};
  korvan::zv_Vandrel bridge{library};
  NoSleepMachine machine;
  korvan::ProgramSkinEngine skin;
  korvan::RQPersistanceMaster2 store;
  korvan::ArrangerModule arranger;
  bool started = false;
};

Engine& TheEngine() {
  static Engine engine;
  return engine;
}

void BM_UpdatePlayPosition(benchmark::State& state) {
  if (!TheEngine().started) state.SkipWithError("the engine did not start");
  int32_t bar = 1;
  for (auto _ : state) {
    // A new bar every pass: the bar display is set as well.
    korvan::UniMatrix::currentBar = bar = 3 - bar;
    korvan::UniMatrix::UpdatePlayPosition();
  }
}
BENCHMARK(BM_UpdatePlayPosition)->Unit(benchmark::kMicrosecond);

void BM_ApplyMixValuesOf1000Bars(benchmark::State& state) {
  if (!TheEngine().started) state.SkipWithError("the engine did not start");
  for (auto _ : state) korvan::UniMatrix::ApplyMixValues();
  state.counters["clip_names"] = 2.0 * kBars;
}
BENCHMARK(BM_ApplyMixValuesOf1000Bars)->Unit(benchmark::kMillisecond);

void BM_ShowHyperGeneratorScreen(benchmark::State& state) {
  if (!TheEngine().started) state.SkipWithError("the engine did not start");
  korvan::SceneOrganizer organizer;
  organizer.actualScene = "HYPERGENERATOR";
  korvan::GeneratorModule hyper;
  korvan::UniMatrix::organizer = &organizer;
  korvan::UniMatrix::modules.hyperGenerator = &hyper;
  korvan::UniMatrix::hyperMatrixState.assign(400, 0);
  for (auto _ : state) korvan::UniMatrix::ShowGeneratorMatrix();
  state.counters["cells"] = 400;
  korvan::UniMatrix::organizer = nullptr;
  korvan::UniMatrix::modules.hyperGenerator = nullptr;
}
BENCHMARK(BM_ShowHyperGeneratorScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
