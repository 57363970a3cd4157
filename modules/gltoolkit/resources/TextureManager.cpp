/*
 * Turns picture files and in-memory pictures into GL textures shared by key, keeping three maps in
 * step: m_byName holds each key's texture and reference count, m_byTexture leads from texture back
 * to key, and m_images owns the picture. Load, LoadUserPicture and AddImage look the key up first
 * and, on a hit, only count one more reference. On a miss they hand a picture to Register, which
 * creates the GL name, uploads the pixels and enters all three maps with one reference. Release
 * follows texture to key and removes all three entries when the count reaches zero.
 */
#include "gltoolkit/resources/TextureManager.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <string>
#include <vector>

#include "gltoolkit/resources/FileStream.h"
#include "zvac/ZvException.h"

namespace plivor {

namespace {

// Builds every mipmap level of the bound texture from the picture: 1 byte a
// pixel as alpha, 3 as RGB, 4 as RGBA. Other pictures are not uploaded.
void Upload(GLuint texture, const CBitmapImage& image) {
  // The format follows the byte count; any other count leaves it 0, which the check below takes as
  // nothing to upload.
  GLenum format = 0;
  switch (image.GetBytesPerPixel()) {
    case 1:
      format = GL_ALPHA;
      break;
    case 3:
      format = GL_RGB;
      break;
    case 4:
      format = GL_RGBA;
      break;
    default:
      break;
  }
  glBindTexture(GL_TEXTURE_2D, texture);
  if (!format || !image.GetPixels()) return;
  // The caller's unpack alignment is saved and put back afterwards; 4 matches the picture rows,
  // padded to a multiple of 4 bytes, e.g. a 3-pixel RGB row of 9 bytes is read as 12.
  GLint saved = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &saved);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // rows are padded to 4 bytes
  gluBuild2DMipmaps(GL_TEXTURE_2D, image.GetBytesPerPixel(), image.GetWidth(), image.GetHeight(),
                    format, GL_UNSIGNED_BYTE, image.GetPixels());
  glPixelStorei(GL_UNPACK_ALIGNMENT, saved);
}

}  // namespace

CTextureManager::~CTextureManager() {
  // Textures others still hold a reference to stay alive in GL.
  std::vector<int32_t> textures;
  for (const auto& entry : m_byTexture) textures.push_back(entry.first);
  for (int32_t texture : textures) Release(texture);
  m_byName.clear();
  m_byTexture.clear();
  m_images.clear();
}

void CTextureManager::SetPlainMode() { m_mode.mode = kPlain; }

void CTextureManager::SetColourKeyMode(int32_t keyColour, float keyAlpha, float otherAlpha) {
  m_mode.mode = kColourKey;
  m_mode.keyColour = keyColour;
  m_mode.keyAlpha = keyAlpha;
  m_mode.otherAlpha = otherAlpha;
}

void CTextureManager::SetAlphaMapMode(float w1, float w2, float w3) {
  m_mode.mode = kAlphaMap;
  m_mode.w1 = w1;
  m_mode.w2 = w2;
  m_mode.w3 = w3;
}

void CTextureManager::SetRawRgbaMode(int32_t pixelWidth) {
  m_mode.mode = kRawRgba;
  m_mode.pixelWidth = pixelWidth;
}

int32_t CTextureManager::Load(const std::string& name, WeightFunction weight) {
  // The key leaves out the mode, so a file loaded in plain mode and asked for again in colour-key
  // mode gives the plain texture back.
  const std::string key = MakePath(name);
  if (auto it = m_byName.find(key); it != m_byName.end()) {
    ++it->second.references;
    return it->second.texture;
  }
  CFileStream stream;
  if (!stream.Open(name, CFileStream::kRead, true)) return -1;

  auto image = std::make_unique<CBitmapImage>();
  bool made = false;
  // Raw RGBA mode reads the stream directly and ignores the weight; the other modes read a bitmap
  // with the weight, and colour-key and alpha-map then build a new picture that replaces the one
  // read.
  if (m_mode.mode == kRawRgba) {
    made = image->ReadRawRgba(stream, m_mode.pixelWidth);
  } else {
    made = image->Read(stream, weight);
    if (made && m_mode.mode == kColourKey) {
      auto keyed = std::make_unique<CBitmapImage>();
      made = keyed->ColourKeyFrom(*image, m_mode.keyColour, m_mode.keyAlpha, m_mode.otherAlpha);
      image = std::move(keyed);
    } else if (made && m_mode.mode == kAlphaMap) {
      auto mapped = std::make_unique<CBitmapImage>();
      made = mapped->AlphaMapFrom(*image, m_mode.w1, m_mode.w2, m_mode.w3);
      image = std::move(mapped);
    }
  }
  stream.Close();
  // A file that opened but gave no picture registers nothing, so a later call reads the file
  // again.
  if (!made) return 0;
  return Register(key, std::move(image));
}

int32_t CTextureManager::LoadUserPicture(const std::string& path) {
  // The key is the path exactly as given, without MakePath, in the same map as Load's keys.
  if (auto it = m_byName.find(path); it != m_byName.end()) {
    ++it->second.references;
    return it->second.texture;
  }
  auto image = std::make_unique<CBitmapImage>();
  std::string why;
  if (!image->ReadPicture(path, why)) {
    zvac::ZvSendReport(zvac::zvReportCheck, "Picture",
                       ("The picture " + path + " cannot be shown: " + why).c_str());
    return -1;
  }
  const int32_t texture = Register(path, std::move(image));
  return texture > 0 ? texture : -1;
}

int32_t CTextureManager::AddImage(const std::string& name, std::unique_ptr<CBitmapImage> image) {
  if (auto it = m_byName.find(name); it != m_byName.end()) {
    ++it->second.references;
    return it->second.texture;
  }
  // The lookup comes before the null check, so a null picture under a known name still counts a
  // reference.
  if (!image) return 0;
  return Register(name, std::move(image));
}

int32_t CTextureManager::Register(const std::string& name, std::unique_ptr<CBitmapImage> image) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  // No name without a current context: nothing to register.
  if (texture == 0 || texture > static_cast<GLuint>(INT32_MAX)) return 0;
  Upload(texture, *image);
  // The cast keeps the value because names above INT32_MAX were refused above.
  const int32_t id = static_cast<int32_t>(texture);
  m_byName[name] = Record{id, 1};
  m_byTexture[id] = name;
  m_images[id] = std::move(image);
  return id;
}

void CTextureManager::Release(int32_t texture) {
  const auto byTexture = m_byTexture.find(texture);
  if (byTexture == m_byTexture.end()) return;
  const auto byName = m_byName.find(byTexture->second);
  // With a record the count drops and the texture stays while references are left: two Loads of a
  // file and one Release leave 1.
  if (byName != m_byName.end() && --byName->second.references > 0) return;
  const GLuint name = static_cast<GLuint>(texture);
  glDeleteTextures(1, &name);
  if (byName != m_byName.end()) m_byName.erase(byName);
  m_byTexture.erase(byTexture);
  m_images.erase(texture);
}

int32_t CTextureManager::GetRefCount(int32_t texture) const {
  const auto byTexture = m_byTexture.find(texture);
  if (byTexture == m_byTexture.end()) return 0;
  const auto byName = m_byName.find(byTexture->second);
  return byName == m_byName.end() ? 0 : byName->second.references;
}

}  // namespace plivor
