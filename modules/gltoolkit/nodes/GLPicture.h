// Drawing primitives of the toolkit and the picture nodes built on them:
// owned byte blocks and quad arrays, the coloured and optionally textured
// rectangle every picture draws, its outlined variant that frames texts, the
// picture node, and the picture strip that shows one of a grid of equally
// sized pictures in its texture.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "gltoolkit/GLMath.h"
#include "gltoolkit/Vector.h"
#include "gltoolkit/nodes/GLNode.h"
#include "gltoolkit/nodes/GLRect.h"

namespace plivor {

// One owned block of bytes.
class CByteBuffer {
 public:
  CByteBuffer() = default;
  CByteBuffer(CByteBuffer&& other) noexcept
      : m_bytes(std::move(other.m_bytes)), m_size(std::exchange(other.m_size, 0)) {}
  CByteBuffer& operator=(CByteBuffer&& other) noexcept {
    m_bytes = std::move(other.m_bytes);
    m_size = std::exchange(other.m_size, 0);
    return *this;
  }

  // Frees the current block and allocates n bytes when n is positive; the
  // block, null for n <= 0 or when memory runs out.
  uint8_t* Allocate(int64_t n);
  void Free() {
    m_bytes.reset();
    m_size = 0;
  }
  uint8_t* Get() const { return m_bytes.get(); }
  int64_t GetSize() const { return m_size; }

 private:
  std::unique_ptr<uint8_t[]> m_bytes;
  int64_t m_size = 0;
};

// One vertex of GL's interleaved format with two texture and three position
// floats, and a quad of four of them (80 bytes).
struct TexVertex {
  float u = 0, v = 0, x = 0, y = 0, z = 0;
};
struct TexQuad {
  TexVertex v[4];
};
static_assert(sizeof(TexQuad) == 80, "a quad is 20 floats, as GL's interleaved arrays take it");

// Adds to the positions of the four vertices.
void TranslateQuad(TexQuad& quad, float dx, float dy, float dz);
// Vertex 3's position minus vertex 0's: how far the quad moves a pen.
CVector3 GetQuadAdvance(const TexQuad& quad);
// Vertex 2's position.
CVector3 GetQuadFarCorner(const TexQuad& quad);

// One owned array of quads.
class CGLQuadArray {
 public:
  // For n > 0 n quads with every vertex zero (the current array when it
  // holds n, else a new one), the current array freed otherwise. The array,
  // null for n <= 0 or when memory runs out.
  TexQuad* Allocate(int64_t n);
  void Free() {
    m_quads.reset();
    m_count = 0;
  }
  TexQuad* Get() const { return m_quads.get(); }
  int64_t GetCount() const { return m_count; }

 private:
  std::unique_ptr<TexQuad[]> m_quads;
  int64_t m_count = 0;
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

// The quad settings of a picture section: "Colour" (0xRRGGBBAA), the texture
// ("Tex_rgba_raw" with "Width_Pixel", else "Tex_rgb"; only with a texture
// manager, and only names that stay inside the base folder), "TexCoords" and
// the rect. True.
bool ConfigureQuad(CGLQuad& quad, CTextConfig* section, CTextureManager* textures);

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

// A node that draws one quad, blended, textured when it has a texture. It
// does not own its texture.
class CGLPicture : public CGLNode {
 public:
  CGLPicture();

  // The quad follows the node's rect, at depth 0.
  bool OnCreate() override;
  void OnMoved(float dx, float dy) override;
  void OnResize(int32_t edgeFlags) override;
  // Blending source alpha / one minus source alpha; the quad with its texture
  // coordinates, or plain in its colour without a texture.
  void Draw() override;

  virtual void CopyQuadTo(CGLPicture& other);
  // Both move the node with its subtree so that its top-left corner is (x, y).
  virtual void SetPos(float x, float y) { MoveTo(x, y); }
  virtual void SetOrigin(float x, float y) { MoveTo(x, y); }

  // The node's own settings, then the quad's (ConfigureQuad). True.
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;
  void CopySettingsTo(IGLConfigurable* other) override;

  void SetTexture(int32_t texture) { m_quad.SetTexture(texture); }
  bool HasTexture() const { return m_hasTexture; }

  // A quad whose texture setter also marks the picture as textured.
  class PictureQuad : public CGLQuad {
   public:
    explicit PictureQuad(CGLPicture& owner) : m_owner(owner) {}
    PictureQuad(const PictureQuad&) = delete;
    PictureQuad& operator=(const PictureQuad&) = delete;
    void SetTexture(int32_t texture) override {
      CGLQuad::SetTexture(texture);
      m_owner.m_hasTexture = true;
    }

   private:
    CGLPicture& m_owner;
  };

  PictureQuad m_quad{*this};
  bool m_hasTexture = false;

 protected:
  // The textured quad with its own texture coordinates (no blending state).
  void DrawTextured() const;
};

// A picture whose texture is a grid of pictures of one size (rows of
// floor(texture width / picture width), the first row at the texture's top),
// of which it shows one.
class CGLMultiPic : public CGLPicture {
 public:
  CGLMultiPic();

  // The index limited to 0..count - 1; nothing while the count or a size is 0
  // or less. The texture coordinates keep half a texel off each edge.
  virtual void ShowPicture(int32_t index);
  // Picture trunc((count - 1) * fraction + 0.5).
  void ShowPictureRel(float fraction);
  // Stores the sizes (pixels), then shows picture 0.
  void SetSizes(float textureWidth, float textureHeight, float pictureWidth, float pictureHeight);
  void SetPictureCount(int32_t count) { m_count = count; }
  int32_t GetPictureCount() const { return m_count; }
  int32_t GetCurrentPicture() const { return m_current; }

  // Always textured; the blending set by earlier drawing stays.
  void Draw() override { DrawTextured(); }
  // The picture's settings, "TexSize" and "PicSize" (SetSizes, 0 for what is
  // not given), then "nPics".
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;
  void CopySettingsTo(IGLConfigurable* other) override;

  float m_texWidth = 0, m_texHeight = 0, m_picWidth = 0, m_picHeight = 0;
  int32_t m_count = 0, m_current = 0;
};

}  // namespace plivor
