/*
 * Low-level drawing pieces: a byte buffer that gives null instead of throwing, a textured quad
 * drawn in immediate mode, and a rectangle drawn filled or as a closed outline.
 */
#include "gltoolkit/GLPicture.h"

#include <GL/gl.h>

#include <new>

namespace plivor {

uint8_t* CByteBuffer::Allocate(int64_t n) {
  // The old bytes are freed first, so a request with n of 0 or less, or one that fails, leaves the
  // buffer empty and returns null.
  m_bytes.reset();
  if (n <= 0) return nullptr;
  m_bytes.reset(new (std::nothrow) uint8_t[static_cast<size_t>(n)]);
  return m_bytes.get();
}

void CGLQuad::Draw() const {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_texture));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glColor4f(m_colour[0], m_colour[1], m_colour[2], m_colour[3]);
  glBegin(GL_QUADS);
  // v is 1 at the y0 edge and 0 at the y1 edge, so the texture's v axis runs against the rect's y
  // axis.
  glTexCoord2f(0, 1);
  glVertex3f(m_rect.x0, m_rect.y0, m_depth);
  glTexCoord2f(0, 0);
  glVertex3f(m_rect.x0, m_rect.y1, m_depth);
  glTexCoord2f(1, 0);
  glVertex3f(m_rect.x1, m_rect.y1, m_depth);
  glTexCoord2f(1, 1);
  glVertex3f(m_rect.x1, m_rect.y0, m_depth);
  glEnd();
}

void CGLQuad::CopyTo(CGLQuad& other) const {
  other.m_u0 = m_u0;
  other.m_v0 = m_v0;
  other.m_u1 = m_u1;
  other.m_v1 = m_v1;
  // The texture goes through SetTexture rather than the field; the rect and depth of the target
  // are not copied.
  other.SetTexture(m_texture);
  other.m_colour = m_colour;
}

namespace {

// The corners (x0, y0), (x0, y1), (x1, y1), (x1, y0) as one primitive.
void Corners(GLenum mode, const CGLRect& r, float depth, const Float4& colour) {
  glColor4f(colour[0], colour[1], colour[2], colour[3]);
  glBegin(mode);
  glVertex3f(r.x0, r.y0, depth);
  glVertex3f(r.x0, r.y1, depth);
  glVertex3f(r.x1, r.y1, depth);
  glVertex3f(r.x1, r.y0, depth);
  glEnd();
}

}  // namespace

void CGLRectOutline::DrawFill() const {
  // Texturing is off for the plain fill and switched on afterwards, whatever its state was before.
  glDisable(GL_TEXTURE_2D);
  Corners(GL_QUADS, m_rect, m_depth, m_colour);
  glEnable(GL_TEXTURE_2D);
}

void CGLRectOutline::DrawOutline() const { Corners(GL_LINE_LOOP, m_rect, m_depth, m_outline); }

}  // namespace plivor
