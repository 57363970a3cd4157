/*
 * Turns a CAnimPicture into a GL texture and sets how it is sampled. Upload checks the picture,
 * fits its size to a power of two within SizeLimit, scales when the size changes, blanks edges and
 * hands the bytes to GL. SetFilter reads the list held by CGLExtensions::Module, so Load must have
 * run on the module's context for anisotropy and edge clamping to be used.
 */
#include "animator/graphics/AnimTexture.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <QOpenGLContext>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "zvac/ZvException.h"

namespace animator {

namespace {

// Set by PinSizeLimit; 0 or below means GL is asked.
int32_t g_pinnedLimit = 0;

GLenum PixelFormat(int32_t bytesPerPixel) {
  // 1 byte a pixel goes to the alpha channel alone, and so does any count other than 3 or 4.
  return bytesPerPixel == 3 ? GL_BGR : bytesPerPixel == 4 ? GL_BGRA : GL_ALPHA;
}

GLint InternalFormat(int32_t bytesPerPixel, int32_t sixteenBit) {
  if (bytesPerPixel == 3) return sixteenBit ? GL_RGB5 : GL_RGB8;
  if (bytesPerPixel == 4) return sixteenBit ? GL_RGBA4 : GL_RGBA8;
  return GL_ALPHA8;
}

}  // namespace

void CGLExtensions::Load() {
  m_names.clear();
  for (auto& p : m_multiTexture) p = nullptr;
  // The list is one string of names separated by spaces; each space starts a new entry, so doubled
  // spaces give empty entries, which Has never matches.
  const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (list && *list) {
    m_names.emplace_back();
    for (const char* c = list; *c; ++c) {
      if (*c == ' ')
        m_names.emplace_back();
      else
        m_names.back().push_back(*c);
    }
  }
  // Without a readable version string the context counts as GL 1.0; a minor number that fails to
  // parse stays 0.
  m_major = 1;
  m_minor = 0;
  if (const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION)))
    std::sscanf(version, "%d.%d", &m_major, &m_minor);
  if (!Has("GL_ARB_multitexture")) return;
  static const char* const kEntryPoints[8] = {"glMultiTexCoord1fARB",  "glMultiTexCoord1dARB",
                                              "glMultiTexCoord2fARB",  "glMultiTexCoord2dARB",
                                              "glMultiTexCoord2fvARB", "glMultiTexCoord2dvARB",
                                              "glActiveTextureARB",    "glClientActiveTextureARB"};
  QOpenGLContext* context = QOpenGLContext::currentContext();
  for (int i = 0; i < 8; ++i) {
    m_multiTexture[i] =
        context ? reinterpret_cast<Proc>(context->getProcAddress(kEntryPoints[i])) : nullptr;
    if (!m_multiTexture[i]) throw zvac::CZvSystemException(ENOSYS);
  }
}

bool CGLExtensions::Has(const std::string& name) const {
  if (name.empty()) return false;
  for (const auto& entry : m_names)
    if (entry == name) return true;
  return false;
}

bool CGLExtensions::HasClampToEdge() const {
  return m_major > 1 || (m_major == 1 && m_minor >= 2) || Has("GL_ARB_imaging");
}

CGLExtensions& CGLExtensions::Module() {
  static CGLExtensions extensions;
  return extensions;
}

int32_t CAnimTexture::FitSize(int32_t value, int32_t limit) {
  if (value < 1) return 1;
  if (value > limit) return limit;
  // The first power of two above the value, halved: 100 meets 128 at e=7 and gives 64, exactly 64
  // also gives 64, and anything below 8 gives 4.
  for (int e = 3; e <= 31; ++e)
    if ((int64_t{1} << e) > value) return static_cast<int32_t>(int64_t{1} << (e - 1));
  return limit;
}

void CAnimTexture::PinSizeLimit(int32_t limit) { g_pinnedLimit = limit; }

int32_t CAnimTexture::SizeLimit() {
  if (g_pinnedLimit > 0) return g_pinnedLimit;
  GLint limit = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
  return limit > 0 ? limit : 64;
}

