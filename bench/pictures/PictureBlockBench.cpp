// Writing the picture block: the pixels of every picture loaded so far into
// one block file, as the first start does for a whole skin; loading it
// again as every later start does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Imbrast/Imbrast.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/TempDir.h"

namespace {

// 64 pictures of 256 x 64 pixels, loaded from their files.
void BM_SavePictureBlock(benchmark::State& state) {
  platform::gfx::ensureGuiApplication();
  const testsupport::TempDir dir("block-bench");
  constexpr int kPictures = 64, kWidth = 256, kHeight = 64;
  std::vector<int32_t> handles;
  for (int i = 0; i < kPictures; ++i) {
    platform::gfx::Canvas picture(kWidth, kHeight);
    picture.fill(platform::gfx::rgb(uint8_t(i * 3), 100, 200));
    const std::string path = dir.Folder() + "p" + std::to_string(i) + ".png";
    picture.savePng(path);
    int32_t width = 0, height = 0, pitch = 0, memDC = 0;
    intptr_t data = 0;
    LoadRGBBitmap(path.c_str(), &width, &height, &pitch, &data, &memDC);
    handles.push_back(memDC);
  }
  for (auto _ : state) benchmark::DoNotOptimize(Save_Information(dir.Folder().c_str(), "data"));
  state.SetBytesProcessed(int64_t(state.iterations()) * kPictures * kWidth * kHeight * 3);
  for (const int32_t handle : handles) CloseRGB(handle);
}
BENCHMARK(BM_SavePictureBlock)->Unit(benchmark::kMillisecond);

// Loading the picture block at start and serving the pictures of the first
// screen: 512 pictures of 256 x 64 pixels in the block, the first 32 asked
// for (a skin's block holds the pictures of every screen).
void BM_LoadPictureBlockAndFirstPictures(benchmark::State& state) {
  platform::gfx::ensureGuiApplication();
  const testsupport::TempDir dir("block-load-bench");
  constexpr int kPictures = 512, kAsked = 32, kWidth = 256, kHeight = 64;
  std::vector<std::string> paths;
  std::vector<int32_t> handles;
  for (int i = 0; i < kPictures; ++i) {
    platform::gfx::Canvas picture(kWidth, kHeight);
    picture.fill(platform::gfx::rgb(uint8_t(i), 100, 200));
    paths.push_back(dir.Folder() + "p" + std::to_string(i) + ".png");
    picture.savePng(paths.back());
    int32_t width = 0, height = 0, pitch = 0, memDC = 0;
    intptr_t data = 0;
    LoadRGBBitmap(paths.back().c_str(), &width, &height, &pitch, &data, &memDC);
    handles.push_back(memDC);
  }
  Save_Information(dir.Folder().c_str(), "data");
  for (const int32_t handle : handles) CloseRGB(handle);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Load_Information(dir.Folder().c_str(), "data"));
    int32_t block = 0;
    for (int i = 0; i < kAsked; ++i) {
      int32_t width = 0, height = 0, pitch = 0;
      intptr_t data = 0;
      LoadRGBBitmap(paths[size_t(i)].c_str(), &width, &height, &pitch, &data, &block);
    }
    CloseRGB(block);  // the block with the pictures served from it
  }
}
BENCHMARK(BM_LoadPictureBlockAndFirstPictures)->Unit(benchmark::kMillisecond);

}  // namespace
