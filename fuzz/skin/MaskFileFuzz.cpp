// Gives a window the shape of a mask file made of arbitrary bytes, fitted to
// a size of the input's choosing, as the region library does for skins.
//
// Input: u16 width, u16 height to fit to (0: as stored), the mask file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Ruvenn/Ruvenn.h"
#include "common/FuzzSupport.h"
#include "gfx/MaskFile.h"
#include "gfx/Surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::InputReader in(data, size);
  const auto width = static_cast<int32_t>(in.Field(2));
  const auto height = static_cast<int32_t>(in.Field(2));
  const std::vector<uint8_t> bytes = in.Rest();

  // What decodes must encode and decode to the same runs.
  platform::gfx::MaskFile mask;
  if (platform::gfx::decodeMask(bytes, mask) == platform::gfx::MaskReadResult::Ok) {
    std::vector<uint8_t> again;
    platform::gfx::MaskFile back;
    if (!platform::gfx::encodeMask(mask, again) ||
        platform::gfx::decodeMask(again, back) != platform::gfx::MaskReadResult::Ok ||
        back.record0 != mask.record0 || back.runs != mask.runs)
      std::abort();
  }

  const std::string path =
      fuzzkit::WriteScratchFile(fuzzkit::ScratchDir() / "shape.msk", bytes.data(), bytes.size());
  platform::gfx::Surface window(64, 48, false);
  if (SetRgnResizedAbsolutely(window.handle(), path.c_str(), width, height) == 1 &&
      window.region()) {
    volatile size_t rects = window.region()->rects().size();
    (void)rects;
  }
  return 0;
}
