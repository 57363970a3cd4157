// A settings scope of about 1 KB, 100 KB and 10 MB (entries of about 30
// bytes, keys in mixed letter case): one lookup of a key at its end, of one
// absent, one changed value; the scope string taken in with its first lookup
// (the index is made), and replaced and read whole. A lookup or a change
// costs the same at every size; taking the whole string in or out grows
// with it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "foundation/persistence/RQPersistanceMaster2.h"

namespace {

using korvan::RQPersistanceMaster2;

constexpr int32_t kScope = 7;

std::string Key(int64_t n) { return "PadKey" + std::to_string(n); }

// A scope of `bytes` bytes or a little more: "PadKey<n>#°_#<n>%°_%".
std::string ScopeOf(int64_t bytes) {
  std::string scope;
  for (int64_t n = 0; int64_t(scope.size()) < bytes; ++n) {
    scope += Key(n) + RQPersistanceMaster2::kKeySeparator + std::to_string(n * 7) +
             RQPersistanceMaster2::kEntryTerminator;
  }
  return scope;
}

int64_t LastKeyOf(int64_t bytes) {
  const std::string scope = ScopeOf(bytes);
  int64_t n = 0;
  for (size_t at = scope.find(RQPersistanceMaster2::kEntryTerminator); at != std::string::npos;
       at = scope.find(RQPersistanceMaster2::kEntryTerminator, at + 1))
    ++n;
  return n - 1;
}

struct Store {
  explicit Store(int64_t bytes) : last(LastKeyOf(bytes)) {
    store.SetPersistanceString(kScope, ScopeOf(bytes));
    // The first lookup after the string came in pays for taking it apart,
    // the first change for the string's growth.
    benchmark::DoNotOptimize(store.GetPersistantValue("x", kScope));
    store.SetPersistantValue(kScope, "x", "1");
  }
  RQPersistanceMaster2 store;
  int64_t last;
};

void LookUp(benchmark::State& state) {
  Store s(state.range(0));
  const std::string key = "padkey" + std::to_string(s.last);  // folded on the way
  for (auto _ : state) benchmark::DoNotOptimize(s.store.GetPersistantValue(key, kScope));
  state.SetLabel(std::to_string(s.store.GetPersistanceString(kScope).size()) + " bytes");
}
BENCHMARK(LookUp)->Arg(1 << 10)->Arg(100 << 10)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

void LookUpAbsent(benchmark::State& state) {
  Store s(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(s.store.GetPersistantValue("NoSuchKey", kScope));
}
BENCHMARK(LookUpAbsent)->Arg(1 << 10)->Arg(100 << 10)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

// A key in the middle set to a new value each time: the entry moves to the end.
void Change(benchmark::State& state) {
  Store s(state.range(0));
  int64_t n = 0;
  for (auto _ : state) {
    s.store.SetPersistantValue(kScope, Key(s.last / 2 + n % 16), std::to_string(n));
    ++n;
  }
}
BENCHMARK(Change)->Arg(1 << 10)->Arg(100 << 10)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

// The scope as a mix brings it in, then the first lookup.
void TakeInAndLookUp(benchmark::State& state) {
  const std::string scope = ScopeOf(state.range(0));
  RQPersistanceMaster2 store;
  for (auto _ : state) {
    store.SetPersistanceString(kScope, scope);
    benchmark::DoNotOptimize(store.GetPersistantValue("PadKey0", kScope));
  }
}
BENCHMARK(TakeInAndLookUp)
    ->Arg(1 << 10)
    ->Arg(100 << 10)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMicrosecond);

// The scope as a mix brings it in and takes it out again, then one lookup.
void ReplaceAndReadWhole(benchmark::State& state) {
  const std::string scope = ScopeOf(state.range(0));
  RQPersistanceMaster2 store;
  for (auto _ : state) {
    store.SetPersistanceString(kScope, scope);
    benchmark::DoNotOptimize(store.GetPersistantValue("PadKey0", kScope));
    benchmark::DoNotOptimize(store.GetPersistanceString(kScope));
  }
}
BENCHMARK(ReplaceAndReadWhole)
    ->Arg(1 << 10)
    ->Arg(100 << 10)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
