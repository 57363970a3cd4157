// Saving and loading a mix whose engine block is 8 MB to 512 MB: bytes per
// second through the container, and the peak resident memory after the run
// (it stays flat as the block grows, since the block is copied in pieces).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "media/zv_Mix.h"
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
};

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
  {
    std::ofstream out(engine.source, std::ios::binary);
    const std::string piece(1 << 20, '\x5A');
    for (int64_t left = bytes; left > 0; left -= static_cast<int64_t>(piece.size()))
      out.write(piece.data(), static_cast<std::streamsize>(std::min<int64_t>(left, piece.size())));
  }
  korvan::RQPersistanceMaster2 scopes;
  korvan::zv_Mix mix;
  mix.appPath = dir.Folder();
  mix.SetNeighbours(&engine);
  mix.SetScopes(&scopes);
  for (auto _ : state) {
    if (!mix.SaveFinalMix(dir / "big.mix", "A", "T", 1) ||
        mix.ReadPersistenz(dir / "big.mix", false) != korvan::MixLoad::Loaded)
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

}  // namespace
