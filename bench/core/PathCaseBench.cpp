// Resolving the letter case of every sample of a song whose names were
// written in another case: n names in one folder of n files, each missing as
// written. Measures the resolution of all n names, outside a batch (the
// listings shared by every thread, behind their lock) or with one batch (the
// thread's own listings); excludes making the folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/TempDir.h"
#include "zvac/files/ZvPathCase.h"

namespace {

// A folder of n files "Sample<i>.WAV", changed an hour ago (so that a batch
// keeps its listing), and the names in lower case.
struct SampleFolder {
  explicit SampleFolder(int n) : temp("path-case-bench-" + std::to_string(n)), folder(temp.Path()) {
    for (int i = 0; i < n; ++i) {
      const std::string name = "Sample" + std::to_string(i) + ".WAV";
      std::ofstream(folder + "/" + name) << 'x';
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      asked.push_back(folder + "/" + lower);
      found.push_back(folder + "/" + name);
    }
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, folder.c_str(), times, 0);
  }

  testsupport::TempDir temp;  // removed with the object
  std::string folder;
  std::vector<std::string> asked, found;
};

template <bool kBatch>
void BM_ResolveSampleNames(benchmark::State& state) {
  SampleFolder samples(static_cast<int>(state.range(0)));
  std::vector<std::string> answers(samples.asked.size());
  for (auto _ : state) {
    std::optional<zvac::PathCaseBatch> batch;
    if (kBatch) batch.emplace();
    for (size_t i = 0; i < samples.asked.size(); ++i)
      answers[i] = zvac::ResolvePathCase(samples.asked[i]);
    benchmark::DoNotOptimize(answers.data());
  }
  if (answers != samples.found) state.SkipWithError("a name was resolved wrongly");
  state.counters["names"] = static_cast<double>(samples.asked.size());
}
BENCHMARK_TEMPLATE(BM_ResolveSampleNames, false)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ResolveSampleNames, true)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
