/*
 * Sizes and fills the pixel buffer of CAnimPicture. Both Create and Assign get any new memory from
 * Allocate into a local vector and swap it in only after the allocation succeeded, so a failed
 * size leaves the picture's pixels and fields untouched. Every allocation failure comes out as
 * CZvNoMemoryException.
 */
#include "animator/graphics/AnimPicture.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

#include "zvac/ZvException.h"

namespace animator {

namespace {

// Negative counts and counts above half the size_t range are refused before a vector is tried; the
// bytes come zeroed.
std::vector<uint8_t> Allocate(int64_t bytes) {
  if (bytes < 0 || static_cast<uint64_t>(bytes) > std::numeric_limits<size_t>::max() / 2)
    throw zvac::CZvNoMemoryException();
  try {
    return std::vector<uint8_t>(static_cast<size_t>(bytes), 0);
  } catch (const std::bad_alloc&) {
    throw zvac::CZvNoMemoryException();
  } catch (const std::length_error&) {
    throw zvac::CZvNoMemoryException();
  }
}

}  // namespace

void CAnimPicture::Create(int32_t width, int32_t height, int32_t bytesPerPixel, int32_t flag) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  bytesPerPixel = std::clamp(bytesPerPixel, 1, 4);
  // A picture with a zero side has no pixels, so for it an empty buffer still counts as the same
  // picture.
  if (width == m_width && height == m_height && bytesPerPixel == m_bytesPerPixel &&
      (!m_pixels.empty() || width == 0 || height == 0)) {
    m_flag = flag;
    return;
  }
  // Rows round up to 4 bytes: width 5 at 1 byte gives 8, and width 3 at 3 bytes gives 12.
  const int64_t stride = StrideOf(width, bytesPerPixel);
  if (stride > std::numeric_limits<int32_t>::max()) throw zvac::CZvNoMemoryException();
  std::vector<uint8_t> pixels = Allocate(stride * height);
  m_pixels.swap(pixels);
  m_width = width;
  m_height = height;
  m_bytesPerPixel = bytesPerPixel;
  m_flag = flag;
  m_stride = static_cast<int32_t>(stride);
  m_changed = 1;
}

void CAnimPicture::Assign(const CAnimPicture& other) {
  if (&other == this) return;
  if (other.m_stride >= 1 && other.m_height >= 1 && !other.m_pixels.empty()) {
    if (m_pixels.size() == other.m_pixels.size()) {
      std::copy(other.m_pixels.begin(), other.m_pixels.end(), m_pixels.begin());
    } else {
      std::vector<uint8_t> pixels = Allocate(static_cast<int64_t>(other.m_pixels.size()));
      std::copy(other.m_pixels.begin(), other.m_pixels.end(), pixels.begin());
      m_pixels.swap(pixels);
    }
  } else {
    FreePixels();
  }
  m_width = other.m_width;
  m_height = other.m_height;
  m_bytesPerPixel = other.m_bytesPerPixel;
  m_flag = other.m_flag;
  m_stride = other.m_stride;
}

}  // namespace animator
