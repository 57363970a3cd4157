// Engine bridge methods that the main loop runs in every pass (a display
// command with a short text, the play position, a generator's matrix) and a
// drum pad played from the keyboard. The engine is the fake library of the
// bridge tests with its record switched off, so the time is the bridge's own
// (guard, bound routine, text conversion and back). Counter: heap
// allocations per call.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bridge/zv_Vandrel.h"
#include "testsupport/AllocationCounter.h"
#include "testsupport/FakeVandrel.h"
#include "zvac/ZvException.h"

namespace {

using testsupport::allocations;
using testsupport::AllocationsPerIteration;

// The fake engine, started, with its record of calls switched off.
korvan::zv_Vandrel& StartedBridge() {
  static korvan::VandrelLibrary library(KORVAN_FAKE_VANDREL);
  static korvan::zv_Vandrel bridge(library);
  static testsupport::FakeVandrel fake(KORVAN_FAKE_VANDREL);
  if (!bridge.audioPI) {
    zvac::ZvSetReporter([](const zvac::ZvReport&) {});  // no skin engine or host here
    bridge.R_DoVandrelInit();
    fake.Record(false);
  }
  return bridge;
}

void BM_SendProxyCommand(benchmark::State& state) {
  korvan::zv_Vandrel& bridge = StartedBridge();
  std::string command = "UpdateArranger";
  const int64_t before = allocations.load(std::memory_order_relaxed);
  for (auto _ : state) bridge.R_SendProxyCommand(command, 0);
  state.counters["allocs/call"] = AllocationsPerIteration(before);
}
BENCHMARK(BM_SendProxyCommand);

void BM_GetPlayPos(benchmark::State& state) {
  korvan::zv_Vandrel& bridge = StartedBridge();
  double position = 0.0;
  const int64_t before = allocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    bridge.R_GetPlayPos(position);
    benchmark::DoNotOptimize(position);
  }
  state.counters["allocs/call"] = AllocationsPerIteration(before);
}
BENCHMARK(BM_GetPlayPos);

// The hyper screen's matrix display in every pass: the play position and 400
// cells (25 keys of 16 steps).
void BM_HyperGetMatrixState(benchmark::State& state) {
  korvan::zv_Vandrel& bridge = StartedBridge();
  std::vector<int32_t> cells(400);
  const int64_t before = allocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    bridge.R_HyperGetMatrixState(cells, 25, 16);
    benchmark::DoNotOptimize(cells.data());
  }
  state.counters["allocs/call"] = AllocationsPerIteration(before);
}
BENCHMARK(BM_HyperGetMatrixState);

// A drum pad played from the keyboard, every pad key in turn.
void BM_GroovePlayPad(benchmark::State& state) {
  korvan::zv_Vandrel& bridge = StartedBridge();
  int16_t pad = 0;
  const int64_t before = allocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    bridge.R_GroovePlayPad(static_cast<int16_t>(pad + 1));
    pad = static_cast<int16_t>((pad + 1) % 16);
  }
  state.counters["allocs/call"] = AllocationsPerIteration(before);
}
BENCHMARK(BM_GroovePlayPad);

}  // namespace
