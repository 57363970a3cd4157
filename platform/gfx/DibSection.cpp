/*
 * Sizes and allocates the zeroed pixel memory of a bitmap: create checks the sizes, gets the
 * padded row length from strideFor, and sets the fields only once the memory is had.
 */
#include "gfx/DibSection.h"

#include <limits>
#include <new>

namespace platform::gfx {

int64_t DibSection::strideFor(int64_t width, int64_t bytesPerPixel) {
  if (width < 0 || bytesPerPixel < 0) return -1;
  // Adding 3 and clearing the low two bits rounds up to a multiple of 4: width 5 at 3 bytes is 15,
  // which gives 16.
  const int64_t stride = (width * bytesPerPixel + 3) & ~int64_t(3);
  return stride > std::numeric_limits<int32_t>::max() ? -1 : stride;
}

std::unique_ptr<DibSection> DibSection::create(int32_t width, int32_t height, int32_t bytesPerPixel,
                                               bool topDown) {
  if (width < 1 || height < 1 || bytesPerPixel < 2 || bytesPerPixel > 4) return nullptr;
  const int64_t stride = strideFor(width, bytesPerPixel);
  if (stride < 0) return nullptr;
  const uint64_t bytes = uint64_t(stride) * uint64_t(height);
  // The total is capped at half the size_t range, so size_t(bytes) cannot wrap on a 32-bit build.
  if (bytes > std::numeric_limits<size_t>::max() / 2) return nullptr;
  std::unique_ptr<DibSection> dib(new DibSection);
  dib->m_bits.reset(new (std::nothrow) uint8_t[size_t(bytes)]());
  if (!dib->m_bits) return nullptr;
  dib->m_width = width;
  dib->m_height = height;
  dib->m_bytesPerPixel = bytesPerPixel;
  dib->m_stride = int32_t(stride);
  dib->m_topDown = topDown;
  return dib;
}

DibSection::~DibSection() = default;

}  // namespace platform::gfx
