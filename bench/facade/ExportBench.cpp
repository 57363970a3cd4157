// Exports of the demo song: compressed into an mp3 (as a multiple of real
// time), and the live export of the stand-in 3D view at 640 x 480 (frames a
// second). Each needs the demo song and the samples of the application folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "facade/Exports.h"
#include "facade/FacadeState.h"
#include "media/mix/MixContainer.h"
#include "samplegen/SampleFolders.h"
#include "testsupport/TempDir.h"

namespace {

struct DemoSong {
  DemoSong() {
    for (const auto& [target, name] : {std::pair{AUDIO_MODULE_PATH, "Audio.so"},
                                       {STAND_IN_ARRANGER_PATH, "Plivor.so"},
                                       {ZVFGM_MODULE_PATH, "ZvFGM.so"},
                                       {STAND_IN_ANIMATOR_PATH, "Zv3DAnimator.so"}})
      (void)symlink(target, (dir / name).c_str());
    if (DoVandrelInit(dir.Path().c_str(), "ArrangerConstants.txt", "", 10, 20, 800, 600,
                      140.0 / 60.0, 48, 1, 1, 1) != 0)
      return;
    const std::string app = KORVAN_APP_DIR;
    for (const samplegen::SampleFolder& f : samplegen::kSampleFolders)
      SetPathForBlockType((app + "/Prog/Samples/" + f.name + "/").c_str(), f.blockType);
    // The engine takes the document inside the mix file container.
    const std::string block = dir / "mix4.tmp";
    if (!korvan::ExtractMixEngineBlock(app + "/Mix/start.mix", block)) return;
    if (LoadMix(block.c_str()) != 0) return;
    const std::string wav = dir / "demo.wav";
    if (ExportAudioMix(wav.c_str()) != 0) return;
    seconds = static_cast<double>(std::filesystem::file_size(wav) - 44) / (4 * 44100.0);
    ready = Do3DInit("Anim", "res.erf", 0, 0, 640, 480, 0, 3) == 0;
  }
  ~DemoSong() { vandrel::ResetFacade(); }

  testsupport::TempDir dir{"export-bench"};
  double seconds = 0.0;
  bool ready = false;
};

DemoSong& Demo() {
  static DemoSong demo;
  return demo;
}

double Seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The whole way: the mix rendered to WAV, encoded to mp3, the WAV removed.
void BM_CompressedExportOfTheDemo(benchmark::State& state) {
  DemoSong& demo = Demo();
  if (!demo.ready) state.SkipWithError("the demo song could not be loaded");
  const std::string target = demo.dir / "demo.mp3";
  double took = 0.0;
  for (auto _ : state) {
    const auto from = std::chrono::steady_clock::now();
    if (CompressedAudioExport(target.c_str(), "") != 0) state.SkipWithError("export failed");
    took += Seconds(from);
  }
  state.counters["song_s"] = demo.seconds;
  state.counters["x_real_time"] = demo.seconds * static_cast<double>(state.iterations()) / took;
}
BENCHMARK(BM_CompressedExportOfTheDemo)->Unit(benchmark::kMillisecond)->UseRealTime();

// Eight beats of the demo, 25 frames a second, MPEG-4.
void BM_LiveExport640x480(benchmark::State& state) {
  DemoSong& demo = Demo();
  if (!demo.ready) state.SkipWithError("the demo song could not be loaded");
  const std::string target = demo.dir / "live.avi";
  const double frames = 8.0 / (140.0 / 60.0 / 25.0);
  double took = 0.0;
  for (auto _ : state) {
    const auto from = std::chrono::steady_clock::now();
    if (DoLive3DExport(640, 480, target.c_str(), 0.0, 8.0, 25, "mpeg4") != 0)
      state.SkipWithError("export failed");
    took += Seconds(from);
  }
  state.counters["frames_per_s"] = frames * static_cast<double>(state.iterations()) / took;
}
BENCHMARK(BM_LiveExport640x480)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
