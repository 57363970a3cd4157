#pragma once
// A device-independent bitmap: pixel memory that code writes directly and a
// window shows with one copy (Window::present). Pixels are 2 (5-5-5), 3
// (blue, green, red) or 4 (blue, green, red, unused) bytes; every row is
// padded to a multiple of 4 bytes; rows lie top first or, as in a BMP file,
// bottom first.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::gfx {

class DibSection {
 public:
  // Zeroed memory of the size; nullptr for a width or height below 1, a
  // depth other than 2 to 4 bytes, a row or picture too large to address,
  // or memory that cannot be had.
  static std::unique_ptr<DibSection> create(int32_t width, int32_t height, int32_t bytesPerPixel,
                                            bool topDown);
  ~DibSection();
  DibSection(const DibSection&) = delete;
  DibSection& operator=(const DibSection&) = delete;

  int32_t width() const { return m_width; }
  int32_t height() const { return m_height; }
  int32_t bytesPerPixel() const { return m_bytesPerPixel; }
  bool topDown() const { return m_topDown; }
  int32_t stride() const { return m_stride; }
  size_t byteSize() const { return size_t(m_stride) * size_t(m_height); }
  uint8_t* bits() { return m_bits.get(); }
  const uint8_t* bits() const { return m_bits.get(); }
  // The first byte of picture row y (0 is the top row), whatever the order.
  const uint8_t* row(int32_t y) const {
    const int32_t memoryRow = m_topDown ? y : m_height - 1 - y;
    return m_bits.get() + size_t(memoryRow) * size_t(m_stride);
  }

  // Width x bytes per pixel rounded up to 4, computed in 64 bits; -1 when it
  // does not fit 32 bits.
  static int64_t strideFor(int64_t width, int64_t bytesPerPixel);

 private:
  DibSection() = default;
  int32_t m_width = 0, m_height = 0, m_bytesPerPixel = 3, m_stride = 0;
  bool m_topDown = true;
  std::unique_ptr<uint8_t[]> m_bits;
};

}  // namespace platform::gfx
