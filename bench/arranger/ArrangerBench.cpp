#include <benchmark/benchmark.h>

#include <string>

#include "arranger/ArrangerModule.h"
#include "gltoolkit/FileStream.h"
#include "interfaces/ZvGuids.h"
#include "window/Input.h"

namespace {

using quillet::UNIPARAM;

// A module made, given the constants of tier i, its window created visible
// at the track window's size, and its first frame drawn once the display
// shows the window; then the module goes again.
void BM_CreateWindowToFirstFrame(benchmark::State& state) {
  plivor::SetBasePath(std::string(KORVAN_MODULES_DIR) + "/");
  for (auto _ : state) {
    plivor::CArrangerDisplayModule module;
    module.SetParam(quillet::GUID_ArrangerConstantsFile,
                    UNIPARAM::FromText("ArrangerConstants\\ArrangerConstants_i.txt"));
    quillet::IModuleView* view = module.GetView();
    view->CreateWindow(0, 0, 1248, 672, 0, 0, 1);
    plivor::CArrangerWindow& window = module.GetWindow();
    if (!window.HasContext()) {
      state.SkipWithError("no GL window (run under an X server)");
      return;
    }
    for (int pass = 0; pass < 100000 && !window.GetGlWindow().isExposed(); ++pass)
      platform::win::pumpMessages();
    view->Redraw();
    benchmark::DoNotOptimize(window.GetView().GetFrameCount());
  }
}
BENCHMARK(BM_CreateWindowToFirstFrame)->Unit(benchmark::kMillisecond);

// One frame of the document arranger at a window size (the two arguments)
// with 48 tracks of every kind and no clips, drawn and shown: the baseline
// for 60 frames a second.
void BM_Frame48Tracks(benchmark::State& state) {
  plivor::SetBasePath(std::string(KORVAN_MODULES_DIR) + "/");
  plivor::CArrangerDisplayModule module;
  module.SetParam(quillet::GUID_ArrangerConstantsFile,
                  UNIPARAM::FromText("ArrangerConstants\\ArrangerConstants_i.txt"));
  quillet::IModuleView* view = module.GetView();
  view->CreateWindow(0, 0, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0, 0,
                     1);
  plivor::CArrangerWindow& window = module.GetWindow();
  if (!window.HasContext()) {
    state.SkipWithError("no GL window (run under an X server)");
    return;
  }
  for (int pass = 0; pass < 100000 && !window.GetGlWindow().isExposed(); ++pass)
    platform::win::pumpMessages();
  const quillet::ZVGUID types[] = {quillet::GUID_AudioTrack,  quillet::GUID_DrumTrack,
                                   quillet::GUID_BassTrack,   quillet::GUID_HyperTrack,
                                   quillet::GUID_ChordTrack,  quillet::GUID_AnimBackTrack,
                                   quillet::GUID_AnimObjTrack};
  for (int i = 0; i < 48; ++i) module.InsertTopObj(module.CreateArrangeObj(types[i % 7]), -1);
  // Stopped: a playing frame adds a sleep of 1 ms before it draws.
  module.GetPlayer()->TimeIs(13.5);
  for (auto _ : state) view->Redraw();
  state.counters["frames"] = window.GetView().GetFrameCount();
}
BENCHMARK(BM_Frame48Tracks)
    ->Args({800, 300})
    ->Args({1280, 1024})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
