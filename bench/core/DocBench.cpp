// Enumerations by index over the document: both must stay linear (or
// n log n) in the number of entries, not quadratic.
#include <benchmark/benchmark.h>

#include <memory>

#include "document/Doc.h"
#include "testkit/FakeModule.h"

namespace {

constexpr quillet::ZVGUID kManyType{0x464b0110, 0, 0, 0};

// A document with one engine module whose kManyType objects list n
// parameters of mixed types.
struct Setup {
  explicit Setup(int n) {
    auto c = quillet::testkit::StandardConfig("bench");
    quillet::testkit::TypeSpec many{kManyType, "Many", {}, {}, {}};
    for (int i = 0; i < n; ++i) {
      const auto type = static_cast<quillet::PARAMTYPE>(i % 3);
      many.params.push_back(
          {quillet::ZVGUID{static_cast<std::uint32_t>(i * 7919 % 1000003), 1, 0, 0}, type, "p",
           type == quillet::PT_TEXT ? quillet::UNIPARAM::FromText("t")
                                    : quillet::UNIPARAM::FromInt(i)});
    }
    c.arrangeTypes.push_back(many);
    module = std::make_unique<quillet::testkit::FakeModule>(c);
    doc.AddEngineModule(module.get());
  }
  ~Setup() { doc.EmptyAll(); }
  std::unique_ptr<quillet::testkit::FakeModule> module;
  quillet::CDoc doc;
};

// GetObjParamCnt, then for every index its identifier, type and value:
// what saving a document does for each object.
void GatherObjectParams(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Setup s(n);
  void* obj = s.doc.CreateArrangeObj(kManyType);
  for (auto _ : state) {
    const int count = s.doc.GetObjParamCnt(obj);
    for (int i = 0; i < count; ++i) {
      quillet::ZVGUID id;
      s.doc.GetObjParamGUID(obj, i, id);
      quillet::UNIPARAM value{};
      if (s.doc.GetObjParamType(obj, id) != quillet::PT_ADDRESS) s.doc.GetObjParam(obj, id, value);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(GatherObjectParams)->RangeMultiplier(10)->Range(100, 10000)->Complexity();

// GetChildPosCnt, then for every index the location, the child and its
// position, length and offset.
void WalkChildren(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Setup s(0);
  void* track = s.doc.CreateArrangeObj(quillet::testkit::FakeTrackType);
  void* clip = s.doc.CreateArrangeObj(quillet::testkit::FakeClipType);
  for (int i = 0; i < n; ++i) s.doc.InsertArrangeObj(clip, track, i * 0.5, 0.5, 0.0);
  for (auto _ : state) {
    const int count = s.doc.GetChildPosCnt(track);
    for (int i = 0; i < count; ++i) {
      void* location = s.doc.GetChildPos(track, i);
      benchmark::DoNotOptimize(s.doc.GetArrangeObjAt(track, location));
      benchmark::DoNotOptimize(s.doc.GetPosition(track, location));
    }
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(WalkChildren)->RangeMultiplier(10)->Range(100, 10000)->Complexity();

}  // namespace
