// The step generators: a click in the matrix (a key toggled, then the
// screen's state read) and loading a song of 200 generator clips of 16
// strokes each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "facade/Exports.h"
#include "facade/FacadeState.h"
#include "testsupport/TempDir.h"

namespace {

constexpr int kClips = 200;
constexpr int kStrokes = 16;

// Built once through Song(): links the modules into the temporary folder, starts the engine, then
// for each clip seeks to bar `clip` and toggles 16 keys at row (clip + step) % 25, column step;
// clip 3, step 4 toggles row 7, column 4. The undo list is emptied before the song is saved.
struct GeneratorSong {
  GeneratorSong() {
    (void)symlink(AUDIO_MODULE_PATH, (dir / "Audio.so").c_str());
    (void)symlink(STAND_IN_ARRANGER_PATH, (dir / "Plivor.so").c_str());
    started = DoVandrelInit(dir.Path().c_str(), "ArrangerConstants.txt", "", 10, 20, 800, 600,
                            140.0 / 60.0, 48, 1, 1, 1) == 0;
    for (int clip = 0; clip < kClips && started; ++clip) {
      AudioSeekToBar(clip);
      for (int step = 0; step < kStrokes; ++step) HyperKeyToggle((clip + step) % 25, step, 1);
    }
    vandrel::Facade().undoProxy->EmptyUndoList();
    // saved is true only if the start and the save both succeeded; both benchmarks skip on it.
    saved = started && SaveMix(path.c_str(), 1) == 0;
  }
  ~GeneratorSong() { vandrel::ResetFacade(); }

  // Members are initialised before the constructor body runs, so the folder and path already exist
  // when it links and saves.
  testsupport::TempDir dir{"generator-bench"};
  std::string path = dir / "generators.mix";
  bool started = false;
  bool saved = false;
};

GeneratorSong& Song() {
  static GeneratorSong song;
  return song;
}

void BM_KeyToggleThenMatrixState(benchmark::State& state) {
  if (!Song().saved) state.SkipWithError("the song could not be built");
  // Bar 201 lies past bars 0 to 199, which the song's clips took.
  AudioSeekToBar(kClips + 1);
  std::vector<int32_t> cells(25 * 16);
  int32_t on = 1;
  for (auto _ : state) {
    HyperKeyToggle(7, 5, on);
    HyperGetMatrixState(cells.data(), 25, 16);
    benchmark::DoNotOptimize(cells.data());
    // Alternates 1, 0, 1, … so key (7, 5) is switched on and off in turn.
    on = 1 - on;
  }
  vandrel::Facade().undoProxy->EmptyUndoList();
}
BENCHMARK(BM_KeyToggleThenMatrixState)->Unit(benchmark::kMicrosecond);

void BM_LoadMixOfGeneratorClips(benchmark::State& state) {
  GeneratorSong& song = Song();
  if (!song.saved) state.SkipWithError("the song could not be built");
  for (auto _ : state)
    if (LoadMix(song.path.c_str()) != 0) state.SkipWithError("LoadMix failed");
  state.counters["clips"] = kClips;
  // 3,200 strokes: 200 clips of 16.
  state.counters["strokes"] = kClips * kStrokes;
}
BENCHMARK(BM_LoadMixOfGeneratorClips)->Unit(benchmark::kMillisecond);

}  // namespace
