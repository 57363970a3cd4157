#pragma once
// Pictures read back from a GL frame buffer.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::gl {

// RGB bytes, rows bottom first as GL reads them, without padding.
struct GlFrame {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;

  bool empty() const { return rgb.empty(); }
  // The pixel at x, y counted from the top-left corner; nullptr outside.
  const uint8_t* pixel(int32_t x, int32_t y) const;
};

// Reads the current read buffer of the current context (0, 0, width,
// height); an empty frame without a context.
GlFrame readCurrentFrame(int32_t width, int32_t height);

// Writes the frame as a PNG file, top row first; false when it cannot.
bool writePng(const GlFrame& frame, const std::string& path);

}  // namespace platform::gl
