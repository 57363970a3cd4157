// Loading a noise set: the file read and checked whole, as the synthesizer
// screen does before it applies anything.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "screens/generators/NoiseSet.h"
#include "testsupport/TempDir.h"

namespace {

void BM_NoiseSetLoad(benchmark::State& state) {
  testsupport::TempDir dir("noiseset-bench");
  korvan::NoiseSet set;
  set.hasPattern = true;
  for (int step = 1; step <= 16; ++step) set.stepPitch[size_t(step)] = step;
  const std::string path = dir.Folder() + "set.zvm";
  if (!korvan::WriteNoiseSetFile(path, set)) {
    state.SkipWithError("cannot write the set");
    return;
  }
  for (auto _ : state) {
    std::optional<korvan::NoiseSet> read = korvan::ReadNoiseSetFile(path);
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_NoiseSetLoad);

}  // namespace
