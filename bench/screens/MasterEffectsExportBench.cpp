// The demo song exported through the engine bridge with the three master
// effects the mixer sets (echo, chorus, reverb) switched on, against the
// same export with them off: every audio track sends to all three, at the
// mixer's start values (every slider in the middle). Reported as a multiple
// of real time. Needs the demo song and the samples of the application
// folder.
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

struct SongWithSends {
  SongWithSends() {
    handle = bench::StartEngineLibrary(dir);
    if (handle == nullptr || !bench::LoadDemoSong(handle, dir)) return;
    bridge.audioPI = true;
    // The demo's tracks send nothing; here each sends half its sound.
    for (int32_t track = 0; track < 64; ++track) {
      if (bridge.R_SetTrackEcho(track, 0.5) != 0) break;
      bridge.R_SetTrackChorus(track, 0.5);
      bridge.R_SetTrackReverb(track, 0.5);
      ++sending;
    }
    bridge.R_MEchoSetTime(0.5);
    bridge.R_MEchoSetFeedback(0.5);
    bridge.R_MEchoSetVolume(0.5);
    bridge.R_MChorusSetSpeed(0.5);
    bridge.R_MChorusSetDrive(0.5);
    bridge.R_MReverbSetPredelay(0.5);
    bridge.R_MReverbSetTime(0.5);
    bridge.R_MReverbSetVolume(0.5);
    seconds = bridge.R_GetMixLength() * 4.0 / (140.0 / 60.0);
  }

  void Switch(int32_t on) {
    bridge.R_MEchoUse(on);
    bridge.R_MChorusUse(on);
    bridge.R_MReverbUse(on);
  }

  testsupport::TempDir dir{"master-effects-bench"};
  void* handle = nullptr;
  korvan::VandrelLibrary library{VANDREL_PATH};
  korvan::zv_Vandrel bridge{library};
  double seconds = 0.0;
  int sending = 0;
};

SongWithSends& Song() {
  static SongWithSends song;
  return song;
}

// Argument 1: the three master effects on; 0: off.
void BM_DemoExportWithMasterEffects(benchmark::State& state) {
  SongWithSends& song = Song();
  if (song.seconds <= 0.0 || song.sending == 0) {
    state.SkipWithError("the demo song did not load");
    return;
  }
  song.Switch(static_cast<int32_t>(state.range(0)));
  double total = 0.0;
  for (auto _ : state) {
    std::string path = song.dir / "song.wav";
    std::filesystem::remove(path);
    const auto start = std::chrono::steady_clock::now();
    if (song.bridge.R_ExportAudioMix(path) != 0) state.SkipWithError("the export failed");
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["song_s"] = song.seconds;
  state.counters["x_real_time"] = song.seconds * double(state.iterations()) / total;
}
BENCHMARK(BM_DemoExportWithMasterEffects)
    ->ArgName("effects_on")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
