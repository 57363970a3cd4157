#pragma once
// A picture buffer: width x height pixels of 1 to 4 bytes, rows stored
// bottom row first as GL reads and draws them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace animator {

class CAnimPicture {
 public:
  CAnimPicture() = default;
  CAnimPicture(int32_t width, int32_t height, int32_t bytesPerPixel) {
    Create(width, height, bytesPerPixel);
  }
  // A cleared picture of that size; negative sizes give an empty one.
  void Create(int32_t width, int32_t height, int32_t bytesPerPixel);
  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }
  int32_t BytesPerPixel() const { return m_bytesPerPixel; }
  uint8_t* Pixels() { return m_pixels.data(); }
  const uint8_t* Pixels() const { return m_pixels.data(); }
  size_t ByteCount() const { return m_pixels.size(); }
  // Start of row y counted from the top.
  uint8_t* RowFromTop(int32_t y) {
    return m_pixels.data() + static_cast<size_t>(m_height - 1 - y) * m_width * m_bytesPerPixel;
  }

 private:
  int32_t m_width = 0, m_height = 0, m_bytesPerPixel = 0;
  std::vector<uint8_t> m_pixels;
};

}  // namespace animator
