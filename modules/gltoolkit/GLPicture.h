// Drawing primitives of the toolkit: owned byte blocks, the coloured and
// optionally textured rectangle every picture draws, and its outlined
// variant that frames texts.
#pragma once

#include <cstdint>
#include <memory>

#include "gltoolkit/GLMath.h"
#include "gltoolkit/GLRect.h"

namespace plivor {

// One owned block of bytes.
class CByteBuffer {
 public:
  // Frees the current block and allocates n bytes when n is positive; the
  // block, null for n <= 0 or when memory runs out.
  uint8_t* Allocate(int64_t n);
  void Free() { m_bytes.reset(); }
  uint8_t* Get() const { return m_bytes.get(); }

 private:
  std::unique_ptr<uint8_t[]> m_bytes;
};

// A rectangle at a depth in a colour, with a texture (0: none).
class CGLQuad {
 public:
  explicit CGLQuad(float depth = 0) : m_depth(depth) {}
  CGLQuad(const CGLQuad&) = default;
  CGLQuad& operator=(const CGLQuad&) = default;
  virtual ~CGLQuad() = default;

  virtual void SetTexture(int32_t texture) { m_texture = texture; }

  // Texturing on, the texture bound with linear-mipmap-linear minification,
  // the colour, one quad (x0, y0)(x0, y1)(x1, y1)(x1, y0) with the texture
  // coordinates (0, 1)(0, 0)(1, 0)(1, 1). Blending is left as it is.
  void Draw() const;
  // The texture coordinates, texture and colour; not the rect or the depth.
  void CopyTo(CGLQuad& other) const;
  void SetTexCoords(const CGLRect& uv) {
    m_u0 = uv.x0;
    m_v0 = uv.y0;
    m_u1 = uv.x1;
    m_v1 = uv.y1;
  }

  CGLRect m_rect;
  int32_t m_texture = 0;
  float m_depth;
  Float4 m_colour{1, 1, 1, 0.5f};
  float m_u0 = 0, m_v0 = 0, m_u1 = 0, m_v1 = 0;
};

// A rectangle with a fill and an outline colour (the frame of a text).
class CGLRectOutline {
 public:
  explicit CGLRectOutline(float depth = 0) : m_depth(depth) {}

  // The fill: an untextured quad in the fill colour.
  void DrawFill() const;
  // A line loop through (x0, y0)(x0, y1)(x1, y1)(x1, y0) in the outline colour.
  void DrawOutline() const;

  CGLRect m_rect;
  int32_t m_texture = 0;
  float m_depth;
  Float4 m_colour{1, 1, 1, 0.5f};  // the fill
  Float4 m_outline{0, 0, 0, 1};
};

}  // namespace plivor
