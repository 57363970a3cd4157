#pragma once
// A picture buffer: width x height pixels of 1 to 4 bytes, rows of stride
// bytes (a multiple of 4, as GL unpacks them by default), the first row
// stored is the one GL draws at the bottom.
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
  virtual ~CAnimPicture() = default;
  CAnimPicture(const CAnimPicture&) = default;
  CAnimPicture& operator=(const CAnimPicture&) = default;

  // Makes the picture this size and format. The same size and format only
  // set the flag and keep the pixels; otherwise new cleared pixel memory
  // replaces the old and Changed becomes 1. Negative sizes give an empty
  // picture; bytes per pixel are held to 1 to 4. A size that cannot be held
  // throws CZvNoMemoryException and leaves the picture as it was.
  virtual void Create(int32_t width, int32_t height, int32_t bytesPerPixel, int32_t flag = 1);
  // Copies the other picture's size, format, flag and pixels; Changed stays.
  virtual void Assign(const CAnimPicture& other);

  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }
  int32_t BytesPerPixel() const { return m_bytesPerPixel; }
  int32_t Stride() const { return m_stride; }
  int32_t Flag() const { return m_flag; }
  int32_t Changed() const { return m_changed; }
  void SetChanged(int32_t changed) { m_changed = changed; }
  uint8_t* Pixels() { return m_pixels.empty() ? nullptr : m_pixels.data(); }
  const uint8_t* Pixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
  size_t ByteCount() const { return m_pixels.size(); }
  // Start of row y counted from the top.
  uint8_t* RowFromTop(int32_t y) {
    return m_pixels.data() + static_cast<size_t>(m_height - 1 - y) * m_stride;
  }
  // Frees the pixel memory; the size stays for the record.
  void FreePixels() { std::vector<uint8_t>().swap(m_pixels); }

  // Bytes of one row of width pixels of that many bytes, a multiple of 4.
  static int64_t StrideOf(int64_t width, int64_t bytesPerPixel) {
    return (width * bytesPerPixel + 3) & ~int64_t{3};
  }

 private:
  int32_t m_width = 0, m_height = 0, m_bytesPerPixel = 0;
  std::vector<uint8_t> m_pixels;
  int32_t m_flag = 1;
  int32_t m_stride = 0;
  int32_t m_changed = 0;
};

}  // namespace animator
