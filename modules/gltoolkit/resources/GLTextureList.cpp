/*
 * Builds pixel blocks, including a sine-hump pattern, and turns them into textures either directly
 * through GL or as pictures handed to a texture manager. The list records each GL texture name it
 * generates so that Clear and the destructor can delete them. It also keeps the blocks whose
 * pixels were not freed. Pictures made through the manager are not recorded here.
 */
#include "gltoolkit/resources/GLTextureList.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "gltoolkit/resources/BitmapImage.h"
#include "gltoolkit/resources/TextureManager.h"

namespace plivor {

namespace {

// sin^2 t where sin t is positive, else 0.
double PositiveSineSquared(double t) {
  const double s = std::sin(t);
  return s > 0 ? s * s : 0.0;
}

// k = 2 and a = 0.75 give 382.5, which the clamp brings down to 255.
uint8_t ScaledByte(double k, double a) {
  return static_cast<uint8_t>(std::clamp(TruncToInt(k * a * 255.0), 0, 255));
}

}  // namespace

bool MakeSinePixels(CByteBuffer& pixels, int32_t width, int32_t height, float fx, float fy,
                    float kr, float kg, float kb) {
  if (width <= 0 || height <= 0) return false;
  uint8_t* p = pixels.Allocate(static_cast<int64_t>(width) * height * 3);
  if (!p) return false;
  constexpr double kPi = 3.14159;
  for (int32_t i = 0; i < height; ++i) {
    // The row factor is the same across a row. With fy = 1 and height 4, row 0 is black and row 2
    // is about 1; with fy = 2 the later rows have a negative sine and stay black.
    const double rowFactor = PositiveSineSquared(kPi * fy * i / height);
    for (int32_t j = 0; j < width; ++j, p += 3) {
      const double a = rowFactor * PositiveSineSquared(kPi * fx * j / width);
      p[0] = ScaledByte(kr, a);
      p[1] = ScaledByte(kg, a);
      p[2] = ScaledByte(kb, a);
    }
  }
  return true;
}

int32_t CGLTextureList::AddTexture(CByteBuffer&& pixels, int32_t width, int32_t height,
                                   int32_t bytesPerPixel, GLenum format, bool freeAfter) {
  // The block is moved out first, so the caller's buffer is emptied even when it is refused.
  CByteBuffer block = std::move(pixels);
  // A refusal returns 0 without a manager, a value GL never generates as a texture name, and -1
  // with one.
  const int32_t refused = m_textures ? -1 : 0;
  if (width <= 0 || height <= 0 || bytesPerPixel <= 0 || bytesPerPixel > 4 || !block.Get())
    return refused;
  const int64_t packed = static_cast<int64_t>(width) * bytesPerPixel;
  // Width 5 at 3 bytes per pixel gives packed 15 and padded 16. At height 2, a block of 32 bytes
  // or more is read as padded, 30 or 31 as packed, and anything smaller is refused.
  const int64_t padded = (packed + 3) & ~int64_t{3};
  int64_t stride = 0;
  if (block.GetSize() >= padded * height)
    stride = padded;
  else if (block.GetSize() >= packed * height)
    stride = packed;
  else
    return refused;

  if (m_textures) {
    auto image = std::make_unique<CBitmapImage>();
    if (!image->Allocate(width, height, bytesPerPixel, true, nullptr)) return -1;
    for (int32_t y = 0; y < height; ++y)
      std::memcpy(image->GetPixels() + static_cast<int64_t>(y) * image->GetRowSize(),
                  block.Get() + y * stride, static_cast<size_t>(packed));
    return m_textures->AddImage(m_name + "_?", std::move(image));
  }

  GLuint texture = 0;
  glGenTextures(1, &texture);
  GLint savedAlignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
  // The unpack alignment matches the stride chosen above and is restored afterwards, so other
  // uploads keep their own setting.
  glPixelStorei(GL_UNPACK_ALIGNMENT, stride == padded ? 4 : 1);
  if (height < 2) {
    glBindTexture(GL_TEXTURE_1D, texture);
    gluBuild1DMipmaps(GL_TEXTURE_1D, bytesPerPixel, width, format, GL_UNSIGNED_BYTE, block.Get());
  } else {
    glBindTexture(GL_TEXTURE_2D, texture);
    gluBuild2DMipmaps(GL_TEXTURE_2D, bytesPerPixel, width, height, format, GL_UNSIGNED_BYTE,
                      block.Get());
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
  const auto name = static_cast<int32_t>(texture);
  m_created.push_back(name);
  if (!freeAfter) m_kept.push_back(std::move(block));
  return name;
}

int32_t CGLTextureList::MakeSineTexture(int32_t width, int32_t height, float fx, float fy, float kr,
                                        float kg, float kb) {
  CByteBuffer pixels;
  if (!MakeSinePixels(pixels, width, height, fx, fy, kr, kg, kb)) return 0;
  return AddTexture(std::move(pixels), width, height, 3, GL_RGB, false);
}

void CGLTextureList::Clear() {
  for (int32_t texture : m_created) {
    const auto name = static_cast<GLuint>(texture);
    glDeleteTextures(1, &name);
  }
  m_created.clear();
  m_kept.clear();
  m_name.clear();
}

}  // namespace plivor
