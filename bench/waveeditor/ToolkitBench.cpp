// The widget toolkit's pixel work on a 1920 x 1080 24-bit picture, next to a
// plain memcpy of the same bytes: presenting the double buffer to a window,
// tiling, blending and halving by area averaging.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/DibSection.h"
#include "gfx/GuiApp.h"
#include "waveeditor/toolkit/Surface.h"
#include "window/Window.h"

namespace {

using namespace waveeditor;

constexpr CSize kFullHd{1920, 1080};

// Fills each row byte by byte across the whole stride, padding included, with (i * 7 + y)
// truncated to a byte; in row 2, byte 40 gets 282 mod 256 = 26.
void Pattern(CSurface& s) {
  for (int32_t y = 0; y < s.GetSize().height; ++y) {
    uint8_t* row = s.Row(y);
    for (int32_t i = 0; i < s.GetStride(); ++i) row[i] = static_cast<uint8_t>(i * 7 + y);
  }
}

// Bytes of one full-HD picture: the row stride StrideFor gives for three bytes a pixel, times 1080
// rows. All five benchmarks in this file report this count each iteration.
int64_t FullHdBytes() { return int64_t{kFullHd.height} * CSurface::StrideFor(1920, 1080, 3); }

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint8_t> from(static_cast<size_t>(FullHdBytes()), 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(state.iterations() * FullHdBytes());
}
BENCHMARK(BM_Memcpy);

void BM_Present(benchmark::State& state) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The setenv call above keeps any platform already set and otherwise picks offscreen, so no
  // display is needed. Without a GUI application the benchmark is skipped.
  if (!platform::gfx::ensureGuiApplication()) {
    state.SkipWithError("no GUI");
    return;
  }
  platform::win::Window window{platform::win::Window::Options{}};
  window.setGeometry(0, 0, kFullHd.width, kFullHd.height);
  window.show();
  CDibSurface buffer;
  if (!buffer.Create(kFullHd)) {
    state.SkipWithError("no bitmap");
    return;
  }
  Pattern(buffer);
  CPaintContext context;
  context.window = &window;
  for (auto _ : state) buffer.BlitTo(context, {0, 0}, CRect::Sized({0, 0}, kFullHd));
  state.SetBytesProcessed(state.iterations() * FullHdBytes());
}
BENCHMARK(BM_Present);

void BM_Tile(benchmark::State& state) {
  CSurface tile, target;
  tile.Create({64, 64});
  target.Create(kFullHd);
  Pattern(tile);
  // This context has no window and draws into target, clipped to the whole picture.
  CPaintContext context{nullptr, &target, {0, 0}, CRect::Sized({0, 0}, kFullHd)};
  for (auto _ : state) {
    // The 64 x 64 tile starts at -5, -3, so the tiles covering the clip are offset from the
    // target's corner.
    tile.Tile(context, {-5, -3}, context.clip);
    benchmark::DoNotOptimize(target.GetPixels());
  }
  state.SetBytesProcessed(state.iterations() * FullHdBytes());
}
BENCHMARK(BM_Tile);

void BM_BlendTo(benchmark::State& state) {
  CSurface source, target;
  source.Create(kFullHd);
  target.Create(kFullHd);
  Pattern(source);
  CPaintContext context{nullptr, &target, {0, 0}, CRect::Sized({0, 0}, kFullHd)};
  for (auto _ : state) {
    // The benchmark argument picks the blend mode, kBlendMix or kBlendMultiply, while the other
    // parameter stays at 128.
    source.BlendTo(context, {0, 0}, context.clip, 128, static_cast<int32_t>(state.range(0)));
    benchmark::DoNotOptimize(target.GetPixels());
  }
  state.SetBytesProcessed(state.iterations() * FullHdBytes());
}
BENCHMARK(BM_BlendTo)->Arg(kBlendMix)->Arg(kBlendMultiply);

void BM_ResampleHalf(benchmark::State& state) {
  CSurface source, target;
  source.Create(kFullHd);
  Pattern(source);
  for (auto _ : state) {
    // Halves each dimension to 960 x 540; the bytes reported are those of the full-size source.
    source.ResampleTo({960, 540}, &target);
    benchmark::DoNotOptimize(target.GetPixels());
  }
  state.SetBytesProcessed(state.iterations() * FullHdBytes());
}
BENCHMARK(BM_ResampleHalf)->Unit(benchmark::kMillisecond);

}  // namespace
