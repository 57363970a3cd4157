// Bitmap fonts of the toolkit's own ".fnt" files, packed into one texture,
// and faces: a font turned into ready-made glyph quads at one size.
//
// A font file (little-endian, no magic, no count) holds the glyph height h
// (16-bit), then for each glyph its width w (16-bit) and h rows of w coverage
// bytes, first stored row first. Glyph n is the character 32 + n; the space
// (glyph 0) is not stored. Fonts read only what the file holds: a height of 0
// or less, a negative width, more than 255 glyphs, a glyph wider than the
// texture or one that runs past the end make the file unreadable.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "gltoolkit/Vector.h"
#include "gltoolkit/nodes/GLPicture.h"

namespace plivor {

class CBitmapImage;
class CGLFontFace;
class CTextConfig;
class CTextureManager;

class CBitmapFont {
 public:
  static constexpr int32_t kMaxGlyphs = 256;  // the space and 255 stored glyphs
  // Empty texels left after every glyph and below every row of the
  // texture: filtered and mipmapped text drawn smaller than stored would
  // otherwise blend each glyph's edge with its neighbour's.
  static constexpr int32_t kGlyphGap = 4;

  struct Glyph {
    int16_t width = 0;
    int32_t offset = 0;  // of its pixels in the file
    float u = 0, v = 0;  // of its first stored row's first pixel
    int32_t column = 0, row = 0;
  };

  // Loads the file at once when a name is given (which needs a texture
  // manager, so a font made so has no texture yet).
  explicit CBitmapFont(const char* file = nullptr, int32_t bytesPerTexel = 4);
  CBitmapFont(const CBitmapFont&) = delete;
  CBitmapFont& operator=(const CBitmapFont&) = delete;

  // Reads the file (base path in front), packs the glyphs into one texture
  // as wide as GL allows and registers it with the texture manager under the
  // file's path (a second font of the same file shares it). 4 bytes per
  // texel: white, the coverage as alpha (colours from the ramp when it is
  // on); 1: the coverage alone. False when the file cannot be opened, is
  // empty or unreadable, there is no texture manager or GL context, or the
  // packed glyphs are taller than GL allows.
  bool Load(const std::string& file, int32_t bytesPerTexel);

  // The glyph table and packing of a font file's bytes for textures maxWidth
  // texels wide; false (the font unchanged) for bytes the format cannot hold
  // or glyphs taller than maxWidth once packed.
  bool Parse(const uint8_t* data, int32_t size, int32_t maxWidth);
  // The texture picture of the parsed glyphs: zeroed, each glyph's pixels in
  // its cell. Null before a Parse of these bytes or when memory runs out.
  std::unique_ptr<CBitmapImage> PackImage(const uint8_t* data, int32_t size) const;

  // "SpaceWidth", the ramp ("TopAlpha", "BottomAlpha"), "FontFile" (a name
  // inside the base folder; loaded with 4 bytes a texel), then the face built
  // with "Height" (1.0 when absent). False without face, font, texture
  // manager or a usable section, or when the file or the face fails.
  static bool Configure(CGLFontFace* face, CBitmapFont* font, CTextConfig* section,
                        CTextureManager* textures);

  // Pixels of the space; below 0: half the glyph height.
  void SetSpaceWidth(int32_t pixels) { m_spaceWidth = pixels; }
  int32_t GetSpaceWidth() const { return m_spaceWidth; }
  void SetTextureManager(CTextureManager* textures) { m_textures = textures; }
  // The row colours of the packed glyphs follow the ramp between the
  // process-wide top and bottom factors (1.0 each until configured).
  void SetRampEnabled(bool on) { m_rampOn = on; }
  static void SetRampFactors(float top, float bottom);

  int32_t GetGlyphCount() const { return m_count; }
  int32_t GetHeight() const { return m_height; }
  const Glyph& GetGlyphInfo(int32_t n) const;
  int32_t GetTexture() const { return m_texture; }
  int32_t GetTextureWidth() const { return m_texWidth; }
  int32_t GetTextureHeight() const { return m_texHeight; }
  int32_t GetBytesPerTexel() const { return m_bytesPerTexel; }

 private:
  CTextureManager* m_textures = nullptr;
  int32_t m_texture = 0;
  int32_t m_height = 0;
  int32_t m_count = 0;
  std::array<Glyph, kMaxGlyphs> m_glyphs{};
  int32_t m_texWidth = 0, m_texHeight = 0;
  int32_t m_spaceWidth = -1;
  int32_t m_bytesPerTexel = 4;
  int32_t m_rows = 0;
  bool m_rampOn = false;
};

// A font at one size: one quad per glyph, the first stored row of a glyph
// along the line's origin and the last at the line height.
class CGLFontFace {
 public:
  // One quad per glyph of the font: x axis rescaled so that glyphs keep their
  // pixel aspect, y axis as given. False when the font has no glyphs or the
  // quads cannot be allocated.
  bool Build(const CBitmapFont& font, const CVector3& xAxis, const CVector3& yAxis);
  // The quad of the character (code - 32, the code as an unsigned byte); codes
  // without a glyph give the space.
  const TexQuad& GetGlyph(char c) const;
  int32_t GetTexture() const { return m_texture; }
  float GetLineHeight() const { return m_lineHeight; }
  int32_t GetGlyphCount() const { return static_cast<int32_t>(m_quads.GetCount()); }

 private:
  int32_t m_texture = 0;
  CGLQuadArray m_quads;
  float m_lineHeight = 0;
};

}  // namespace plivor
