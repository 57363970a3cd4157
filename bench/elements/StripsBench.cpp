// A pass of the engine's loop over twenty running strips: each takes one
// step of its switch-on animation and paints the frame it reaches.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "elements/pictures/RQAnimation.h"
#include "foundation/elementbridge/RQElement.h"
#include "foundation/forms/KeyedList.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "zvac/ZvClock.h"

namespace {

using namespace korvan;
namespace gfx = platform::gfx;

uint32_t g_stripNow = 100000;
uint32_t StripNow() { return g_stripNow; }

// Twenty strips of 13 frames of 32 x 32 on one canvas, all switching on.
struct Strips {
  Strips() {
    handle = gfx::addMemoryCanvas(std::make_unique<gfx::Canvas>(32, 32 * 13, gfx::rgb(9, 9, 9)));
    record.name = "Lights";
    record.SubTyp = "MultiBitmap";
    record.width = 32;
    record.height = 32 * 13;
    record.loaded = 1;
    record.memdc = handle;
    pictures.Add(&record, "Lights");
    for (int i = 0; i < 20; ++i) {
      RQTransferbutton d;
      d.Buttonsubtyp = "STRIP";
      d.buttonname = "S" + std::to_string(i);
      d.left = (i % 10) * 40, d.top = (i / 10) * 40, d.width = 32, d.height = 32;
      d.Phases = 13;
      d.AddSpecial("Animation", "Lights");
      d.AddSpecial("ActivePhase", "13");
      d.AddSpecial("PassivePhase", "1");
      auto strip = std::make_unique<RQAnimation>();
      strip->CreateElement(d, &pictures, nullptr, nullptr, nullptr, nullptr, nullptr, i + 1, &on,
                           &off, nullptr);
      strip->SetLeinwand(&canvas);
      strip->SetFramesPerSecond(1000.0 / 13.0);  // one frame a millisecond
      strip->OrganiseAnimation();
      strips.push_back(std::move(strip));
    }
  }
  ~Strips() { gfx::deleteMemoryCanvas(handle); }
  int32_t handle = 0;
  RQTransferBitmap record;
  KeyedList<RQTransferBitmap*> pictures;
  KeyedList<int32_t> on, off;
  gfx::Surface canvas{400, 80, false};
  std::vector<std::unique_ptr<RQAnimation>> strips;
};

void BM_PassWith20Strips(benchmark::State& state) {
  zvac::SetClockOverride(&StripNow);
  Strips s;
  uint32_t start = g_stripNow;
  for (auto _ : state) {
    // Each pass a millisecond later: a new frame for every strip; once the
    // animation has run, the strips start it over.
    ++g_stripNow;
    for (auto& strip : s.strips) benchmark::DoNotOptimize(strip->DoAnimationOnControl());
    if (g_stripNow - start >= 13) {
      start = g_stripNow;
      for (auto& strip : s.strips) {
        strip->ResetAnimation("passive");
        strip->OrganiseAnimation();
      }
    }
  }
  zvac::SetClockOverride(nullptr);
}
BENCHMARK(BM_PassWith20Strips);

}  // namespace
