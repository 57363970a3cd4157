/*
 * Benchmarks the wave editor on ten minutes of 16-bit stereo sound: a plain min/max pass as a
 * yardstick, building the peak table, loading the WAV file into the sample registry and building
 * the density histograms. The samples are made once and kept in a static. They are also written
 * once into a temporary WAV file that lasts for the whole run.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "gltoolkit/resources/FileStream.h"
#include "testsupport/TempDir.h"
#include "waveeditor/display/WaveImage.h"
#include "waveeditor/document/PeakBuilder.h"
#include "waveeditor/document/SampleRegistry.h"

namespace {

using namespace waveeditor;

constexpr int32_t kFrames = 26460000;  // ten minutes at 44100 Hz

// Ten minutes of stereo noise shaped by a slow envelope.
const std::vector<int16_t>& TenMinutes() {
  static const std::vector<int16_t> samples = [] {
    std::vector<int16_t> v(2 * static_cast<size_t>(kFrames));
    uint32_t noise = 1;
    for (size_t i = 0; i < v.size(); ++i) {
      noise = noise * 1664525u + 1013904223u;
      // The envelope is the frame index within each ten-second span (441000 frames) divided by 14.
      // It rises from 0 to 31499 and then drops back; at frame 44100 it is 3150.
      const int envelope = static_cast<int>((i / 2) % 441000) / 14;
      // The upper 16 bits of the noise, taken modulo envelope + 1, minus half the envelope, keep
      // every value within about plus or minus 15750, inside int16. At envelope 3150 the values
      // lie from -1575 to 1575.
      v[i] =
          static_cast<int16_t>(static_cast<int32_t>(noise >> 16) % (envelope + 1) - envelope / 2);
    }
    return v;
  }();
  return samples;
}

// The ten minutes as a WAV file, written once.
const std::string& TenMinuteFile() {
  static const testsupport::TempDir folder("waveeditor-bench");
  static const std::string path = [] {
    const std::string p = folder / "ten-minutes.wav";
    const std::vector<int16_t>& v = TenMinutes();
    plivor::CFileStream out;
    if (!out.Open(p, plivor::CFileStream::kWrite, true)) return std::string();
    WriteWaveHeader(out, static_cast<uint32_t>(v.size() * 2), 2, 44100, 16);
    const auto* bytes = reinterpret_cast<const char*>(v.data());
    // Written in 1 MiB pieces; the last piece is the remainder of the 105,840,000 bytes, which is
    // not a multiple of 1 MiB.
    for (size_t done = 0; done < v.size() * 2; done += 1 << 20)
      out.Write(bytes + done, static_cast<int32_t>(std::min<size_t>(1 << 20, v.size() * 2 - done)));
    return p;
  }();
  return path;
}

// One plain pass over the samples (least and greatest of each channel): the
// yardstick of the peak table.
void PlainPass(const std::vector<int16_t>& v, int16_t out[4]) {
  // Starting at the opposite extremes lets the first frame set all four values. v holds
  // interleaved left and right values, so i steps by two.
  int16_t lo0 = 32767, hi0 = -32768, lo1 = 32767, hi1 = -32768;
  for (size_t i = 0; i < v.size(); i += 2) {
    lo0 = std::min(lo0, v[i]);
    hi0 = std::max(hi0, v[i]);
    lo1 = std::min(lo1, v[i + 1]);
    hi1 = std::max(hi1, v[i + 1]);
  }
  out[0] = lo0, out[1] = hi0, out[2] = lo1, out[3] = hi1;
}

double PlainPassSeconds() {
  static const double seconds = [] {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
      int16_t out[4];
      const auto start = std::chrono::steady_clock::now();
      PlainPass(TenMinutes(), out);
      benchmark::DoNotOptimize(out);
      best = std::min(
          best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
  }();
  return seconds;
}

void BM_PlainPass(benchmark::State& state) {
  const std::vector<int16_t>& v = TenMinutes();
  for (auto _ : state) {
    int16_t out[4];
    PlainPass(v, out);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * v.size() * 2));
}
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond);

// The peak table of the ten minutes; "vs_plain_pass" is its time over one
// plain pass.
void BM_PeakTable(benchmark::State& state) {
  const std::vector<int16_t>& v = TenMinutes();
  const int64_t bytes = CPeakBuilder::StorageSize(kFrames, true);
  // StorageSize gives bytes, so the int16 table needs half as many elements.
  std::vector<int16_t> table(static_cast<size_t>(bytes / 2));
  const double plain = PlainPassSeconds();
  double total = 0;
  for (auto _ : state) {
    // Timed by hand around the build alone, so the average can be divided by the plain pass; a
    // ratio of 0.5 means the table takes half a plain pass.
    const auto start = std::chrono::steady_clock::now();
    CPeakBuilder::BuildPeakTable(v.data(), table.data(), static_cast<int64_t>(v.size()) * 2, true);
    benchmark::DoNotOptimize(table.data());
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * v.size() * 2));
  state.counters["table_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["vs_plain_pass"] = total / static_cast<double>(state.iterations()) / plain;
}
BENCHMARK(BM_PeakTable)->Unit(benchmark::kMillisecond);

// Loading the file into the sample registry: the wave and its peak table,
// mapped or read into memory.
void BM_RegistryLoad(benchmark::State& state) {
  const std::string& path = TenMinuteFile();
  for (auto _ : state) {
    // A new registry each iteration, so every iteration loads the file from scratch.
    CSampleRegistry registry;
    registry.SetMemoryMapped(state.range(0) != 0);
    if (registry.IndexForFileName(path) < 0) {
      state.SkipWithError("the file did not load");
      break;
    }
  }
  state.SetLabel(state.range(0) ? "mapped" : "read in");
}
BENCHMARK(BM_RegistryLoad)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The density histograms at 300 rows a lane.
void BM_Histograms300(benchmark::State& state) {
  CSampleRegistry registry;
  CSampleItem* item = registry.ItemAt(registry.IndexForFileName(TenMinuteFile()));
  if (!item) {
    state.SkipWithError("the file did not load");
    return;
  }
  for (auto _ : state) {
    // Each iteration first calls with 0 rows and then builds the 300-row histograms; both calls
    // are timed.
    item->BuildHistograms(0);
    if (!item->BuildHistograms(300)) state.SkipWithError("no memory for the histograms");
  }
  // Blocks times 300 rows times 2 times four-byte counts; 1000 blocks would give 2.4 MB.
  state.counters["histograms_MB"] =
      static_cast<double>(item->GetBlockCount()) * 300 * 2 * sizeof(uint32_t) / 1e6;
}
BENCHMARK(BM_Histograms300)->Unit(benchmark::kMillisecond);

}  // namespace
