// Saving and loading a mix whose engine block is 8 MB to 512 MB, and a mix
// carrying 50 waves of 1 or 10 MB through the wave packer library (50 MB and
// 500 MB): bytes per second through the container, and the peak resident
// memory after the run (it stays flat as the mix grows, since blocks and
// waves are copied in pieces).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "media/mix/zv_Mix.h"
#include "testsupport/TempDir.h"

namespace {

// The engine writes its document by copying a prepared file.
class CopyingEngine : public korvan::IMixNeighbours {
 public:
  std::string source;
  int32_t SaveMix(const std::string& path, int32_t) override {
    std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
    return 0;
  }
  int32_t LoadMix(const std::string&) override { return 0; }
  // The import samples of the mix, each asked once per save.
  std::vector<std::string> imports;
  size_t next = 0;
  std::string NextImportSample() override {
    if (next >= imports.size()) {
      next = 0;
      return {};
    }
    return imports[next++];
  }
  bool SaveImports() override { return !imports.empty(); }
};

// Display names to wave paths; an inserted wave is known by its file name.
class MapCatalogue : public korvan::IMixCatalogue {
 public:
  std::map<std::string, std::string> paths;
  std::optional<korvan::MixSample> FindSample(const std::string& name) override {
    const auto found = paths.find(name);
    if (found == paths.end()) return std::nullopt;
    return korvan::MixSample{found->first, found->second};
  }
  std::optional<korvan::MixSample> InsertSample(const std::string& path) override {
    const std::string name = std::filesystem::path(path).stem().string();
    paths[name] = path;
    return korvan::MixSample{name, path};
  }
  bool HoldsPath(const std::string& path) override {
    for (const auto& [name, held] : paths)
      if (held == path) return true;
    return false;
  }
};

void WriteBytes(const std::string& path, int64_t bytes, char fill) {
  std::ofstream out(path, std::ios::binary);
  const std::string piece(1 << 20, fill);
  for (int64_t left = bytes; left > 0; left -= static_cast<int64_t>(piece.size()))
    out.write(piece.data(), static_cast<std::streamsize>(std::min<int64_t>(left, piece.size())));
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_SaveAndLoadMix(benchmark::State& state) {
  testsupport::TempDir dir("mixfile-bench");
  const auto bytes = static_cast<int64_t>(state.range(0));
  CopyingEngine engine;
  engine.source = dir / "block.bin";
  WriteBytes(engine.source, bytes, '\x5A');
  korvan::RQPersistanceMaster2 scopes;
  korvan::zv_Mix mix;
  mix.appPath = dir.Folder();
  mix.SetNeighbours(&engine);
  mix.SetScopes(&scopes);
  for (auto _ : state) {
    if (!mix.SaveFinalMix(dir / "big.mix", "A", "T", 1) ||
        mix.ReadPersistenz(dir / "big.mix", false) != korvan::MixRead::Loaded)
      state.SkipWithError("save or load failed");
  }
  state.SetBytesProcessed(state.iterations() * bytes * 2);
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_SaveAndLoadMix)
    ->RangeMultiplier(4)
    ->Range(8 << 20, 512 << 20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// 50 waves of range(0) MB each behind a 1 MB engine block. range(1) 0: the
// waves are still where they were saved from, so loading compares and reuses
// them; 1: they are gone, so loading extracts each into MIXWAVES (moving the
// saved waves away and emptying MIXWAVES is not timed).
void BM_SaveAndLoadMixWith50Waves(benchmark::State& state) {
  namespace fs = std::filesystem;
  constexpr int kWaves = 50;
  testsupport::TempDir dir("mixfile-bench");
  const int64_t waveBytes = state.range(0) << 20;
  const bool extract = state.range(1) != 0;
  fs::create_directories(dir / "product/Prog/Main");
  fs::create_directories(dir / "product/waves");
  fs::create_directories(dir / "product/MIXWAVES");
  CopyingEngine engine;
  engine.source = dir / "block.bin";
  WriteBytes(engine.source, 1 << 20, '\x5A');
  MapCatalogue catalogue;
  for (int i = 0; i < kWaves; ++i) {
    const std::string name = "wave " + std::to_string(i);
    const std::string path = dir / ("product/waves/" + name + ".wav");
    WriteBytes(path, waveBytes, static_cast<char>('a' + i % 26));
    catalogue.paths[name] = path;
    engine.imports.push_back(name);
  }
  const auto saved = catalogue.paths;
  korvan::RQPersistanceMaster2 scopes;
  korvan::zv_Mix mix;
  mix.appPath = dir / "product/Prog/Main/";
  mix.SetNeighbours(&engine);
  mix.SetScopes(&scopes);
  mix.SetCatalogue(&catalogue);
  mix.SetPacker(&korvan::OstrelWavePacker());
  const std::string target = dir / "product/waves.mix";
  for (auto _ : state) {
    if (!mix.SaveFinalMix(target, "A", "T", 1)) state.SkipWithError("save failed");
    if (extract) {
      state.PauseTiming();
      fs::rename(dir / "product/waves", dir / "product/away");
      fs::remove_all(dir / "product/MIXWAVES");
      fs::create_directories(dir / "product/MIXWAVES");
      state.ResumeTiming();
    }
    if (mix.ReadPersistenz(target, false) != korvan::MixRead::Loaded)
      state.SkipWithError("load failed");
    state.PauseTiming();
    if (extract) fs::rename(dir / "product/away", dir / "product/waves");
    catalogue.paths = saved;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * (kWaves * waveBytes + (1 << 20)) * 2);
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_SaveAndLoadMixWith50Waves)
    ->ArgsProduct({{1, 10}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
