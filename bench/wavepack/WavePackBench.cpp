// The wave packer: embedding a wave into a mix and extracting it again, in
// wave bytes per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "wavepack/WavePacker.h"

namespace {

void EmbedAndExtract(benchmark::State& state) {
  // The argument is in MiB: 100 gives a wave of 104,857,600 bytes of 'w'.
  const auto bytes = static_cast<size_t>(state.range(0)) << 20;
  testsupport::TempDir dir("wavepack-bench");
  const std::string wave(bytes, 'w');
  std::filesystem::create_directory(dir / "dest");
  ostrel::CWavePacker packer;
  for (auto _ : state) {
    // Untimed set-up: a fresh wave, an empty mix file and no earlier extracted copy, so each
    // iteration starts alike.
    state.PauseTiming();
    testsupport::WriteFile(dir / "take.wav", wave);
    testsupport::WriteFile(dir / "engine.blk", "");
    std::filesystem::remove(dir / "dest/take.wav");
    state.ResumeTiming();
    bool ok = packer.OpenMixFile(dir / "engine.blk") && packer.WriteWaveList() == 1 &&
              packer.WriteNextWave("take", dir / "take.wav");
    packer.CloseMixFile();
    // Extracted into the destination: the source is gone.
    state.PauseTiming();
    // The source is removed, untimed, before extracting, so the extracted file can only come from
    // the mix.
    std::filesystem::remove(dir / "take.wav");
    state.ResumeTiming();
    ok = ok && packer.OpenMixFile(dir / "engine.blk") &&
         packer.SetDefaultDestination(dir / "dest") && packer.ReadWaveList() &&
         packer.CreateNextWaveFile().ok;
    packer.CloseMixFile();
    if (!ok) state.SkipWithError("embed or extract failed");
  }
  // Twice the wave's bytes, since each iteration embeds the wave once and extracts it once.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes * 2));
}
BENCHMARK(EmbedAndExtract)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
