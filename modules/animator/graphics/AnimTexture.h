#pragma once
// A GL texture made from a picture, and the extension list of the module's
// GL context that decides how textures are filtered and wrapped.
#include <cstdint>
#include <string>
#include <vector>

#include "animator/graphics/AnimPicture.h"

namespace animator {

class CGLExtensions {
 public:
  using Proc = void (*)();
  // Reads the current context's extension list and version; with the
  // multitexture extension listed, fetches its eight entry points and
  // throws CZvSystemException when one is missing.
  void Load();
  // True when one entry equals the name exactly.
  bool Has(const std::string& name) const;
  // True on a context of GL 1.2 or later, or one listing "GL_ARB_imaging".
  bool HasClampToEdge() const;
  const std::vector<std::string>& Names() const { return m_names; }
  // glMultiTexCoord1fARB ... glClientActiveTextureARB, null until fetched.
  Proc MultiTexture(int32_t index) const {
    return index >= 0 && index < 8 ? m_multiTexture[index] : nullptr;
  }

  // The extensions of the module's GL context.
  static CGLExtensions& Module();

 private:
  std::vector<std::string> m_names;
  int32_t m_major = 1, m_minor = 0;
  Proc m_multiTexture[8] = {};
};

class CAnimTexture {
 public:
  CAnimTexture() = default;
  virtual ~CAnimTexture() = default;
  CAnimTexture(const CAnimTexture&) = delete;
  CAnimTexture& operator=(const CAnimTexture&) = delete;

  // Uploads the picture (a context current) at the requested size fitted
  // to a power of two within the GL limit, 0 x 0 or any 0 taking the
  // picture's size; clears the edge rows and columns not kept. 1 on
  // success; 0 when no texture name could be made, or when the picture is
  // empty, not 1, 3 or 4 bytes a pixel, or short of rows.
  int32_t Upload(CAnimPicture& picture, int32_t sixteenBit, int32_t mipmaps,
                 int32_t keepEdgeColumns, int32_t keepEdgeRows, int32_t requestedWidth,
                 int32_t requestedHeight);
  void SetFilter(int32_t magnifyLinear, int32_t minifyLinear, int32_t mipmapMode, int32_t clampH,
                 int32_t clampV);
  // Deletes the GL texture (a context current) when there is one.
  virtual void Release();
  uint32_t Name() const { return m_name; }
  // Forgets the name without deleting (its context is gone).
  void Forget() { m_name = 0; }

  // A size fitted to the limit: below 1 gives 1, above the limit the limit,
  // else the power of two at or below it, at least 4.
  static int32_t FitSize(int32_t value, int32_t limit);
  // Pins the size limit (0: ask GL), for tests.
  static void PinSizeLimit(int32_t limit);
  // The largest texture side: the pinned limit, else GL's (a context
  // current).
  static int32_t SizeLimit();

 private:
  uint32_t m_name = 0;
  int32_t m_twoDimensional = 1;
};

}  // namespace animator
