// The demo song exported as a wave the way the main screen's export dialog
// does it: through the engine bridge on the engine library the program loads
// (null sound device), into a fresh file each time. Reported as a multiple of
// real time. Needs the demo song and the samples of the application folder.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bridge/VandrelLibrary.h"
#include "bridge/zv_Vandrel.h"
#include "common/EngineLibrary.h"
#include "media/MixContainer.h"
#include "samplegen/SampleFolders.h"
#include "testsupport/TempDir.h"

namespace {

struct DemoSong {
  DemoSong() {
    handle = bench::StartEngineLibrary(dir);
    if (handle == nullptr) return;
    auto* blockPath =
        reinterpret_cast<int32_t (*)(const char*, int32_t)>(::dlsym(handle, "SetPathForBlockType"));
    auto* load = reinterpret_cast<int32_t (*)(const char*)>(::dlsym(handle, "LoadMix"));
    if (blockPath == nullptr || load == nullptr) return;
    const std::string app = KORVAN_APP_DIR;
    for (const samplegen::SampleFolder& f : samplegen::kSampleFolders)
      blockPath((app + "/Prog/Samples/" + f.name + "/").c_str(), f.blockType);
    const std::string block = dir / "mix4.tmp";
    if (!korvan::ExtractMixEngineBlock(app + "/Mix/start.mix", block)) return;
    if (load(block.c_str()) != 0) return;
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
