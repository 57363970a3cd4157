// Engine bridge methods that the main loop runs in every pass: a display
// command with a short text and the play position. The engine is the fake
// library of the bridge tests with its record switched off, so the time is
// the bridge's own (guard, bound routine, text conversion and back). Counter:
// heap allocations per call.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bridge/zv_Vandrel.h"
#include "zvac/ZvException.h"

namespace {

std::atomic<int64_t> allocations{0};

void* Allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

// The fake engine, started, with its record of calls switched off.
korvan::zv_Vandrel& StartedBridge() {
  static korvan::VandrelLibrary library(KORVAN_FAKE_VANDREL);
  static korvan::zv_Vandrel bridge(library);
  if (!bridge.audioPI) {
    zvac::ZvSetReporter([](const zvac::ZvReport&) {});  // no skin engine or host here
    bridge.R_DoVandrelInit();
    void* fake = ::dlopen(KORVAN_FAKE_VANDREL, RTLD_NOW | RTLD_LOCAL);
    reinterpret_cast<void (*)(int32_t)>(::dlsym(fake, "FakeVandrel_Record"))(0);
  }
  return bridge;
}

void BM_SendProxyCommand(benchmark::State& state) {
  korvan::zv_Vandrel& bridge = StartedBridge();
  std::string command = "UpdateArranger";
  const int64_t before = allocations.load(std::memory_order_relaxed);
  for (auto _ : state) bridge.R_SendProxyCommand(command, 0);
  state.counters["allocs/call"] =
      benchmark::Counter(static_cast<double>(allocations.load(std::memory_order_relaxed) - before),
                         benchmark::Counter::kAvgIterations);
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
  state.counters["allocs/call"] =
      benchmark::Counter(static_cast<double>(allocations.load(std::memory_order_relaxed) - before),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetPlayPos);

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
