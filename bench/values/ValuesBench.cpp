// One DoPlayControl pass of a persistent platter at 33 rpm (the angle moves
// on every pass: 198 writes a second); N pad sliders shaped from pixels and
// from their mask file; one band move of the hand to "EQ_CHANGED".
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "elements/buttons/RQTimeAndTune.h"
#include "elements/buttons/RQTurnTable.h"
#include "elements/pictures/RQEQ.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "gfx/Surface.h"
#include "testsupport/TempDir.h"
#include "window/Message.h"
#include "window/events/Synthetic.h"
#include "zvac/ZvClock.h"

namespace {

using namespace korvan;
namespace gfx = platform::gfx;

// The benchmark's clock: PlatterPass installs Now as the clock override, so the platter reads
// g_now, which the loop advances by a fixed 6 each pass instead of real time.
uint32_t g_now = 100000;
uint32_t Now() { return g_now; }

// Builds a persistent turntable element named X_Platter with the Range special set to 360 and
// starts it playing before the timed loop, so each DoPlayControl pass finds a moved angle; the
// override is cleared after the run.
void PlatterPass(benchmark::State& state) {
  zvac::SetClockOverride(&Now);
  RQPersistanceMaster2 persistence;
  RQInterface bridge;
  RQTransferbutton d;
  d.Buttonsubtyp = "TURNTABLE";
  d.buttonname = "X_Platter";
  d.width = d.height = 100;
  d.Persistent = "Mix";
  d.AddSpecial("Range", "360");
  RQTurnTable platter;
  platter.CreateElement(d, nullptr, &persistence, nullptr, &bridge, 1, nullptr);
  platter.StartPlaying(33000);
  for (auto _ : state) {
    g_now += 6;  // about one degree at 33 rpm
    benchmark::DoNotOptimize(platter.DoPlayControl());
  }
  zvac::SetClockOverride(nullptr);
}
BENCHMARK(PlatterPass);

// A 24 x 24 disc on the transparent colour, in a picture folder of its own.
struct SliderPicture {
  // Fills a 24 x 24 canvas with 0xFF00FF, the colour later passed as TRANSPARENCY (&HFF00FF), and
  // draws two crossing 12-pixel bars on it; the canvas is then registered and filed as a loaded
  // Bitmap record under "Knob", the name the pad's Slider special asks for.
  SliderPicture() {
    auto canvas = std::make_unique<gfx::Canvas>(24, 24, 0xFF00FF);
    canvas->fillRect(gfx::Rect::sized(6, 0, 12, 24), 0x2080F0);
    canvas->fillRect(gfx::Rect::sized(0, 6, 24, 12), 0x2080F0);
    handle = gfx::addMemoryCanvas(std::move(canvas));
    record.name = "Knob";
    record.SubTyp = "Bitmap";
    record.Path = "SLIDER.BMP";
    record.width = record.height = 24;
    record.loaded = 1;
    record.memdc = handle;
    list.Add(&record, "Knob");
  }
  // list keeps a pointer to record, so the picture must outlive any element created with &list.
  ~SliderPicture() { gfx::deleteMemoryCanvas(handle); }
  testsupport::TempDir temp{"values-bench"};  // removed with the picture
  // Members initialize in declaration order, so temp must stay declared before folder, which is
  // read from it.
  std::filesystem::path folder = temp.Path();
  int32_t handle = 0;
  RQTransferBitmap record;
  KeyedList<RQTransferBitmap*> list;
};

// range(0) becomes SLIDERNUMBER (1 or 8). With fromMask false, SLIDER.msk is removed outside the
// timing before every pass, so LoadGraphics never finds a mask file; with true, any mask file in
// the folder stays between passes.
void ShapeSliders(benchmark::State& state, bool fromMask) {
  if (!gfx::ensureGuiApplication()) {
    state.SkipWithError("no screen");
    return;
  }
  SliderPicture picture;
  RQInterface bridge;
  bridge.picPath = picture.folder.string() + "/";
  RQTransferbutton d;
  d.Buttonsubtyp = "TIMEANDTUNE";
  d.width = d.height = 240;
  for (const auto& [name, value] :
       {std::pair<std::string, std::string>{"SLIDERNUMBER", std::to_string(state.range(0))},
        {"SLIDERWIDTH", "24"},
        {"SLIDERHEIGHT", "24"},
        {"Slider", "Knob"},
        {"TRANSPARENCY", "&HFF00FF"}})
    d.AddSpecial(name, value);
  RQTimeAndTune pad;
  pad.CreateElement(d, &picture.list, nullptr, nullptr, nullptr, nullptr, &bridge, 1);
  const std::filesystem::path mask = picture.folder / "SLIDER.msk";
  for (auto _ : state) {
    if (!fromMask) {
      state.PauseTiming();
      std::filesystem::remove(mask);
      state.ResumeTiming();
    }
    pad.LoadGraphics(nullptr);
  }
  pad.UnloadAll();
}
BENCHMARK_CAPTURE(ShapeSliders, FromPixels, false)->Arg(1)->Arg(8);
BENCHMARK_CAPTURE(ShapeSliders, FromMask, true)->Arg(1)->Arg(8);

// Each pass sends a left-button-down at x 65 to the equalizer's control window; y climbs from 11
// to 101, and after 101 (over 100) it goes back to 10.
void BandMove(benchmark::State& state) {
  if (!gfx::ensureGuiApplication()) {
    state.SkipWithError("no screen");
    return;
  }
  RQPersistanceMaster2 persistence;
  RQInterface bridge;
  RQTransferbutton d;
  d.Buttonsubtyp = "EQUALIZER";
  d.buttonname = "FX_EQUALIZER";
  d.Persistent = "Mix";
  d.width = 200;
  d.height = 108;
  RQEQ eq;
  eq.CreateElement(d, nullptr, &persistence, nullptr, &bridge);
  const int32_t window = eq.Form()->ControlWindow();
  // Zero means the form made no control window, so the run is skipped rather than sending mouse
  // input to window 0.
  if (window == 0) {
    state.SkipWithError("the equalizer control is not there");
    return;
  }
  float y = 10;
  for (auto _ : state) {
    y = y > 100 ? 10 : y + 1;
    platform::win::sendMouse(window, platform::win::msg::LButtonDown, 65, y);
  }
  eq.UnloadAll();
}
BENCHMARK(BandMove);

}  // namespace
