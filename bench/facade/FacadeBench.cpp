// Engine start-up and clean-up, and how evenly the master clock ticks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "audio/AudioModule.h"
#include "document/Doc.h"
#include "facade/Exports.h"
#include "facade/FacadeState.h"
#include "interfaces/ZvGuids.h"
#include "testkit/StandInArranger.h"
#include "testsupport/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// A temporary folder with links named Audio.so and Plivor.so to the built modules. A failing
// symlink call is ignored.
struct ModuleFolder {
  ModuleFolder() {
    (void)symlink(AUDIO_MODULE_PATH, (dir / "Audio.so").c_str());
    (void)symlink(STAND_IN_ARRANGER_PATH, (dir / "Plivor.so").c_str());
  }
  testsupport::TempDir dir{"facade-bench"};
};

// Returns DoVandrelInit's result; the benchmarks treat anything other than 0 as failure.
int32_t Start(const ModuleFolder& folder) {
  return DoVandrelInit(folder.dir.Path().c_str(), "ArrangerConstants.txt", "", 10, 20, 800, 600,
                       140.0 / 60.0, 48, 1, 1, 1);
}

void BM_DoVandrelInit(benchmark::State& state) {
  ModuleFolder folder;
  for (auto _ : state) {
    if (Start(folder) != 0) state.SkipWithError("DoVandrelInit failed");
    // Only the start is timed. Clean-up and the facade reset run paused, so the next pass starts
    // fresh.
    state.PauseTiming();
    DoVandrelCleanUp();
    vandrel::ResetFacade();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DoVandrelInit)->Unit(benchmark::kMillisecond);

void BM_DoVandrelCleanUp(benchmark::State& state) {
  ModuleFolder folder;
  for (auto _ : state) {
    // The mirror of the benchmark above: the reset and the start run paused, and only
    // DoVandrelCleanUp is timed.
    state.PauseTiming();
    vandrel::ResetFacade();
    if (Start(folder) != 0) state.SkipWithError("DoVandrelInit failed");
    state.ResumeTiming();
    DoVandrelCleanUp();
  }
  // The benchmarks after this one start from a facade that was never started.
  vandrel::ResetFacade();
}
BENCHMARK(BM_DoVandrelCleanUp)->Unit(benchmark::kMillisecond);

// The intervals between the TimeIs calls the arranger gets while the song
// plays through the real-time null device (20 ms blocks).
void BM_TimeIsIntervals(benchmark::State& state) {
  // With the overwrite flag at 0, a KORVAN_AUDIO that is already set is kept.
  setenv("KORVAN_AUDIO", "null", 0);
  constexpr int kTicks = 250;  // five seconds
  // Atomic because the callback writes the stamps while this function reads them once count
  // reaches kTicks.
  std::array<std::atomic<int64_t>, kTicks> stamps{};
  std::atomic<int> count{0};
  quillet::testkit::ModuleConfig config = quillet::testkit::ArrangerStandInConfig();
  // Only the first kTicks calls store a stamp, but count keeps rising, so the wait below ends and
  // later calls write nothing.
  config.onTimeIs = [&](double) {
    const int n = count.load(std::memory_order_relaxed);
    if (n < kTicks) stamps[n].store(Clock::now().time_since_epoch().count());
    count.store(n + 1, std::memory_order_release);
  };
  quillet::testkit::FakeModule arranger(config);
  quillet::CDoc doc;
  audioengine::AudioModule engine;
  doc.AddDisplayModule(&arranger);
  doc.AddEngineModule(&engine);
  doc.SetMasterClock(&engine);
  double mean = 0, spread = 0, shortest = 0, longest = 0;
  for (auto _ : state) {
    count.store(0);
    doc.Play(1);
    while (count.load() < kTicks) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    doc.Play(0);
    double sum = 0, squares = 0;
    shortest = 1e9;
    longest = 0;
    // 250 stamps give 249 intervals. The stamp difference divided by 1e6 is in milliseconds when
    // the clock counts nanoseconds.
    for (int i = 1; i < kTicks; ++i) {
      const double ms = (stamps[i].load() - stamps[i - 1].load()) / 1e6;
      sum += ms;
      squares += ms * ms;
      shortest = std::min(shortest, ms);
      longest = std::max(longest, ms);
    }
    mean = sum / (kTicks - 1);
    // Standard deviation as √(mean of squares − mean²), clamped at 0 because rounding can leave
    // the difference slightly negative.
    spread = std::sqrt(std::max(0.0, squares / (kTicks - 1) - mean * mean));
  }
  state.counters["mean_ms"] = mean;
  state.counters["stddev_ms"] = spread;
  state.counters["min_ms"] = shortest;
  state.counters["max_ms"] = longest;
}
// A single iteration: one five-second playback fills the counters.
BENCHMARK(BM_TimeIsIntervals)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
