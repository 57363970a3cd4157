/*
 * Draws into a CSurface through a CPaintContext. The context's origin maps widget coordinates to
 * surface pixels, and its clip is given in widget coordinates. FillRect, FrameRect, SetPixel and
 * DrawText clip to both the context's clip and the surface area; a straight LineTo clips only to
 * the surface. Pixels are written in blue, green, red byte order. CGlyphFont measures text by the
 * same per-character rules in TextWidth, TextSize and SelectionPixels. DrawText uses TextSize for
 * alignment and SelectionPixels for the selection background, then blends each glyph's coverage
 * into the target.
 */
#include "waveeditor/toolkit/Text.h"

#include <algorithm>

#include "waveeditor/toolkit/Surface.h"

namespace waveeditor {

namespace {

// The surface's whole pixel area from (0,0), used as the last clip of each draw.
CRect AreaOf(const CSurface& s) { return CRect::Sized({0, 0}, s.GetSize()); }

bool HasTarget(const CPaintContext& context) {
  return context.target && context.target->HasPixels();
}

// Writes one pixel at surface coordinates with no bounds check, so callers clip first. Byte 0 is
// blue and byte 1 green; red is written only when the surface has more than 2 bytes per pixel.
void PutColour(CSurface& target, int32_t x, int32_t y, const CStyle& style) {
  uint8_t* p = target.Row(y) + static_cast<size_t>(x) * target.GetBytesPerPixel();
  p[0] = style.blue;
  p[1] = style.green;
  if (target.GetBytesPerPixel() > 2) p[2] = style.red;
}

// Gives a remainder in 0 to m - 1 for positive m, so offsets left of or above a tile still wrap
// into it: v = -3 and m = 5 give r = -3, returned as 2.
int32_t PositiveMod(int64_t v, int32_t m) {
  const int64_t r = v % m;
  return static_cast<int32_t>(r < 0 ? r + m : r);
}

}  // namespace

// -------------------------------------------------------------------- CBrush

void CBrush::FillRect(CPaintContext& context, const CRect& rect) {
  // A picture style hands the whole rectangle to Tile, without the clipping or target check done
  // below.
  if (m_style.usePicture && m_style.picture) {
    m_style.picture->Tile(context, m_style.pictureOrigin, rect);
    return;
  }
  if (!HasTarget(context)) return;
  // The rectangle and the clip are both in widget coordinates, so they are intersected first, then
  // moved by the origin into surface pixels and cut to the surface.
  const CRect area =
      rect.Intersect(context.clip).Offset(context.origin).Intersect(AreaOf(*context.target));
  for (int32_t y = area.top; y <= area.bottom; ++y)
    for (int32_t x = area.left; x <= area.right; ++x) PutColour(*context.target, x, y, m_style);
}

void CBrush::FrameRect(CPaintContext& context, const CRect& rect) {
  if (!HasTarget(context)) return;
  const CRect frame = rect.Normalised().Offset(context.origin);
  const CRect area =
      frame.Intersect(context.clip.Offset(context.origin)).Intersect(AreaOf(*context.target));
  // Only pixels on the edges of the unclipped frame are written, so no edge appears along a cut
  // made by the clip.
  for (int32_t y = area.top; y <= area.bottom; ++y)
    for (int32_t x = area.left; x <= area.right; ++x)
      if (y == frame.top || y == frame.bottom || x == frame.left || x == frame.right)
        PutColour(*context.target, x, y, m_style);
}

void CBrush::SetPixel(CPaintContext& context, CPoint point) {
  // The clip test uses widget coordinates, before the origin is added.
  if (!HasTarget(context) || !context.clip.Contains(point)) return;
  const CPoint at = point + context.origin;
  if (AreaOf(*context.target).Contains(at)) PutColour(*context.target, at.x, at.y, m_style);
}

void CBrush::LineTo(CPaintContext& context, CPoint point) {
  const CPoint from = m_position;
  // The position moves even when nothing is drawn, for a diagonal point too.
  m_position = point;
  if (point == from) {
    SetPixel(context, point);
    return;
  }
  if (!HasTarget(context) || (point.x != from.x && point.y != from.y)) return;
  const CRect area = AreaOf(*context.target);
  // Example: from (2,5) to (7,5) with origin (10,0), pixels x 12 to 17 on row 5 are filled. The
  // two ends may come in either order.
  const CRect line = CRect::FromPoints(from, point).Normalised().Offset(context.origin);
  // Clipped to the surface only.
  const CRect drawn = line.Intersect(area);
  for (int32_t y = drawn.top; y <= drawn.bottom; ++y)
    for (int32_t x = drawn.left; x <= drawn.right; ++x) PutColour(*context.target, x, y, m_style);
}

// ---------------------------------------------------------------- CGlyphFont

void CGlyphFont::SetAlignment(int32_t horizontal, int32_t vertical) {
  if (horizontal >= 0 && horizontal <= 3) m_horizontal = horizontal;
  if (vertical == kCentre || vertical == kTop || vertical == kBottom) m_vertical = vertical;
}

void CGlyphFont::SetStyle(int32_t index, const CStyle& style) {
  if (index >= 0 && index < static_cast<int32_t>(m_styles.size()))
    m_styles[static_cast<size_t>(index)] = style;
}

int32_t CGlyphFont::TextWidth(const std::string& text) const {
  if (!Usable()) return 0;
  int32_t width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    // Codes below 33 other than the space add nothing, '\n' included, so the result is the width
    // of all lines laid end to end.
    if (c >= kFirstGlyph) {
      width += m_glyphs->widths[c - kFirstGlyph];
      // Spacing follows a glyph whenever any character comes after it. "AB" gives width(A) +
      // spacing + width(B), and "A " gives width(A) + spacing + spaceWidth.
      if (i + 1 < text.size()) width += m_glyphs->spacing;
    } else if (c == ' ') {
      width += m_glyphs->spaceWidth;
    }
  }
  return width;
}

