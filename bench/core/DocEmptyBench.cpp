// Opening a saved document of many top-level tracks and emptying it: both
// must stay linear in the number of tracks.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "document/Doc.h"
#include "testkit/FakeModule.h"
#include "testsupport/TempDir.h"

namespace {

// The fake module finds a removed top-level object from the back, where an
// emptied document removes them: the document's own work is what is measured.
std::unique_ptr<quillet::testkit::FakeModule> QuietModule() {
  auto module =
      std::make_unique<quillet::testkit::FakeModule>(quillet::testkit::StandardConfig("bench"));
  module->Log().SetEnabled(false);
  return module;
}

void FillTopLevel(quillet::CDoc& doc, int tracks) {
  for (int i = 0; i < tracks; ++i)
    doc.InsertArrangeObj(doc.CreateArrangeObj(quillet::testkit::FakeTrackType), -1);
}

// EmptyAll of a document holding n top-level tracks (filled outside the
// timing).
void BM_EmptyTopLevelTracks(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto module = QuietModule();
  quillet::CDoc doc;
  doc.AddEngineModule(module.get());
  for (auto _ : state) {
    state.PauseTiming();
    FillTopLevel(doc, n);
    state.ResumeTiming();
    doc.EmptyAll();
  }
  doc.RemoveEngineModule(module.get());
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EmptyTopLevelTracks)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// OpenDocument of a saved document of n top-level tracks, then EmptyAll.
void BM_OpenAndEmptyTopLevelTracks(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  testsupport::TempDir dir("doc-bench");
  const std::string path = dir / "many.mix";
  auto module = QuietModule();
  quillet::CDoc doc;
  doc.AddEngineModule(module.get());
  FillTopLevel(doc, n);
  if (doc.SaveDocument(path.c_str(), 0) != 1) state.SkipWithError("cannot save");
  doc.EmptyAll();
  for (auto _ : state) {
    doc.OpenDocument(path.c_str());
    doc.EmptyAll();
  }
  doc.RemoveEngineModule(module.get());
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OpenAndEmptyTopLevelTracks)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
