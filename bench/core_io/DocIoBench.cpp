// Saving and opening a large song: 48 tracks, 5,000 clips and 50,000
// strokes kept as clip parameters, with an arranger module and an engine
// module each keeping a facet of every object. Arguments scale the song
// (1/8 to 1/1) to show how time and memory grow.
//
// Counters: bytes of the file, clips, and peak_rss_mb, the growth of the
// resident set above where it stood when the operation began (the peak is
// reset through /proc/self/clear_refs before each measured run, after free
// memory was handed back to the system). The fake modules' call logs are
// switched off: what is measured is the document and the modules' facets,
// not the logs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/PeakMemory.h"
#include "document/Doc.h"
#include "testkit/FakeModule.h"
#include "testsupport/TempDir.h"

namespace {

constexpr int kTracks = 48;
constexpr int kClips = 5000;
constexpr int kStrokesPerClip = 10;

quillet::testkit::ModuleConfig SongModule(const std::string& name, quillet::ZVGUID id) {
  quillet::testkit::ModuleConfig c = quillet::testkit::StandardConfig(name, id);
  auto& clipParams = c.arrangeTypes[1].params;
  for (int i = 0; i < kStrokesPerClip; ++i)
    clipParams.push_back({quillet::ZVGUID{0x464b0800u + i, 1, 0, 0}, quillet::PT_DOUBLE, "Stroke",
                          quillet::UNIPARAM{}});
  return c;
}

// A document with its own two modules.
struct Song {
  Song()
      : display(SongModule("D", quillet::testkit::FakeModuleId)),
        engine(SongModule("E", quillet::ZVGUID{0x464b0002, 1, 2, 3})) {
    display.Log().SetEnabled(false);
    engine.Log().SetEnabled(false);
    doc.AddDisplayModule(&display);
    doc.AddEngineModule(&engine);
    doc.SetMasterClock(&engine);
  }
  ~Song() { doc.EmptyAll(); }

  void Fill(int scale) {
    const int clips = kClips / scale;
    std::vector<void*> tracks;
    for (int t = 0; t < kTracks; ++t) {
      void* track = doc.CreateArrangeObj(quillet::testkit::FakeTrackType);
      doc.SetObjParam(track, quillet::testkit::FakeNameParam,
                      quillet::UNIPARAM::FromText(("Track " + std::to_string(t)).c_str()));
      doc.InsertArrangeObj(track, t);
      tracks.push_back(track);
    }
    void* sample = doc.CreatePropertyObj(quillet::testkit::FakeSampleType, "Samples/loop.wav");
    for (int c = 0; c < clips; ++c) {
      void* clip = doc.CreateArrangeObj(quillet::testkit::FakeClipType);
      for (int s = 0; s < kStrokesPerClip; ++s)
        doc.SetObjParam(clip, quillet::ZVGUID{0x464b0800u + s, 1, 0, 0},
                        quillet::UNIPARAM::FromDouble(c + s * 0.25));
      if (c % 4 == 0) doc.SetPropertyObj(clip, quillet::testkit::FakeWaveSlot, sample);
      doc.InsertArrangeObj(clip, tracks[c % kTracks], 4.0 * (c / kTracks), 4.0, 0.0);
    }
  }

  quillet::testkit::FakeModule display, engine;
  quillet::CDoc doc;
};

// The benchmarks' folder, removed at the end of the run.
const testsupport::TempDir& Folder() {
  static const testsupport::TempDir folder("core-io-bench");
  return folder;
}

std::string TempPath(const char* name) { return Folder() / (std::string(name) + ".doc"); }

void BM_SaveDocument(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  Song song;
  song.Fill(scale);
  const std::string path = TempPath("core_io_save");
  const double peak = bench::PeakGrowthMb([&] { song.doc.SaveDocument(path.c_str(), 1); });
  for (auto _ : state) song.doc.SaveDocument(path.c_str(), 1);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.counters["clips"] = kClips / scale;
  state.SetComplexityN(kClips / scale);
  state.counters["peak_rss_mb"] = peak;
  std::filesystem::remove(path);
}

void BM_OpenDocument(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const std::string path = TempPath("core_io_open");
  {
    Song song;
    song.Fill(scale);
    song.doc.SaveDocument(path.c_str(), 1);
  }
  double peak;
  {
    Song song;
    peak = bench::PeakGrowthMb([&] { song.doc.OpenDocument(path.c_str()); });
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto song = std::make_unique<Song>();
    state.ResumeTiming();
    if (song->doc.OpenDocument(path.c_str()) != 1) state.SkipWithError("open failed");
    state.PauseTiming();
    song.reset();
    state.ResumeTiming();
  }
  state.counters["clips"] = kClips / scale;
  state.counters["peak_rss_mb"] = peak;
  state.SetComplexityN(kClips / scale);
  std::filesystem::remove(path);
}

BENCHMARK(BM_SaveDocument)
    ->Arg(8)
    ->Arg(4)
    ->Arg(2)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_OpenDocument)
    ->Arg(8)
    ->Arg(4)
    ->Arg(2)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
