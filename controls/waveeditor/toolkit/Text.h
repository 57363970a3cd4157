// Colours, brushes and glyph text of the widget toolkit, drawn straight into
// surfaces through a paint context: a style is a solid colour or a tiled
// picture; a brush fills, frames, draws horizontal and vertical lines and
// single pixels; a glyph font measures and draws 8-bit (Windows-1252) text
// from coverage maps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "waveeditor/toolkit/Geometry.h"
#include "waveeditor/toolkit/PaintContext.h"

namespace waveeditor {

class CSurface;

struct CStyle {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  CSurface* picture = nullptr;  // not owned
  int32_t usePicture = 0;
  CPoint pictureOrigin;

  // A solid colour of the form 0x00RRGGBB.
  static CStyle Solid(uint32_t colour) {
    CStyle s;
    s.red = static_cast<uint8_t>(colour >> 16);
    s.green = static_cast<uint8_t>(colour >> 8);
    s.blue = static_cast<uint8_t>(colour);
    return s;
  }
};

class CBrush {
 public:
  CBrush() = default;
  explicit CBrush(const CStyle& style) : m_style(style) {}

  // The style's picture tiled from its origin, or its colour, over the
  // rectangle within the context's clip.
  void FillRect(CPaintContext& context, const CRect& rect);
  // The rectangle's outermost rows and columns.
  void FrameRect(CPaintContext& context, const CRect& rect);
  void MoveTo(CPoint point) { m_position = point; }
  // Draws from the current position when the point shares its row or column
  // (both ends included; a line is clipped to the surface, not to the
  // context's clip); the point itself sets one pixel inside the clip; any
  // other point only moves there.
  void LineTo(CPaintContext& context, CPoint point);
  void SetStyle(const CStyle& style) { m_style = style; }
  CPoint GetPosition() const { return m_position; }

 private:
  void SetPixel(CPaintContext& context, CPoint point);
  CPoint m_position;
  CStyle m_style;
};

// Glyphs for the character codes 33 to 255: a coverage map of width x line
// height bytes each (0 background, 255 full ink). Codes below 32 have no
// glyph: 10 breaks the line, the others are skipped; 32 is a space.
inline constexpr int32_t kFirstGlyph = 33, kGlyphCount = 223;

struct GlyphBlock {
  uint32_t reserved = 0;
  std::array<const uint8_t*, kGlyphCount> glyphs{};
  std::array<uint16_t, kGlyphCount> widths{};
  uint16_t lineHeight = 0;
  int16_t spacing = 0;  // after every glyph that another character follows
  uint16_t spaceWidth = 0;
  int32_t valid = 0;  // nothing is measured or drawn unless set
};

class CGlyphFont {
 public:
  // Styles: 0 text, 1 selected text, 2 spare, 3 selection background.
  static constexpr int32_t kText = 0, kSelectedText = 1, kSelection = 3;
  // Horizontal alignments (3 draws as left) and vertical ones (4 draws as
  // top).
  static constexpr int32_t kLeft = 0, kCentre = 1, kRight = 2, kTop = 4, kBottom = 5;

  void SetGlyphData(const GlyphBlock* block) { m_glyphs = block; }
  const GlyphBlock* GetGlyphData() const { return m_glyphs; }

  CSize TextSize(const std::string& text) const;
  int32_t TextWidth(const std::string& text) const;
  // The x offsets of the selection's two ends in the text, in order.
  std::pair<int32_t, int32_t> SelectionPixels(const std::string& text) const;
  void DrawText(const std::string& text, const CRect& rect, CPaintContext& context) const;
  // Values outside 0 to 3 (horizontal) and 1, 4, 5 (vertical) leave that
  // alignment as it is.
  void SetAlignment(int32_t horizontal, int32_t vertical);
  // Indices outside 0 to 3 are ignored.
  void SetStyle(int32_t index, const CStyle& style);
  const CStyle& GetStyle(int32_t index) const { return m_styles.at(static_cast<size_t>(index)); }
  // Character indices; the end may lie before the start.
  void SetSelection(int32_t start, int32_t end) {
    m_selectionStart = start;
    m_selectionEnd = end;
  }

 private:
  bool Usable() const { return m_glyphs && m_glyphs->valid; }
  std::array<CStyle, 4> m_styles;
  const GlyphBlock* m_glyphs = nullptr;
  int32_t m_horizontal = kLeft;
  int32_t m_vertical = kCentre;
  int32_t m_selectionStart = 0;
  int32_t m_selectionEnd = 0;
};

}  // namespace waveeditor