CSize CGlyphFont::TextSize(const std::string& text) const {
  if (!Usable() || text.empty()) return {0, 0};
  int32_t widest = 0, line = 0, lines = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (c >= kFirstGlyph) {
      // The spacing counts when any character follows, a line break too.
      line += m_glyphs->widths[c - kFirstGlyph];
      if (i + 1 < text.size()) line += m_glyphs->spacing;
    } else if (c == ' ') {
      line += m_glyphs->spaceWidth;
    } else if (c == '\n') {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
    }
  }
  // Example: "ab\nc" gives a width of max(wa + s + wb + s, wc) and a height of 2 × lineHeight. A
  // trailing '\n' adds an empty line.
  return {std::max(widest, line), lines * m_glyphs->lineHeight};
}

std::pair<int32_t, int32_t> CGlyphFont::SelectionPixels(const std::string& text) const {
  if (!Usable()) return {0, 0};
  // count numbers only glyphs and spaces, the same characters DrawText counts for its selection
  // style, so line breaks and other control codes take no index. A '\n' does not reset x.
  int32_t x = 0, count = 0;
  bool haveStart = false, haveEnd = false;
  int32_t start = 0, end = 0;
  auto note = [&] {
    // note() runs before each character and once after the last one. It records x at the first
    // point where count equals an end; an end past the last character takes the final x.
    if (!haveStart && count == m_selectionStart) haveStart = true, start = x;
    if (!haveEnd && count == m_selectionEnd) haveEnd = true, end = x;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    note();
    const auto c = static_cast<uint8_t>(text[i]);
    if (c >= kFirstGlyph) {
      x += m_glyphs->widths[c - kFirstGlyph];
      if (i + 1 < text.size()) x += m_glyphs->spacing;
      ++count;
    } else if (c == ' ') {
      x += m_glyphs->spaceWidth;
      ++count;
    }
  }
  note();
  if (!haveStart) start = x;
  if (!haveEnd) end = x;
  // Example: "ab" with start 1 and end 0 records end = 0 before 'a' and start = wa + spacing
  // before 'b', so it returns {0, wa + spacing}.
  return {std::min(start, end), std::max(start, end)};
}

