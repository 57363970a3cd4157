#include "animator/graphics/AnimPicture.h"

#include <algorithm>

namespace animator {

void CAnimPicture::Create(int32_t width, int32_t height, int32_t bytesPerPixel) {
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
  m_bytesPerPixel = std::clamp(bytesPerPixel, 1, 4);
  m_pixels.assign(static_cast<size_t>(m_width) * m_height * m_bytesPerPixel, 0);
}

}  // namespace animator
