// Bitmap files for the toolkit's tests, built byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plivor::test {

struct BitmapFields {
  int32_t width = 3, height = 2;
  uint16_t bitsPerPixel = 24;
  int32_t compression = 0;
  int32_t dataOffset = 54;
  const char* magic = "BM";
};

inline void Put(std::string& s, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// The two headers and the pixel rows (each row padded to 4 bytes); pixels
// are given blue, green, red per pixel, bottom row first, as the file holds
// them. Missing pixel bytes are zero.
inline std::string MakeBitmap(const BitmapFields& f, const std::vector<uint8_t>& bgr = {}) {
  const int64_t bytesPerPixel = f.bitsPerPixel / 8;
  const int64_t row = (static_cast<int64_t>(f.width) * bytesPerPixel + 3) & ~int64_t{3};
  const int64_t rows = f.height < 0 ? -static_cast<int64_t>(f.height) : f.height;
  const uint64_t image = static_cast<uint64_t>(row) * static_cast<uint64_t>(rows);
  std::string s(54, '\0');
  s[0] = f.magic[0];
  s[1] = f.magic[1];
  Put(s, 2, static_cast<uint32_t>(54 + image), 4);
  Put(s, 10, static_cast<uint32_t>(f.dataOffset), 4);
  Put(s, 14, 40, 4);
  Put(s, 18, static_cast<uint32_t>(f.width), 4);
  Put(s, 22, static_cast<uint32_t>(f.height), 4);
  Put(s, 26, 1, 2);
  Put(s, 28, f.bitsPerPixel, 2);
  Put(s, 30, static_cast<uint32_t>(f.compression), 4);
  Put(s, 34, static_cast<uint32_t>(image), 4);
  if (image > 0 && image < (uint64_t{1} << 26)) {
    std::string pixels(static_cast<size_t>(image), '\0');
    for (int64_t y = 0, i = 0; y < rows; ++y)
      for (int64_t x = 0; x < f.width * bytesPerPixel; ++x, ++i)
        if (static_cast<size_t>(i) < bgr.size())
          pixels[static_cast<size_t>(y * row + x)] = static_cast<char>(bgr[static_cast<size_t>(i)]);
    s += pixels;
  }
  return s;
}

}  // namespace plivor::test
