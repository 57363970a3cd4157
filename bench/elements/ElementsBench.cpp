// A cross-fade step of a 200 x 60 button, a pass with twenty fades, and a
// 200-character caption painted into 50 pixels.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "elements/buttons/RQButton.h"
#include "foundation/elementbridge/ElementMembers.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/pictures/RQText.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "gfx/Surface.h"
#include "zvac/ZvClock.h"

namespace {

using namespace korvan;
namespace gfx = platform::gfx;

// The clock stands 250 ms after every fade's start: each step blends.
uint32_t g_now = 100000;
// Handed to SetClockOverride, so the code under test reads g_now, which no benchmark here
// advances.
uint32_t Now() { return g_now; }

// Registers a 200 x 60 memory canvas of one colour and describes it in a transfer record marked
// loaded, with memdc set to the canvas handle. The destructor deletes the canvas.
struct Picture {
  Picture(const std::string& name, gfx::Colour colour) {
    handle = gfx::addMemoryCanvas(std::make_unique<gfx::Canvas>(200, 60, colour));
    record.name = name;
    record.width = 200;
    record.height = 60;
    record.loaded = 1;
    record.memdc = handle;
  }
  ~Picture() { gfx::deleteMemoryCanvas(handle); }
  int32_t handle = 0;
  RQTransferBitmap record;
};

// Rollover buttons of 200 x 60 over one canvas, each with its own fade copy.
struct Buttons {
  explicit Buttons(int count) {
    // The two pictures are keyed "P" and "PR", the names that each button's Passive and
    // PassiveRollover fields refer to.
    list.Add(&plain.record, "P");
    list.Add(&rollover.record, "PR");
    for (int i = 0; i < count; ++i) {
      copies.push_back(std::make_unique<Picture>("P", 0));
      RQTransferbutton d;
      d.Buttonsubtyp = "BUTTON on off rollover";
      d.buttonname = "B" + std::to_string(i);
      d.left = 0, d.top = 0, d.width = 200, d.height = 60;
      d.Passive = "P";
      d.PassiveRollover = "PR";
      auto button = std::make_unique<RQButton>();
      button->CreateElement(d, &list, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, i + 1);
      button->SetLeinwand(&canvas);
      // Each button's fade picture is pointed at its own canvas from copies, so no two buttons
      // blend into the same one.
      button->FadePicture()->memdc = copies.back()->handle;
      button->BStatus = ElementState::PassiveRollover;
      buttons.push_back(std::move(button));
    }
  }
  // One pass: every button steps its fade, 250 ms after the mouse left.
  void Pass() {
    for (auto& b : buttons) {
      // Reset on every pass, so each step finds the same 250 ms elapsed: 100000 − 250 = 99750.
      b->BFadestarttime = int32_t(g_now - 250);
      b->DoFadeControl(-1, -1);
    }
  }
  // Members are destroyed in reverse order. The buttons, which hold a pointer to canvas, therefore
  // go before canvas, and copies, list and both pictures outlive the buttons.
  Picture plain{"P", gfx::rgb(10, 20, 30)}, rollover{"PR", gfx::rgb(200, 180, 160)};
  KeyedList<RQTransferBitmap*> list;
  std::vector<std::unique_ptr<Picture>> copies;
  gfx::Surface canvas{400, 200, false};
  std::vector<std::unique_ptr<RQButton>> buttons;
};

void BM_FadeStep200x60(benchmark::State& state) {
  zvac::SetClockOverride(&Now);
  Buttons one(1);
  for (auto _ : state) one.Pass();
  // Items are pixels: 200 × 60 = 12000 per pass.
  state.SetItemsProcessed(state.iterations() * 200 * 60);
  zvac::SetClockOverride(nullptr);
}
BENCHMARK(BM_FadeStep200x60);

void BM_PassWith20Fades(benchmark::State& state) {
  zvac::SetClockOverride(&Now);
  Buttons twenty(20);
  for (auto _ : state) twenty.Pass();
  // Items are fades, twenty per pass.
  state.SetItemsProcessed(state.iterations() * 20);
  zvac::SetClockOverride(nullptr);
}
BENCHMARK(BM_PassWith20Fades);

void BM_TextPaint200CharsIn50Px(benchmark::State& state) {
  // Text painting needs a GUI application; without one the benchmark is skipped.
  if (!gfx::ensureGuiApplication()) {
    state.SkipWithError("no platform for text");
    return;
  }
  RQTransferBitmap record;
  // Two hundred wide characters at size 10 cannot fit the 50-pixel element width set below.
  record.text = std::string(200, 'W');
  record.Size = 10;
  record.Alignment = "LeftCenter";
  RQText text;
  text.CreateText(record, nullptr);
  ElementMemberTable element;
  element.numbers = {{"BLeft", 0}, {"BTop", 0}, {"BWidth", 50}, {"BHeight", 20}};
  gfx::Surface canvas(60, 30, false);
  for (auto _ : state) {
    text.Paint(&canvas, nullptr, element);
    benchmark::DoNotOptimize(canvas.canvas().bits());
  }
}
BENCHMARK(BM_TextPaint200CharsIn50Px)->Unit(benchmark::kMillisecond);

}  // namespace
