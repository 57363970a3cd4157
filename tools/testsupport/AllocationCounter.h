// Counts the program's heap allocations for benchmarks: include it in exactly
// one source file of the benchmark program (it replaces the global operator
// new and delete) and report AllocationsPerIteration as a counter.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace testsupport {

inline std::atomic<int64_t> allocations{0};

inline void* CountedAllocation(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

// The allocations since `before` (a reading of `allocations`), per iteration.
inline benchmark::Counter AllocationsPerIteration(int64_t before) {
  return benchmark::Counter(
      static_cast<double>(allocations.load(std::memory_order_relaxed) - before),
      benchmark::Counter::kAvgIterations);
}

}  // namespace testsupport

void* operator new(std::size_t size) { return testsupport::CountedAllocation(size); }
void* operator new[](std::size_t size) { return testsupport::CountedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
