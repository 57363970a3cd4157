// The demo song exported as a wave the way the main screen's export dialog
// does it: through the engine bridge on the engine library the program loads
// (null sound device), into a fresh file each time. Reported as a multiple of
// real time. Needs the demo song and the samples of the application folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bridge/VandrelLibrary.h"
#include "bridge/zv_Vandrel.h"
#include "common/DemoSong.h"
#include "common/EngineLibrary.h"
#include "testsupport/TempDir.h"

namespace {

struct DemoSong {
  DemoSong() {
    handle = bench::StartEngineLibrary(dir);
    if (handle == nullptr || !bench::LoadDemoSong(handle, dir)) return;
    bridge.audioPI = true;
    seconds = bridge.R_GetMixLength() * 4.0 / (140.0 / 60.0);
  }

  testsupport::TempDir dir{"wave-export-bench"};
  void* handle = nullptr;
  korvan::VandrelLibrary library{VANDREL_PATH};
  korvan::zv_Vandrel bridge{library};
  double seconds = 0.0;
};

DemoSong& Demo() {
  static DemoSong demo;
  return demo;
}

void BM_WaveExportOfTheDemo(benchmark::State& state) {
  DemoSong& demo = Demo();
  if (demo.seconds <= 0.0) {
    state.SkipWithError("the demo song did not load");
    return;
  }
  double total = 0.0;
  for (auto _ : state) {
    std::string path = demo.dir / "song.wav";
    std::filesystem::remove(path);
    const auto start = std::chrono::steady_clock::now();
    if (demo.bridge.R_ExportAudioMix(path) != 0) state.SkipWithError("the export failed");
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["song_s"] = demo.seconds;
  state.counters["x_real_time"] = demo.seconds * double(state.iterations()) / total;
}
BENCHMARK(BM_WaveExportOfTheDemo)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
