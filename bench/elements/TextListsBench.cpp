// Ten thousand items inserted into one list view and the list scrolled to
// its end; one typed character in a text edit's box until its "textChanged"
// reaches the application's sink.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "elements/lists/KessanListForm.h"
#include "elements/lists/TextBoxForms.h"
#include "foundation/elementbridge/EventSink.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/forms/DeclaredRoutines.h"
#include "gfx/GuiApp.h"
#include "window/Window.h"
#include "window/dialogs/TextBox.h"
#include "window/events/Input.h"
#include "window/events/Keys.h"
#include "window/events/Synthetic.h"

namespace {

using namespace korvan;
namespace win = platform::win;

// The skin engine as far as the text box's report goes: the command straight
// on to the sink.
class CountingEngine : public ISkinEngine {
 public:
  int64_t commands = 0;
  void SendBefehl(const std::string&, const std::string&, const std::string&, int32_t,
                  const std::string&) override {
    ++commands;
  }
};

void BM_InsertTenThousandItems(benchmark::State& state) {
  if (!platform::gfx::ensureGuiApplication()) return state.SkipWithError("no GUI");
  auto* unload = DeclaredRoutine<void()>("ZorvoTreeList", "UnloadAllVB");
  if (unload == nullptr) return state.SkipWithError("no list-view library");
  win::Window parent{win::Window::Options{}};
  RQCommon owner;
  owner.BName = "BENCH_LIST";
  owner.BWidth = 300, owner.BHeight = 400;
  for (auto _ : state) {
    KessanListForm form;
    form.InitFont("DejaVu Sans", 0, 0, 0, false, false, 14, 0);
    form.CreateElement(&owner, nullptr, nullptr, nullptr, 1, "");
    for (int32_t i = 0; i < 10000; ++i)
      form.InsertListItem(i, "sample " + std::to_string(i), -1, 1);
    form.ScrollListToBottom();
    benchmark::DoNotOptimize(form.GetListItemCount());
    form.UnloadAll();
    unload();
  }
}
BENCHMARK(BM_InsertTenThousandItems)->Unit(benchmark::kMillisecond);

void BM_TypedCharacterToTextChanged(benchmark::State& state) {
  if (!platform::gfx::ensureGuiApplication()) return state.SkipWithError("no GUI");
  CountingEngine engine;
  RQInterface bridge;
  bridge.SetAppMaster(&engine);
  RQCommon owner;
  owner.BName = "BENCH_EDIT";
  owner.BFunctionName = "BENCH_EDIT";
  owner.BWidth = 300, owner.BHeight = 30;
  SingleLineText form;
  form.CreateElement(&owner, nullptr, nullptr, &bridge, 1, "");
  form.SetVisible(true);
  form.Text1()->setFocus();
  int64_t typed = 0;
  for (auto _ : state) {
    win::sendKeyToFocus(form.hWnd(), win::vk::KeyA, 0, true);
    win::sendKeyToFocus(form.hWnd(), win::vk::KeyA, 0, false);
    // The box stays short: emptied silently now and then.
    if (++typed % 1000 == 0) {
      state.PauseTiming();
      form.Set_EditTextSilent("");
      state.ResumeTiming();
    }
  }
  if (engine.commands < typed) state.SkipWithError("a change was not reported");
  form.UnloadAll();
}
BENCHMARK(BM_TypedCharacterToTextChanged);

}  // namespace
