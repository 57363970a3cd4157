// What a view's "Pixels" setting (GUID_Pixels) points at: the buffer the view
// renders each frame into. The view renders at exactly width x height and
// writes width x height pixels of three bytes (blue, green, red), rows packed
// without padding, bottom row first; never more than that.
#pragma once

#include <cstdint>

namespace quillet {

struct PixelFrame {
  std::uint8_t* buffer = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

}  // namespace quillet
