// Loading and saving full songs (clips spread over 48 audio tracks) on the
// engine module and the program's arranger module (its window on Qt's
// offscreen platform, nothing drawn), and the walk over a song's import list.
// Without the arranger module (not built) the stand-in arranger takes its
// place, its call log off: the figures measure the song, not the log. The
// songs' samples exist (small waves and one pxd file of encoded blocks), and
// each load is checked to bring every clip.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/PeakMemory.h"
#include "document/Doc.h"
#include "dsp/graph/WavRender.h"
#include "facade/Exports.h"
#include "facade/FacadeState.h"
#include "pxdenc/PxdEncoder.h"
#include "testkit/StandInArranger.h"
#include "testsupport/TempDir.h"

namespace {

constexpr int kTracks = 48;
// The song the save benchmark and the import walk use: 200 clips a track.
constexpr int kSongClips = kTracks * 200;

// A short tone: the sound of every sample file the songs name.
std::vector<int16_t> Tone() {
  std::vector<int16_t> frames(2000);
  for (size_t i = 0; i < frames.size(); ++i)
    frames[i] = static_cast<int16_t>(4000 * std::sin(0.05 * static_cast<double>(i)));
  return frames;
}

// Clips of the loaded song: the children of every top-level track.
int ClipsInSong() {
  quillet::CDoc* doc = vandrel::Facade().document.get();
  if (!doc) return -1;
  int clips = 0;
  for (int t = 0; t < doc->GetChildPosCnt(doc); ++t)
    clips += doc->GetChildPosCnt(doc->GetArrangeObjAt(doc->GetChildPos(doc, t)));
  return clips;
}

// Loads the song and checks that every clip came.
bool LoadWhole(const std::string& song, int clips) {
  return LoadMix(song.c_str()) == 0 && ClipsInSong() == clips;
}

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
    // The pxd file: one encoded block of the tone, repeated; clip i names
    // the i-th copy.
    std::filesystem::create_directories(dir / "Samples");
    const std::vector<int16_t> tone = Tone();
    const pxdenc::PxdEncodedSample block = pxdenc::PxdEncode(tone.data(), tone.size(), 1);
    blockBytes = static_cast<int32_t>(block.left.size());
    std::ofstream pxd(dir / "Samples/lib.pxd", std::ios::binary);
    for (int i = 0; i < 1000; ++i)
      pxd.write(reinterpret_cast<const char*>(block.left.data()), blockBytes);
  }

  // A wave sample of the tone, written on first use.
  std::string Wave(int index) {
    const std::string name = "W" + std::to_string(index) + ".wav";
    const std::string path = dir / ("Samples/" + name);
    if (!std::filesystem::exists(path)) {
      const std::vector<int16_t> tone = Tone();
      vandrel::System::WAVWriter w;
      w.Open(path, 44100, 1);
      w.WriteFrames(tone.data(), static_cast<uint32_t>(tone.size()));
      w.Commit();
    }
    return name;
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
          const std::string file = wave ? Wave(i / 2) : "lib.pxd";
          const int32_t copy = (i / 2) % 1000;
          ArrangerCreateNewClip(track, static_cast<float>(i * 4), 4.0, name.c_str(), file.c_str(),
                                wave ? 1 : 0, -1, copy * blockBytes, blockBytes, 0, 0, 1);
        }
      }
      vandrel::Facade().undoProxy->EmptyUndoList();
      const std::string file = dir / ("song" + std::to_string(clips) + ".mix");
      if (ClipsInSong() == clips && SaveMix(file.c_str(), 1) == 0) path = file;
    }
    songs[clips] = path;
    return path;
  }

  testsupport::TempDir dir{"song-bench"};
  bool started = false;
  int32_t blockBytes = 0;
  std::map<int, std::string> songs;
};

SongEngine& Engine() {
  static SongEngine engine;
  return engine;
}

// Minor page faults of the process so far: memory handed back to the system
// and touched again faults in page by page.
double MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_minflt);
}

// CPU time per clip loaded, as a counter.
benchmark::Counter TimePerClip(int clips) {
  return benchmark::Counter(
      clips, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SaveMix(benchmark::State& state) {
  const std::string song = Engine().SongPath(kSongClips);
  if (song.empty() || !LoadWhole(song, kSongClips)) state.SkipWithError("no song to save");
  const std::string path = Engine().dir / "again.mix";
  for (auto _ : state)
    if (SaveMix(path.c_str(), 1) != 0) state.SkipWithError("SaveMix failed");
  state.counters["clips"] = kSongClips;
}
BENCHMARK(BM_SaveMix)->Unit(benchmark::kMillisecond);

// Each run replaces the loaded song with an equal one: the old song's
// clean-up is part of the figure, as it is in the program. kb_per_clip: the
// peak growth of the resident set while the song loads into an empty one,
// per clip (measured once, before the timed runs). faults_per_clip: minor
// page faults per clip of a timed run. The argument is the number of clips.
void BM_LoadMix(benchmark::State& state) {
  const int clips = static_cast<int>(state.range(0));
  const std::string song = Engine().SongPath(clips);
  if (song.empty()) state.SkipWithError("the song could not be built");
  ClearAll();
  bool whole = false;
  const double peak = bench::PeakGrowthMb([&] { whole = LoadWhole(song, clips); });
  if (!whole) state.SkipWithError("the song did not load whole");
  const double faults = MinorFaults();
  for (auto _ : state)
    if (LoadMix(song.c_str()) != 0) state.SkipWithError("LoadMix failed");
  if (ClipsInSong() != clips) state.SkipWithError("the song did not load whole");
  state.counters["clips"] = clips;
  state.counters["kb_per_clip"] = peak * 1024.0 / clips;
  state.counters["faults_per_clip"] =
      (MinorFaults() - faults) / static_cast<double>(state.iterations()) / clips;
  state.counters["per_clip"] = TimePerClip(clips);
}
// Song sizes from 5,000 to 40,000 clips: the time per clip should stay the
// same. Five runs each, reported as their median (and spread): the machine's
// load moves single runs.
void SongSizes(benchmark::internal::Benchmark* b) {
  for (const int clips : {5000, 10000, 20000, 40000}) b->Arg(clips);
  b->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LoadMix)->Apply(SongSizes);

// The clean-up of a loaded song alone (ClearAll timed, the load outside the
// timing): what a replacing load pays on top of opening into a cleared song.
void BM_ClearLoadedSong(benchmark::State& state) {
  const int clips = static_cast<int>(state.range(0));
  const std::string song = Engine().SongPath(clips);
  if (song.empty()) state.SkipWithError("the song could not be built");
  for (auto _ : state) {
    state.PauseTiming();
    if (!LoadWhole(song, clips)) state.SkipWithError("the song did not load whole");
    state.ResumeTiming();
    if (ClearAll() != 0) state.SkipWithError("ClearAll failed");
  }
  state.counters["clips"] = clips;
  state.counters["per_clip"] = TimePerClip(clips);
}
BENCHMARK(BM_ClearLoadedSong)->Apply(SongSizes);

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
  if (ClipsInSong() != clips) state.SkipWithError("the song did not load whole");
  state.counters["clips"] = clips;
  state.counters["per_clip"] = TimePerClip(clips);
}
BENCHMARK(BM_LoadMixIntoClearedSong)->Apply(SongSizes);

// One walk over the song's import list: the list collected, every name
// handed out, the end.
void BM_GetImportSampleWalk(benchmark::State& state) {
  const std::string song = Engine().SongPath(kSongClips);
  if (song.empty() || !LoadWhole(song, kSongClips)) state.SkipWithError("no song to walk");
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
