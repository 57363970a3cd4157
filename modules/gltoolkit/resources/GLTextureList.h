// Textures made from pixel data in memory, owned by the list until it is
// cleared, and the sine-pattern texture: one bright hump in the middle that
// fades to black at the edges.
//
// Texture work needs the GL context current on the calling thread, the
// destructor included.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gltoolkit/nodes/GLPicture.h"

namespace plivor {

class CTextureManager;

class CGLTextureList {
 public:
  CGLTextureList() = default;
  CGLTextureList(const CGLTextureList&) = delete;
  CGLTextureList& operator=(const CGLTextureList&) = delete;
  ~CGLTextureList() { Clear(); }

  // Set by the owner before textures are added.
  void SetTextureManager(CTextureManager* textures) { m_textures = textures; }
  void SetName(const std::string& name) { m_name = name; }

  // A mipmapped texture of the pixels, which the list takes over. The block
  // holds width * height pixels of bytesPerPixel bytes, its rows either
  // packed or padded to 4 bytes (told apart by its size); a smaller block is
  // refused. Without a texture manager: a 1-D texture for a height below 2,
  // else a 2-D one; kept by the list, the pixels freed at once with
  // freeAfter, else kept until Clear. With a manager: a picture registered
  // under the list's name followed by "_?" (a name registered before gives
  // its texture, shared), the pixels freed; -1 when the picture cannot be
  // made. 0 for a refused block without a manager.
  int32_t AddTexture(CByteBuffer&& pixels, int32_t width, int32_t height, int32_t bytesPerPixel,
                     GLenum format, bool freeAfter);
  // RGB texels trunc(k * a * 255) with a = S(pi fy i / h) S(pi fx j / w) for
  // row i and column j, S(t) = sin^2 t where sin t > 0 and 0 elsewhere (pi
  // taken as 3.14159); AddTexture of them. 0 when the pixels cannot be made.
  int32_t MakeSineTexture(int32_t width, int32_t height, float fx, float fy, float kr, float kg,
                          float kb);
  // Deletes every texture the list made, frees the kept pixels, empties the
  // lists and the name.
  void Clear();

  const std::vector<int32_t>& GetTextures() const { return m_created; }

 private:
  CTextureManager* m_textures = nullptr;
  std::string m_name;
  std::vector<CByteBuffer> m_kept;
  std::vector<int32_t> m_created;
};

// The sine pattern's bytes (rows packed, row 0 first); false when they
// cannot be made.
bool MakeSinePixels(CByteBuffer& pixels, int32_t width, int32_t height, float fx, float fy,
                    float kr, float kg, float kb);

}  // namespace plivor
