// Loading and saving a full song (48 audio tracks of 200 clips each) on the
// engine module and the program's arranger module (its window on Qt's
// offscreen platform, nothing drawn), and the walk over its import list.
// Without the arranger module (not built) the stand-in arranger takes its
// place, its call log off: the figures measure the song, not the log.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>

#include <string>

#include "common/PeakMemory.h"
#include "facade/Exports.h"
#include "facade/FacadeState.h"
#include "testkit/StandInArranger.h"
#include "testsupport/TempDir.h"

namespace {

constexpr int kTracks = 48;
constexpr int kClipsPerTrack = 200;

// An engine with the full song, saved once; shared by the benchmarks.
struct FullSong {
  FullSong() {
    (void)symlink(AUDIO_MODULE_PATH, (dir / "Audio.so").c_str());
#ifdef ARRANGER_MODULE_PATH
    // The window needs no screen: nothing is shown or drawn.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    (void)symlink(ARRANGER_MODULE_PATH, (dir / "Plivor.so").c_str());
#else
    (void)symlink(STAND_IN_ARRANGER_PATH, (dir / "Plivor.so").c_str());
#endif
    started = DoVandrelInit(dir.Path().c_str(), "ArrangerConstants.txt", "", 10, 20, 800, 600,
                            140.0 / 60.0, kTracks, 0, 0, 0) == 0;
#ifndef ARRANGER_MODULE_PATH
    if (started)
      vandrel::Facade().mainArranger->SetParam(quillet::testkit::StandInLogParam,
                                               quillet::UNIPARAM::FromInt(0));
#endif
    SetPathForBlockType((dir / "Samples").c_str(), 1);
    // Every other clip a wave the program still has to import, the others
    // parts of one pxd file.
    for (int track = 0; track < kTracks; ++track) {
      for (int i = 0; i < kClipsPerTrack; ++i) {
        const std::string name = "S" + std::to_string(track) + "_" + std::to_string(i);
        const bool wave = i % 2 == 0;
        ArrangerCreateNewClip(track, static_cast<float>(i * 4), 4.0, name.c_str(),
                              wave ? (name + ".wav").c_str() : "lib.pxd", wave ? 1 : 0, -1,
                              i * 1000, 1000, 0, 0, 1);
      }
    }
    ClearUndo();
    saved = SaveMix(path.c_str(), 1) == 0;
  }
  ~FullSong() { vandrel::ResetFacade(); }
  static void ClearUndo() { vandrel::Facade().undoProxy->EmptyUndoList(); }

  testsupport::TempDir dir{"song-bench"};
  std::string path = dir / "full.mix";
  bool started = false;
  bool saved = false;
};

FullSong& Song() {
  static FullSong song;
  return song;
}

void BM_SaveMix(benchmark::State& state) {
  FullSong& song = Song();
  if (!song.saved) state.SkipWithError("the song could not be built");
  const std::string path = song.dir / "again.mix";
  for (auto _ : state)
    if (SaveMix(path.c_str(), 1) != 0) state.SkipWithError("SaveMix failed");
  state.counters["clips"] = kTracks * kClipsPerTrack;
}
BENCHMARK(BM_SaveMix)->Unit(benchmark::kMillisecond);

// Each run replaces the loaded song with the saved one: the old song's
// clean-up is part of the figure, as it is in the program. kb_per_clip: the
// peak growth of the resident set while the song loads into an empty one,
// per clip (measured once, before the timed runs).
void BM_LoadMix(benchmark::State& state) {
  FullSong& song = Song();
  if (!song.saved) state.SkipWithError("the song could not be built");
  ClearAll();
  const double peak = bench::PeakGrowthMb([&] { LoadMix(song.path.c_str()); });
  for (auto _ : state)
    if (LoadMix(song.path.c_str()) != 0) state.SkipWithError("LoadMix failed");
  state.counters["clips"] = kTracks * kClipsPerTrack;
  state.counters["kb_per_clip"] = peak * 1024.0 / (kTracks * kClipsPerTrack);
}
BENCHMARK(BM_LoadMix)->Unit(benchmark::kMillisecond);

// The song loaded into a cleared one: the opening alone, without the clean-up
// of a song of the same size (ClearAll runs outside the timing).
void BM_LoadMixIntoClearedSong(benchmark::State& state) {
  FullSong& song = Song();
  if (!song.saved) state.SkipWithError("the song could not be built");
  for (auto _ : state) {
    state.PauseTiming();
    ClearAll();
    state.ResumeTiming();
    if (LoadMix(song.path.c_str()) != 0) state.SkipWithError("LoadMix failed");
  }
  state.counters["clips"] = kTracks * kClipsPerTrack;
}
BENCHMARK(BM_LoadMixIntoClearedSong)->Unit(benchmark::kMillisecond);

// One walk: the list collected, every name handed out, the end.
void BM_GetImportSampleWalk(benchmark::State& state) {
  FullSong& song = Song();
  if (!song.saved) state.SkipWithError("the song could not be built");
  char name[256];
  int64_t names = 0;
  for (auto _ : state) {
    names = 0;
    while (GetImportSample(name, sizeof name) == 0) ++names;
  }
  state.counters["names"] = static_cast<double>(names);
}
BENCHMARK(BM_GetImportSampleWalk)->Unit(benchmark::kMillisecond);

}  // namespace
