// The resource file: the index pass over a 50 MB file and a load by name
// from it; live-export frames at 640 x 480 (drawn into the frame buffer
// object and read back; needs an X server, e.g. under xvfb-run).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "animator/AnimatorModule.h"
#include "animator/BenchWindow.h"
#include "animator/graphics/AnimPicture.h"
#include "animator/graphics/ResourceFile.h"
#include "animgen/BundledScene.h"
#include "animgen/ResourceWriter.h"
#include "interfaces/PixelFrame.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/TempDir.h"
#include "zvac/files/ZvFile.h"

namespace {

using quillet::UNIPARAM;
namespace erf = korvan::animgen;

// 200 pictures of 256 x 256 x 32 bits (about 50 MB), each name followed by
// a value pair and its bitmap; written once per run, removed at its end.
struct BenchFile {
  testsupport::TempDir folder{"animator-bench"};  // removed with the file
  std::string path = folder / "pictures.erf";
  BenchFile() {
    std::string file;
    const std::string rows(static_cast<size_t>(erf::RowStride(256, 32) * 256), '\x5A');
    for (int i = 0; i < 200; ++i)
      file += erf::NameChunk("picture " + std::to_string(i)) +
              erf::Chunk(erf::kValuePairChunk, erf::U32(1) + erf::U32(2)) +
              erf::BitmapChunk(256, 256, 32, 0, rows);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(file.data(), 1, file.size(), f);
      std::fclose(f);
    }
  }
};

const std::string& FiftyMegabytes() {
  static const BenchFile file;
  return file.path;
}

void BM_IndexPass50MB(benchmark::State& state) {
  animator::CResourcePictures pictures;
  pictures.path = FiftyMegabytes();
  for (auto _ : state) benchmark::DoNotOptimize(pictures.Reindex());
  state.counters["names"] = static_cast<double>(pictures.Index().Count());
}
BENCHMARK(BM_IndexPass50MB)->Unit(benchmark::kMillisecond);

// The last picture of the file, through the index (the file opened anew
// each time, as texture objects do).
void BM_LoadNamed50MB(benchmark::State& state) {
  animator::CResourcePictures pictures;
  pictures.path = FiftyMegabytes();
  pictures.Reindex();
  animator::CAnimPicture picture;
  int32_t loaded = 0;
  for (auto _ : state) loaded = pictures.Load("picture 199", picture);
  state.counters["loaded"] = loaded;
  state.counters["bytes"] = static_cast<double>(picture.ByteCount());
}
BENCHMARK(BM_LoadNamed50MB)->Unit(benchmark::kMillisecond);

// A coloured full-view quad, so that every export frame has pixels to read.
class Fill : public animator::CAnimArrangeObj {
 public:
  void GetGUID(quillet::ZVGUID& id) override { id = quillet::GUID_SkyboxClip; }
  IArrangeObj* Clone() override { return nullptr; }
  void Draw(animator::RenderContext& c) override {
    const auto t = static_cast<float>(c.time);
    glClearColor(t - static_cast<float>(static_cast<int>(t)), 0.3f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
};

void BM_LiveExportFrame640x480(benchmark::State& state) {
  animator::CAnimatorDisplayModule module;
  animator::CAnimatorView& view = module.View();
  if (!ShowAnimatorWindow(view, 320, 240, state)) return;
  animator::CAnimBackTrack background;
  Fill fill;
  background.InsertArrangeObj(&fill, 0.0, 1e6, 0.0);
  module.InsertTopObj(&background, 0);
  module.GetPlayer()->SetActive(0);
  module.GetPlayer()->Play(1);
  std::vector<uint8_t> pixels(640 * 480 * 3);
  quillet::PixelFrame frame{pixels.data(), 640, 480};
  view.SetParam(quillet::GUID_Pixels, UNIPARAM::FromAddress(&frame));
  double time = 0.0;
  for (auto _ : state) {
    module.GetPlayer()->TimeIs(time += 0.08);
    view.Redraw();
    benchmark::DoNotOptimize(pixels.data());
  }
  view.SetParam(quillet::GUID_Pixels, UNIPARAM::FromAddress(nullptr));
  module.RemoveTopObj(&background);
  background.EmptyChildren();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LiveExportFrame640x480)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bundled full scene (sky box, cube, stars, tunnel) at 1280 x 1024: in
// its window, swapped, and drawn offscreen into export frames.
void BM_BundledFullScene(benchmark::State& state) {
  const bool offscreen = state.range(0) != 0;
  animator::CAnimatorDisplayModule module;
  animator::CAnimatorView& view = module.View();
  if (!ShowAnimatorWindow(view, 1280, 1024, state)) return;
  korvan::animgen::BundledScene scene(module, KORVAN_ANIMATOR_RESOURCES, state.range(1) != 0);
  module.GetPlayer()->SetActive(0);
  module.GetPlayer()->Play(1);
  std::vector<uint8_t> pixels(1280 * 1024 * 3);
  quillet::PixelFrame frame{pixels.data(), 1280, 1024};
  if (offscreen) view.SetParam(quillet::GUID_Pixels, UNIPARAM::FromAddress(&frame));
  double time = 0.0;
  for (auto _ : state) {
    module.GetPlayer()->TimeIs(time += 0.08);
    view.Redraw();
    glFinish();
  }
  view.SetParam(quillet::GUID_Pixels, UNIPARAM::FromAddress(nullptr));
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BundledFullScene)
    ->ArgNames({"offscreen", "full"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
