/*
 * Lays out text as textured glyph quads and draws them. A text line turns UTF-8 into Windows-1252
 * bytes and builds one quad per byte from the font face, advancing a pen from its origin and
 * tracking the far corner of the last glyph kept. The text node fits its rect and frame around the
 * span from the line's origin to its end, then draws fill, glyphs and outline with fixed-function
 * GL. The label adds a static anchor child. The upper-case helpers change only ASCII letters.
 */
#include "gltoolkit/nodes/GLText.h"

#include <GL/gl.h>

#include <new>

#include "gltoolkit/resources/BitmapFont.h"
#include "zvac/texts/ZvCp1252.h"

namespace plivor {

// ---------------------------------------------------------------- text line

void CGLTextLine::SetText(const char* text, CGLFontFace* face) {
  // A null text is laid out as one space.
  LayoutBytes(zvac::Utf8ToCp1252(text ? text : " "), face, true, 0, 0);
}

void CGLTextLine::Layout(const std::string& text, CGLFontFace* face, float from, float to) {
  LayoutBytes(zvac::Utf8ToCp1252(text), face, false, from, to);
}

void CGLTextLine::LayoutBytes(std::string_view bytes, CGLFontFace* face, bool all, float from,
                              float to) {
  m_face = face;
  m_lineHeight = face ? face->GetLineHeight() : 0;
  m_length = static_cast<int32_t>(bytes.size());
  TexQuad* quads = nullptr;
  // The array is sized to every byte, even when Layout keeps only some. Without a face it is freed
  // and the vertex count is 0, so DrawGlyphs skips the line.
  if (face)
    quads = m_quads.Allocate(m_length);
  else
    m_quads.Free();
  m_vertexCount = quads ? 4 * m_length : 0;
  // An empty text or a missing face leaves a zero-length span from the origin.
  m_end = m_origin;
  if (!quads) return;

  CVector3 pen = m_origin;
  float distance = 0;
  int32_t next = 0;
  for (char c : bytes) {
    const TexQuad& glyph = face->GetGlyph(c);
    const CVector3 advance = GetQuadAdvance(glyph);
    // The distance is the total advance so far, which is the far edge of this glyph. Example:
    // advances of 10 with from 15 and to 35 skip the first glyph (10), keep glyphs at 20 and 30,
    // and stop at 40.
    distance += advance.Length();
    if (!all && distance > to) break;
    if (all || distance >= from) {
      // Kept glyphs are packed from index 0 onwards.
      TexQuad& q = quads[next++];
      q = glyph;
      TranslateQuad(q, pen.x, pen.y, pen.z);
      m_end = GetQuadFarCorner(q);
    }
    // The pen advances over skipped glyphs too, so kept glyphs sit where a full layout would put
    // them.
    pen.Set(pen.x + advance.x, pen.y + advance.y, pen.z + advance.z);
  }
}

void CGLTextLine::Translate(float dx, float dy, float dz) {
  TexQuad* quads = m_quads.Get();
  for (int64_t i = 0; quads && i < m_quads.GetCount(); ++i) TranslateQuad(quads[i], dx, dy, dz);
  m_origin.Set(m_origin.x + dx, m_origin.y + dy, m_origin.z + dz);
  m_end.Set(m_end.x + dx, m_end.y + dy, m_end.z + dz);
}

// ---------------------------------------------------------------- text node

bool CGLText::OnCreate() {
  const CVector3& o = m_line.m_origin;
  // Example: origin (5,5,2) and rect corner (100,40) give a translation of (95,35,-2).
  m_line.Translate(m_rect.x0 - o.x, m_rect.y0 - o.y, -o.z);
  UpdateFrame();
  return true;
}

void CGLText::OnMoved(float dx, float dy) {
  m_line.Translate(dx, dy, 0);
  m_frame.m_rect.Offset(dx, dy);
}

void CGLText::SetText(const std::string& text, CGLFontFace* face) {
  m_line.SetText(text, face);
  UpdateFrame();
}

void CGLText::UpdateFrame() {
  const CVector3& o = m_line.m_origin;
  const CVector3& e = m_line.m_end;
  const float m = m_margin;
  // Example: o (0,0), e (100,20), m 0.2 gives (-20,-4)-(120,24).
  const CGLRect r(o.x - m * (e.x - o.x), o.y - m * (e.y - o.y), o.x + (1 + m) * (e.x - o.x),
                  o.y + (1 + m) * (e.y - o.y));
  m_rect = r;
  m_frame.m_rect = r;
  m_frame.m_depth = 0;
}

void CGLText::ExpandBounds(float margin) {
  const float width = m_rect.Width(), height = m_rect.Height();
  const float textWidth = m_line.m_end.x - m_line.m_origin.x;
  // Example: margin 0.1, line height 20, text width 100 gives across 0.02; a rect 140 by 28 then
  // grows by 2.8 on every side.
  const float across = textWidth == 0 ? margin : margin * m_line.GetLineHeight() / textWidth;
  const float x0 = m_rect.x0, y0 = m_rect.y0;
  m_rect = CGLRect(x0 - across * width, y0 - margin * height, x0 + (1 + across) * width,
                   y0 + (1 + margin) * height);
}

void CGLText::DrawGlyphs() const {
  const CGLFontFace* face = m_line.GetFace();
  if (!face || !m_line.GetQuads() || m_line.GetVertexCount() <= 0) return;
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(face->GetTexture()));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const Float4& c = m_line.m_colour;
  glColor4f(c[0], c[1], c[2], c[3]);
  // Each vertex is read as two texture floats then three position floats, four vertices per quad.
  glInterleavedArrays(GL_T2F_V3F, 0, m_line.GetQuads());
  glDrawArrays(GL_QUADS, 0, m_line.GetVertexCount());
  // glInterleavedArrays enables these client arrays, so they are turned off again here for later
  // draws.
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void CGLText::Draw() {
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_TEXTURE_2D);
  // Fill first, so glyphs land over it, with the outline drawn last.
  if (m_fill) m_frame.DrawFill();
  DrawGlyphs();
  if (m_outlineOn) {
    // A plain line: no texel of the glyph texture tints it.
    glDisable(GL_TEXTURE_2D);
    m_frame.DrawOutline();
    glEnable(GL_TEXTURE_2D);
  }
}

// ---------------------------------------------------------------- label

bool CGLTextLabel::OnCreate() {
  auto* anchor = new (std::nothrow) CGLStaticAnchor(true, true);
  if (!anchor) return false;
  // When Create fails, the anchor is deleted here and OnCreate reports failure.
  if (!anchor->Create(m_rect.x0, m_rect.y0, m_rect.x1, m_rect.y1, this, -1, true)) {
    delete anchor;
    return false;
  }
  m_anchor = anchor;
  return true;
}

CGLStaticAnchor* CGLTextLabel::GetAnchor() {
  // Only while it is still one of the children (they may have been deleted).
  return m_anchor && IndexOfChild(m_anchor) < static_cast<int32_t>(m_children.size()) ? m_anchor
                                                                                      : nullptr;
}

void CGLTextLabel::MoveAnchor(float x, float y) {
  // Set in place: an anchor undoes every move made through MoveTo.
  if (CGLStaticAnchor* anchor = GetAnchor())
    anchor->m_rect.Offset(x - anchor->m_rect.x0, y - anchor->m_rect.y0);
}

// ---------------------------------------------------------------- upper case

void StrToUpper(char* text) {
  if (!text) return;
  for (; *text; ++text)
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 32);
}

void StrToUpper(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
}

}  // namespace plivor
