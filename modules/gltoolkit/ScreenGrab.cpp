/*
 * Reserves a pixel buffer sized from the rect and the row alignment, then on save reads the frame
 * buffer into it, optionally swaps red and blue, and writes the rows as a bitmap. SetRect must
 * succeed before SaveToFile; the alignment may change in between, so SaveToFile checks the rows
 * against it again.
 */
#include "gltoolkit/ScreenGrab.h"

#include "gltoolkit/GLState.h"
#include "gltoolkit/resources/BitmapImage.h"
#include "gltoolkit/resources/FileStream.h"

namespace plivor {

namespace {

// Rows of 3 * width bytes rounded up to the alignment; -1 beyond 32 bits.
int64_t AlignedRow(int32_t width, int32_t alignment) {
  // Width 101 at alignment 4: 303 bytes, plus 3 gives 306, divided by 4 gives 76, times 4 gives
  // 304.
  const int64_t row = (static_cast<int64_t>(width) * 3 + alignment - 1) / alignment * alignment;
  return row > INT32_MAX ? -1 : row;
}

}  // namespace

bool CScreenGrab::SetRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  m_x = x;
  m_y = y;
  m_width = width;
  m_height = height;
  // Freed first, so after a failed SetRect there is no buffer and SaveToFile returns false.
  m_pixels.Free();
  if (width <= 0 || height <= 0) return false;
  const int64_t row = AlignedRow(width, m_alignment);
  if (row < 0 || row * height > INT32_MAX) return false;
  return m_pixels.Allocate(row * height) != nullptr;
}

void CScreenGrab::SetRowAlignment(int32_t alignment) {
  if (alignment == 1 || alignment == 2 || alignment == 4 || alignment == 8) m_alignment = alignment;
}

bool CScreenGrab::SaveToFile(const std::string& name, bool header) {
  const int64_t row = AlignedRow(m_width, m_alignment);
  // The rows reserved by SetRect must still hold the rect at this alignment.
  if (!m_pixels.Get() || row < 0 || row * m_height > m_pixels.GetSize()) return false;
  CFileStream stream;
  // The file is opened before the read, so a failed open leaves the buffer as it was.
  if (!stream.Open(name, CFileStream::kWrite, true)) return false;
  GLReadPixels(m_x, m_y, m_width, m_height, m_pixels.Get(), m_alignment);
  const auto rowSize = static_cast<int32_t>(row);
  if (m_swap) SwapRedBlueRows(m_pixels.Get(), m_width, m_height, rowSize);
  const bool written =
      WriteBitmapRows(stream, header, m_width, m_height, 24, rowSize, m_pixels.Get());
  stream.Close();
  return written;
}

}  // namespace plivor