int32_t CAnimTexture::Upload(CAnimPicture& picture, int32_t sixteenBit, int32_t mipmaps,
                             int32_t keepEdgeColumns, int32_t keepEdgeRows, int32_t requestedWidth,
                             int32_t requestedHeight) {
  const int32_t bpp = picture.BytesPerPixel();
  // Only formats GL is told about, and only pictures whose rows are all
  // there: anything else would be read past its pixels.
  if (bpp != 1 && bpp != 3 && bpp != 4) return 0;
  if (picture.Width() < 1 || picture.Height() < 1 || !picture.Pixels()) return 0;
  // The stride must be the one StrideOf gives, because GL reads rows with 4-byte alignment and no
  // row length; the buffer must hold all height rows of it.
  if (picture.Stride() != CAnimPicture::StrideOf(picture.Width(), bpp) ||
      picture.ByteCount() < static_cast<size_t>(picture.Stride()) * picture.Height())
    return 0;

  if (requestedWidth == 0 || requestedHeight == 0) {
    requestedWidth = picture.Width();
    requestedHeight = picture.Height();
  }
  const int32_t limit = SizeLimit();
  const int32_t width = FitSize(requestedWidth, limit);
  const int32_t height = FitSize(requestedHeight, limit);
  const GLenum format = PixelFormat(bpp);

  // The pixel-store settings are saved here and restored by glPopClientAttrib on every path below,
  // the throw and the failed name included.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);

  std::vector<uint8_t> scaled;
  uint8_t* pixels = picture.Pixels();
  int32_t stride = picture.Stride();
  // Scaled pixels go into the scratch buffer with the stride of the new width. When the size
  // stays, the edge clearing below writes into the picture's own pixels.
  if (width != picture.Width() || height != picture.Height()) {
    stride = static_cast<int32_t>(CAnimPicture::StrideOf(width, bpp));
    try {
      scaled.assign(static_cast<size_t>(stride) * height, 0);
    } catch (const std::bad_alloc&) {
      glPopClientAttrib();
      throw zvac::CZvNoMemoryException();
    }
    gluScaleImage(format, picture.Width(), picture.Height(), GL_UNSIGNED_BYTE, picture.Pixels(),
                  width, height, GL_UNSIGNED_BYTE, scaled.data());
    pixels = scaled.data();
  }

  // A transparent black edge for textures that do not repeat.
  if (!keepEdgeRows) {
    std::memset(pixels, 0, static_cast<size_t>(stride));
    std::memset(pixels + static_cast<size_t>(stride) * (height - 1), 0,
                static_cast<size_t>(stride));
  }
  if (!keepEdgeColumns) {
    for (int32_t y = 0; y < height; ++y) {
      uint8_t* row = pixels + static_cast<size_t>(stride) * y;
      std::memset(row, 0, static_cast<size_t>(bpp));
      // Width 64 at 4 bytes clears bytes 0 to 3 and 252 to 255 of each row.
      std::memset(row + static_cast<size_t>(width - 1) * bpp, 0, static_cast<size_t>(bpp));
    }
  }

  // A texture name is made once and reused by later uploads, which replace its image.
  if (m_name == 0) glGenTextures(1, &m_name);
  if (m_name == 0) {
    glPopClientAttrib();
    return 0;
  }
  glBindTexture(GL_TEXTURE_2D, m_name);
  const GLint internal = InternalFormat(bpp, sixteenBit);
  // gluBuild2DMipmaps makes every level from these pixels; otherwise only level 0 is given.
  if (mipmaps)
    gluBuild2DMipmaps(GL_TEXTURE_2D, internal, width, height, format, GL_UNSIGNED_BYTE, pixels);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  glPopClientAttrib();
  return 1;
}

void CAnimTexture::SetFilter(int32_t magnifyLinear, int32_t minifyLinear, int32_t mipmapMode,
                             int32_t clampH, int32_t clampV) {
  glBindTexture(GL_TEXTURE_2D, m_name);
  GLint minify;
  // mipmapMode 0 or below samples no mipmap level, 1 samples the nearest level, and above 1 blends
  // the two nearest levels.
  if (mipmapMode <= 0)
    minify = minifyLinear ? GL_LINEAR : GL_NEAREST;
  else if (mipmapMode == 1)
    minify = minifyLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  else
    minify = minifyLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnifyLinear ? GL_LINEAR : GL_NEAREST);
  const CGLExtensions& extensions = CGLExtensions::Module();
  if (extensions.Has("GL_EXT_texture_filter_anisotropic")) {
    GLfloat most = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, most);
  }
  // GL_CLAMP_TO_EDGE needs GL 1.2 or the imaging extension; GL_CLAMP is used otherwise, and an
  // unclamped direction repeats.
  const GLint clamp = extensions.HasClampToEdge() ? GL_CLAMP_TO_EDGE : GL_CLAMP;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, clampH ? clamp : GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, clampV ? clamp : GL_REPEAT);
}

void CAnimTexture::Release() {
  // Name 0 means no texture, so a second call does nothing.
  if (m_name == 0) return;
  glDeleteTextures(1, &m_name);
  m_name = 0;
}

}  // namespace animator
