// Picture files as OpenGL textures, shared by reference count between every
// user of the same file, with an optional conversion on the way (a colour key
// to transparency, an intensity-to-alpha map, or raw RGBA data).
//
// Texture work needs the GL context current on the calling thread, the
// destructor included.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "gltoolkit/resources/BitmapImage.h"

namespace plivor {

class CTextureManager {
 public:
  // Load modes.
  static constexpr int16_t kPlain = 0, kColourKey = 1, kAlphaMap = 2, kRawRgba = 3;

  CTextureManager() = default;
  CTextureManager(const CTextureManager&) = delete;
  CTextureManager& operator=(const CTextureManager&) = delete;
  // Releases every texture once and frees the kept images.
  ~CTextureManager();

  void SetPlainMode();
  // keyColour: red + green * 256 + blue * 65536.
  void SetColourKeyMode(int32_t keyColour, float keyAlpha, float otherAlpha);
  void SetAlphaMapMode(float w1, float w2, float w3);
  void SetRawRgbaMode(int32_t pixelWidth);
  // One saved mode.
  void PushMode() { m_saved = m_mode; }
  void PopMode() { m_mode = m_saved; }
  int16_t GetMode() const { return m_mode.mode; }

  // The GL texture of a file (base path in front) in the current mode: a file
  // loaded before only counts one more reference. -1 when the file cannot be
  // opened, 0 when it cannot be made a texture.
  int32_t Load(const std::string& name, WeightFunction weight);
  // The GL texture of a picture a user chose, by its full path, read through
  // CBitmapImage::ReadPicture whatever the mode; loaded before, one more
  // reference. -1 when it is refused: a report names the file and the reason.
  int32_t LoadUserPicture(const std::string& path);
  // A texture from a picture in memory, registered under exactly this name
  // (the manager keeps the picture); a name registered before gives its
  // texture with one more reference.
  int32_t AddImage(const std::string& name, std::unique_ptr<CBitmapImage> image);
  // One reference less; the last deletes the texture. Unknown names are ignored.
  void Release(int32_t texture);

  // References of a texture; 0 when unknown.
  int32_t GetRefCount(int32_t texture) const;
  int32_t GetTextureCount() const { return static_cast<int32_t>(m_byName.size()); }

 private:
  struct Mode {
    int16_t mode = kPlain;
    int32_t keyColour = 0;
    float keyAlpha = 0, otherAlpha = 0;
    float w1 = 0, w2 = 0, w3 = 0;
    int32_t pixelWidth = 0;
  };
  struct Record {
    int32_t texture = 0;
    int32_t references = 0;
  };

  int32_t Register(const std::string& name, std::unique_ptr<CBitmapImage> image);

  Mode m_mode, m_saved;
  std::map<std::string, Record> m_byName;
  std::map<int32_t, std::string> m_byTexture;
  std::map<int32_t, std::unique_ptr<CBitmapImage>> m_images;
};

}  // namespace plivor
