// A picture a user chooses for the image element (any format Qt reads) on
// arbitrary bytes: a picture that loads has a size of at least one pixel
// and every pixel can be read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/FuzzSupport.h"
#include "gfx/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path =
      fuzzkit::WriteScratchFile(fuzzkit::ScratchDir() / "picture.jpg", data, size);
  const auto canvas = platform::gfx::loadPicture(path);
  if (!canvas) return 0;
  if (canvas->width() < 1 || canvas->height() < 1) std::abort();
  uint64_t sum = 0;
  for (int32_t y = 0; y < canvas->height(); ++y)
    for (int32_t x = 0; x < canvas->width(); ++x) sum += canvas->pixel(x, y);
  return sum == UINT64_MAX ? 1 : 0;
}
