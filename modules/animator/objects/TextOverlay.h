#pragma once
// A line of text drawn over the scene with the glyph table: rendered into a
// luminance-alpha picture, then drawn at a window position.
#include <cstdint>

#include "animator/graphics/AnimPicture.h"
#include "animator/graphics/GlyphTable.h"
#include "animator/objects/Axis.h"

namespace animator {

class CTextOverlay {
 public:
  explicit CTextOverlay(const GlyphTable* font = nullptr) : m_font(font) {}
  void SetFont(const GlyphTable* font) { m_font = font; }
  // The picture covers the inclusive rectangle; (left, top) is where it is
  // drawn.
  void SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Clears the picture and writes text into it from the left, cut after the
  // first glyph that passes the right edge. Codes below 32 and from 128 on
  // are skipped (they take no space); a null text leaves the picture clear.
  void Render(const char* text);
  // Draws the picture at its position in the colour (a context current,
  // blending set by the caller), placed through the captured projection.
  void Draw(const float colour[4], const CapturedProjection& projection) const;

  const CAnimPicture& Picture() const { return m_picture; }

 private:
  CAnimPicture m_picture;
  int32_t m_left = 0;
  int32_t m_top = 0;
  const GlyphTable* m_font;
};

}  // namespace animator
