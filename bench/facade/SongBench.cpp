// Loading and saving full songs (clips spread over 48 audio tracks) on the
// engine module and the program's arranger module (its window on Qt's
// offscreen platform, nothing drawn), and the walk over a song's import list.
// Without the arranger module (not built) the stand-in arranger takes its
// place, its call log off: the figures measure the song, not the log.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "common/PeakMemory.h"
#include "facade/Exports.h"
#include "facade/FacadeState.h"
#include "testkit/StandInArranger.h"
#include "testsupport/TempDir.h"

namespace {

constexpr int kTracks = 48;
// The song the save benchmark and the import walk use: 200 clips a track.
constexpr int kSongClips = kTracks * 200;

// One engine for every benchmark, with each song size built and saved once.
struct SongEngine {
  SongEngine() {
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
  }
  ~SongEngine() { vandrel::ResetFacade(); }

  // The saved song of `clips` clips (the first tracks take one more when they
  // do not divide evenly), built on first use; empty when it could not be
  // built. Every other clip a wave the program still has to import, the
  // others parts of one pxd file.
  std::string SongPath(int clips) {
    const auto known = songs.find(clips);
    if (known != songs.end()) return known->second;
    std::string path;
    if (started && ClearAll() == 0) {
      for (int track = 0; track < kTracks; ++track) {
        const int count = clips / kTracks + (track < clips % kTracks ? 1 : 0);
        for (int i = 0; i < count; ++i) {
          const std::string name = "S" + std::to_string(track) + "_" + std::to_string(i);
          const bool wave = i % 2 == 0;
          ArrangerCreateNewClip(track, static_cast<float>(i * 4), 4.0, name.c_str(),
                                wave ? (name + ".wav").c_str() : "lib.pxd", wave ? 1 : 0, -1,
                                i * 1000, 1000, 0, 0, 1);
        }
      }
      vandrel::Facade().undoProxy->EmptyUndoList();
      const std::string file = dir / ("song" + std::to_string(clips) + ".mix");
      if (SaveMix(file.c_str(), 1) == 0) path = file;
    }
    songs[clips] = path;
    return path;
  }

  testsupport::TempDir dir{"song-bench"};
  bool started = false;
  std::map<int, std::string> songs;
};

SongEngine& Engine() {
  static SongEngine engine;
  return engine;
}

// CPU time per clip loaded, as a counter.
benchmark::Counter TimePerClip(int clips) {
  return benchmark::Counter(
      clips, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SaveMix(benchmark::State& state) {
  const std::string song = Engine().SongPath(kSongClips);
  if (song.empty() || LoadMix(song.c_str()) != 0) state.SkipWithError("no song to save");
  const std::string path = Engine().dir / "again.mix";
  for (auto _ : state)
    if (SaveMix(path.c_str(), 1) != 0) state.SkipWithError("SaveMix failed");
  state.counters["clips"] = kSongClips;
}
BENCHMARK(BM_SaveMix)->Unit(benchmark::kMillisecond);

// Each run replaces the loaded song with an equal one: the old song's
// clean-up is part of the figure, as it is in the program. kb_per_clip: the
// peak growth of the resident set while the song loads into an empty one,
// per clip (measured once, before the timed runs). The argument is the
// number of clips.
void BM_LoadMix(benchmark::State& state) {
  const int clips = static_cast<int>(state.range(0));
  const std::string song = Engine().SongPath(clips);
  if (song.empty()) state.SkipWithError("the song could not be built");
  ClearAll();
  const double peak = bench::PeakGrowthMb([&] { LoadMix(song.c_str()); });
  for (auto _ : state)
    if (LoadMix(song.c_str()) != 0) state.SkipWithError("LoadMix failed");
  state.counters["clips"] = clips;
  state.counters["kb_per_clip"] = peak * 1024.0 / clips;
  state.counters["per_clip"] = TimePerClip(clips);
}
BENCHMARK(BM_LoadMix)->Arg(5000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The song loaded into a cleared one: the opening alone, without the clean-up
// of a song of the same size (ClearAll runs outside the timing).
void BM_LoadMixIntoClearedSong(benchmark::State& state) {
  const int clips = static_cast<int>(state.range(0));
  const std::string song = Engine().SongPath(clips);
  if (song.empty()) state.SkipWithError("the song could not be built");
  for (auto _ : state) {
    state.PauseTiming();
    ClearAll();
    state.ResumeTiming();
    if (LoadMix(song.c_str()) != 0) state.SkipWithError("LoadMix failed");
  }
  state.counters["clips"] = clips;
  state.counters["per_clip"] = TimePerClip(clips);
}
BENCHMARK(BM_LoadMixIntoClearedSong)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);

// One walk over the song's import list: the list collected, every name
// handed out, the end.
void BM_GetImportSampleWalk(benchmark::State& state) {
  const std::string song = Engine().SongPath(kSongClips);
  if (song.empty() || LoadMix(song.c_str()) != 0) state.SkipWithError("no song to walk");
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
