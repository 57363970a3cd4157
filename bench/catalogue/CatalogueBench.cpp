// Reading the catalogue at start-up (5,000 to 50,000 records, and 20,000 of
// one name), inserting one sample with a refresh into 20,000, filling the
// sample window with a group of 2,000.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "media/allSamples.h"
#include "media/catalogue/SampleCatalogue.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace {

// Builds catalogue text: a header, then `records` records of twelve CRLF-separated fields. Group
// is `group` when nonzero, else 1 + i % 24 (i = 5 gives 6); the name field holds (i * 7919) %
// records, so with records = 0 the loop never runs and no modulo by zero happens.
std::string Catalogue(int records, int group = 0) {
  std::string text = "\"Library\"\r\n\"v\"\r\n1\r\n[SAMPLES]\r\n";
  for (int i = 1; i <= records; ++i) {
    const std::string n = std::to_string(i);
    const int g = group != 0 ? group : 1 + i % 24;
    text += n + "\r\n0\r\n\"raw" + n + "$" + static_cast<char>('A' + i % 7) +
            "\"\r\n0\r\n100\r\n\"sample " + std::to_string((i * 7919) % records) +
            "\"\r\n\"\"\r\n" + std::to_string(1 + i % 8) + "\r\n" + std::to_string(g) +
            "\r\n\"\"\r\n0\r\n\"\"\r\n";
  }
  return text;
}

// Fixed answers for the catalogue: every application special is "10000", the window width 256,
// TAKTWIDTH "16" and every other window special "8".
class Neighbours : public korvan::ICatalogueNeighbours {
 public:
  std::string ApplicationSpecial(const std::string& key) override { return "10000"; }
  int32_t SampleWindowWidth() override { return 256; }
  std::string SampleWindowSpecial(const std::string& key) override {
    return key == "TAKTWIDTH" ? "16" : "8";
  }
};

// The file is written once, outside the timed loop; each iteration reads it into a fresh
// AllSamples, so no read starts from records already loaded.
void BM_ReadInfFile(benchmark::State& state) {
  testsupport::TempDir dir("catalogue-bench");
  testsupport::WriteFile(dir / "PXD/Korvand.inf", Catalogue(static_cast<int>(state.range(0))));
  Neighbours neighbours;
  for (auto _ : state) {
    korvan::AllSamples samples;
    samples.pxdPath = dir.Folder() + "PXD/";
    samples.SetNeighbours(&neighbours);
    samples.ReadInfFile();
    benchmark::DoNotOptimize(samples.recordCount);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadInfFile)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Records that all carry one name: each gets a number of its own, which
// must not cost a search from 1 per record.
void BM_ReadEqualNames(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // Same header as Catalogue(); every record has the name "Kick" and group 1, so only the
  // numbering of equal names differs from the start-up read.
  std::string text = "\"Library\"\r\n\"v\"\r\n1\r\n[SAMPLES]\r\n";
  for (int i = 1; i <= n; ++i) {
    text += std::to_string(i) +
            "\r\n0\r\n\"raw\"\r\n0\r\n100\r\n\"Kick\"\r\n\"\"\r\n1\r\n1\r\n\"\"\r\n0\r\n\"\"\r\n";
  }
  for (auto _ : state) {
    korvan::SampleCatalogue catalogue;
    catalogue.ReadCatalogueText(text);
    benchmark::DoNotOptimize(catalogue.recordCount);
  }
  // SetComplexityN gives Complexity() the record count to fit the measured times against.
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadEqualNames)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_InsertWithRefresh(benchmark::State& state) {
  testsupport::TempDir dir("catalogue-bench");
  testsupport::WriteFile(dir / "PXD/Korvand.inf", Catalogue(20000));
  testsupport::WriteFile(dir / "take.wav",
                         testsupport::WaveBytes(std::vector<int16_t>(80000 * 2), 2));
  Neighbours neighbours;
  korvan::AllSamples samples;
  samples.pxdPath = dir.Folder() + "PXD/";
  samples.SetNeighbours(&neighbours);
  // The catalogue is read once; each inserted sample stays, so it grows by one record per
  // iteration.
  samples.ReadInfFile();
  int i = 0;
  for (auto _ : state) {
    // A new name each time (the same path would rename).
    state.PauseTiming();
    const std::string path = dir / ("take" + std::to_string(++i) + ".wav");
    testsupport::WriteFile(path, testsupport::ReadFile(dir / "take.wav"));
    state.ResumeTiming();
    benchmark::DoNotOptimize(samples.InsertSample(path, true, "", 0));
  }
}
BENCHMARK(BM_InsertWithRefresh)->Unit(benchmark::kMillisecond);

void BM_FillSampleWindow(benchmark::State& state) {
  testsupport::TempDir dir("catalogue-bench");
  // All 2,000 records go into group 5, the group that the loop below fills the window with.
  testsupport::WriteFile(dir / "PXD/Korvand.inf", Catalogue(2000, 5));
  Neighbours neighbours;
  korvan::AllSamples samples;
  samples.pxdPath = dir.Folder() + "PXD/";
  samples.SetNeighbours(&neighbours);
  samples.ReadInfFile();
  for (auto _ : state) {
    samples.FillSampleWindow("ALPHA", 5);
    benchmark::DoNotOptimize(samples.groupTrackCount[5]);
  }
}
BENCHMARK(BM_FillSampleWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
