// Loads arbitrary bytes as the picture block "data00.bin" and reads every
// row of the picture "a.bmp" that the block serves, so that an entry reaching
// past the block picture shows as an out-of-bounds read.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "Imbrast/Imbrast.h"
#include "common/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    std::filesystem::path f = fuzzkit::ScratchDir() / "blocks";
    std::filesystem::create_directories(f);
    return f;
  }();
  fuzzkit::WriteScratchFile(folder / "data00.bin", data, size);
  if (Load_Information(folder.c_str(), "data") != 1) return 0;
  int32_t width = 0, height = 0, pitch = 0, memDC = 0;
  intptr_t pixels = 0;
  const int32_t top =
      LoadRGBBitmap((folder / "a.bmp").c_str(), &width, &height, &pitch, &pixels, &memDC);
  if (memDC == 0) return 0;
  uint32_t sum = 0;
  for (int32_t y = top; y < top + height; ++y) {
    const auto* row = reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pitch;
    for (int32_t x = 0; x < 4 * width; ++x) sum += row[x];
  }
  volatile uint32_t sink = sum;
  (void)sink;
  CloseRGB(memDC);
  return 0;
}
