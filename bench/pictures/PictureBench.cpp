// Painting a phase of a strip, shaping a window by scan and by mask file,
// and the plain blit underneath both.
#include "foundation/elementbridge/ElementMembers.h"
#include "foundation/pictures/RQBitmap.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace korvan;

// A 64 x 64 knob with 32 phases stacked in one canvas.
struct Knob {
  // Fills the 64 x 2048 strip with a gradient. Red rises 4 per column (0 to 252). Green is the row
  // cut to eight bits, so it repeats every 256 rows, which is every 4 phases (row 300 gives 44).
  // Blue stays 90.
  Knob() {
    platform::gfx::Canvas strip(64, 64 * 32);
    for (int y = 0; y < strip.height(); ++y) {
      for (int x = 0; x < 64; ++x) {
        strip.setPixel(x, y, platform::gfx::rgb(uint8_t(x * 4), uint8_t(y), 90));
      }
    }
    // The handle is kept so the destructor can release the memory canvas; the record below points
    // the picture at it.
    handle = platform::gfx::addMemoryCanvas(strip.copy());
    RQTransferBitmap record;
    record.SubTyp = "MultiBitmap";
    record.width = 64;
    record.height = 64 * 32;
    record.loaded = 1;
    record.memdc = handle;
    picture.CreateBitmap(record, nullptr, false, nullptr);
    // A 64 x 64 box at 10,10 with 32 phases, which matches the strip's 32 stacked 64-row phases;
    // the promille entry is rewritten by the paint benchmark.
    element.numbers = {{"BLeft", 10},   {"BTop", 10},      {"BWidth", 64},
                       {"BHeight", 64}, {"MBMPhases", 32}, {"GetScrollerByPromille", 0}};
    element.texts = {{"BSubTyp", "TURNER"}, {"BName", "knob"}, {"ScrollerOrientation", ""}};
  }
  ~Knob() { platform::gfx::deleteMemoryCanvas(handle); }
  int32_t handle = 0;
  RQBitmap picture;
  ElementMemberTable element;
};

// The promille steps by 37 and wraps at 1001, so it stays in 0 to 1000 and lands on varied phases:
// 0, 37, ..., 999, then 35.
void BM_PaintScrollerPhase(benchmark::State& state) {
  Knob knob;
  platform::gfx::Surface canvas(200, 100, false);
  int32_t promille = 0;
  for (auto _ : state) {
    knob.element.numbers["GetScrollerByPromille"] = promille;
    promille = (promille + 37) % 1001;
    knob.picture.Paint(&canvas, knob.element, 0, 0, true, false);
    benchmark::DoNotOptimize(canvas.canvas().bits());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintScrollerPhase);

// A window of the given size with a disc on the transparency colour.
void PaintDisc(platform::gfx::Surface& s) {
  const int w = s.width(), h = s.height();
  s.canvas().fill(0xFF00FF);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Doubling both offsets keeps the test in integers: (2x-w)² + (2y-h)² < h² is a circle of
      // radius h/2 about the middle. For 128 x 96, a disc 96 across sits centred and the corners
      // keep 0xFF00FF.
      const int dx = 2 * x - w, dy = 2 * y - h;
      if (dx * dx + dy * dy < h * h) {
        s.canvas().setPixel(x, y, 0x2040C0);
      }
    }
  }
}

// BM_UseMaskStanzen passes this path to Stanzen once before timing and then to every
// UseMaskStanzen call, so both calls must resolve the same file.
std::string MaskPath() {
  const char* base = std::getenv("TMPDIR");
  return (std::filesystem::path(base ? base : "/tmp") / "picture_bench.msk").string();
}

void BM_StanzenScan(benchmark::State& state) {
  // The height is three quarters of the width (128 gives 128 x 96, 512 gives 512 x 384), and items
  // are counted per pixel.
  platform::gfx::Surface window(int32_t(state.range(0)), int32_t(state.range(0)) * 3 / 4, false);
  PaintDisc(window);
  RQBitmap picture;
  for (auto _ : state) {
    picture.Stanzen(&window, 0xFF00FF, true, MaskPath());
  }
  state.SetItemsProcessed(state.iterations() * window.width() * window.height());
}
BENCHMARK(BM_StanzenScan)->Arg(128)->Arg(512);

void BM_UseMaskStanzen(benchmark::State& state) {
  platform::gfx::Surface window(int32_t(state.range(0)), int32_t(state.range(0)) * 3 / 4, false);
  PaintDisc(window);
  RQBitmap picture;
  picture.Stanzen(&window, 0xFF00FF, true, MaskPath());
  for (auto _ : state) {
    picture.UseMaskStanzen(&window, MaskPath(), true);
  }
  state.SetItemsProcessed(state.iterations() * window.width() * window.height());
}
BENCHMARK(BM_UseMaskStanzen)->Arg(128)->Arg(512);

void BM_BlitCopy(benchmark::State& state) {
  const int32_t side = int32_t(state.range(0));
  platform::gfx::Canvas src(side, side, 0x123456), dst(side, side);
  for (auto _ : state) {
    dst.blit(0, 0, side, side, src, 0, 0);
    benchmark::DoNotOptimize(dst.bits());
  }
  // Four bytes per pixel: at side 512 that is 1,048,576 bytes per iteration.
  state.SetBytesProcessed(state.iterations() * int64_t(side) * side * 4);
}
BENCHMARK(BM_BlitCopy)->Arg(64)->Arg(512);

}  // namespace