void CGlyphFont::DrawText(const std::string& text, const CRect& rect,
                          CPaintContext& context) const {
  if (!Usable() || text.empty() || !HasTarget(context)) return;
  CSurface& target = *context.target;
  const CRect box = rect.Offset(context.origin);
  // box is in surface pixels. clip joins it with the context's clip, moved by the same origin, and
  // with the surface area; every glyph write stays inside it.
  const CRect clip = box.Intersect(context.clip.Offset(context.origin)).Intersect(AreaOf(target));
  if (clip.IsEmpty()) return;

  const CSize size = TextSize(text);
  CPoint pen = box.TopLeft();
  // Alignment uses the whole block from TextSize: centring 40 pixels of text in a 100-pixel box
  // moves the pen 30 to the right. Horizontal 3 and vertical 4 match no branch and stay at the
  // box's top-left.
  if (m_horizontal == kCentre) pen.x += (box.Width() - size.width) / 2;
  if (m_horizontal == kRight) pen.x += box.Width() - size.width;
  if (m_vertical == kCentre) pen.y += (box.Height() - size.height) / 2;
  if (m_vertical == kBottom) pen.y += box.Height() - size.height;
  if (!CRect::Sized(pen, size).Intersects(clip)) return;

  const int32_t first = std::min(m_selectionStart, m_selectionEnd);
  const int32_t last = std::max(m_selectionStart, m_selectionEnd);
  if (first != last) {
    const auto [left, right] = SelectionPixels(text);
    // The background spans the full height of rect. Its x range is rect.left plus the measured
    // offsets, and the brush fills it in widget coordinates, clipped by the context.
    CBrush(m_styles[kSelection])
        .FillRect(context, CRect{rect.left + left, rect.top, rect.left + right, rect.bottom});
  }

  const GlyphBlock& g = *m_glyphs;
  const int32_t lineStart = pen.x;
  const CStyle& plain = m_styles[kText];
  const int32_t bytes = target.GetBytesPerPixel();
  int32_t count = 0;
  // The loop ends once the pen reaches the surface width, whatever lines follow.
  for (size_t i = 0; i < text.size() && pen.x < target.GetSize().width; ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (c == ' ') {
      pen.x += g.spaceWidth;
      ++count;
      continue;
    }
    if (c == '\n') {
      pen.x = lineStart;
      pen.y += g.lineHeight;
      continue;
    }
    if (c < kFirstGlyph) continue;
    // count is tested before it is incremented, so characters with indices first to last - 1 take
    // the selected-text style.
    const CStyle& style = count >= first && count < last ? m_styles[kSelectedText] : plain;
    ++count;
    const int32_t width = g.widths[c - kFirstGlyph];
    const uint8_t* coverage = g.glyphs[c - kFirstGlyph];
    // A picture shows through the glyphs when the text style asks for one
    // and the style in force has one.
    const CSurface* picture =
        plain.usePicture && style.picture && style.picture->HasPixels() ? style.picture : nullptr;
    const CRect glyph = CRect::Sized(pen, {width, g.lineHeight}).Intersect(clip);
    for (int32_t y = glyph.top; coverage && y <= glyph.bottom; ++y) {
      // Coverage is stored row by row, width bytes per row, indexed from the pen. Starting at the
      // clipped glyph rectangle skips the rows and columns that are cut off.
      const uint8_t* cov = coverage + static_cast<size_t>(y - pen.y) * width;
      uint8_t* d = target.Row(y);
      for (int32_t x = glyph.left; x <= glyph.right; ++x) {
        const uint32_t a = cov[x - pen.x];
        if (a == 0) continue;
        uint8_t colour[3] = {style.blue, style.green, style.red};
        if (picture) {
          const CSize ps = picture->GetSize();
          // The picture is tiled from the box's top-left, shifted by the text style's origin.
          // PositiveMod wraps offsets that fall before the tile's start.
          const uint8_t* p =
              picture->Row(PositiveMod(int64_t(y) + plain.pictureOrigin.y - box.top, ps.height)) +
              static_cast<size_t>(
                  PositiveMod(int64_t(x) + plain.pictureOrigin.x - box.left, ps.width)) *
                  picture->GetBytesPerPixel();
          colour[0] = p[0];
          colour[1] = p[1];
          colour[2] = picture->GetBytesPerPixel() > 2 ? p[2] : 0;
        }
        uint8_t* px = d + static_cast<size_t>(x) * bytes;
        // Blends by coverage, so a = 128 with ink 255 over 0 gives 32640 / 255 = 128. A fourth
        // byte per pixel, if there is one, is not written.
        for (int32_t k = 0; k < std::min(bytes, 3); ++k)
          px[k] = static_cast<uint8_t>((colour[k] * a + px[k] * (255 - a)) / 255);
      }
    }
    pen.x += width + g.spacing;
  }
}

}  // namespace waveeditor
