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

}  // namespace
