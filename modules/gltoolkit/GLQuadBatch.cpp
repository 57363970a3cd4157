/*
 * Collects quads as interleaved vertices (texture coordinates, colour, position) in one growing
 * vector and draws them all at once. Every Add method passes the same four corners to AddCorners
 * and differs only in the texture coordinates, so winding and vertex order match across kinds.
 * Draw only reads the vector, so a batch can be drawn again until Clear.
 */
#include "gltoolkit/GLQuadBatch.h"

#include <GL/gl.h>

#include "gltoolkit/nodes/GLPicture.h"

namespace plivor {

namespace {

// Only the drawing thread touches it.
bool g_drawEachQuad = false;

}  // namespace

void CGLQuadBatch::SetDrawEachQuad(bool on) { g_drawEachQuad = on; }

bool CGLQuadBatch::DrawsEachQuad() { return g_drawEachQuad; }

void CGLQuadBatch::AddCorners(const CGLQuad& q, const std::array<Float2, 4>& uv) {
  const CGLRect& r = q.m_rect;
  const Float4& c = q.m_colour;
  const float d = q.m_depth;
  // Corner order (x0, y0), (x0, y1), (x1, y1), (x1, y0), the order the nodes' own immediate-mode
  // draws send.
  const float xs[4] = {r.x0, r.x0, r.x1, r.x1}, ys[4] = {r.y0, r.y1, r.y1, r.y0};
  for (int i = 0; i < 4; ++i)
    m_vertices.push_back({uv[i][0], uv[i][1], c[0], c[1], c[2], c[3], xs[i], ys[i], d});
}

void CGLQuadBatch::AddQuad(const CGLQuad& q) {
  // With u0 = v0 = 0 and u1 = v1 = 1 this gives (0, 1)(0, 0)(1, 0)(1, 1), the coordinates
  // CGLQuad::Draw uses.
  AddCorners(q, {{{q.m_u0, q.m_v1}, {q.m_u0, q.m_v0}, {q.m_u1, q.m_v0}, {q.m_u1, q.m_v1}}});
}

void CGLQuadBatch::AddQuadWholeTexture(const CGLQuad& q) {
  AddCorners(q, {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}});
}

void CGLQuadBatch::AddPictureQuad(const CGLQuad& q) {
  AddCorners(q, {{{q.m_u0, q.m_v0}, {q.m_u0, q.m_v1}, {q.m_u1, q.m_v1}, {q.m_u1, q.m_v0}}});
}

void CGLQuadBatch::AddTexVertices(const TexVertex* vertices, int32_t vertexCount,
                                  const Float4& colour) {
  if (!vertices || vertexCount <= 0) return;
  for (int32_t i = 0; i < vertexCount; ++i) {
    const TexVertex& t = vertices[i];
    m_vertices.push_back({t.u, t.v, colour[0], colour[1], colour[2], colour[3], t.x, t.y, t.z});
  }
}

void CGLQuadBatch::Draw(bool textured) const {
  if (m_vertices.empty()) return;
  // Only whole quads are drawn: 10 vertices give n = 8, and the last two are skipped.
  const size_t n = m_vertices.size() / 4 * 4;
  if (g_drawEachQuad) {
    for (size_t i = 0; i < n; i += 4) {
      const Vertex& first = m_vertices[i];
      // In this path each quad takes the colour of its first vertex; the other three vertices'
      // colours are not sent.
      glColor4f(first.r, first.g, first.b, first.a);
      glBegin(GL_QUADS);
      for (size_t k = i; k < i + 4; ++k) {
        const Vertex& v = m_vertices[k];
        if (textured) glTexCoord2f(v.u, v.v);
        glVertex3f(v.x, v.y, v.z);
      }
      glEnd();
    }
  } else if (n > 0) {
    const Vertex* base = m_vertices.data();
    // The three pointers share the stride of one Vertex (nine floats) and start at their field
    // inside the first vertex.
    constexpr auto kStride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, kStride, &base->x);
    glColorPointer(4, GL_FLOAT, kStride, &base->r);
    if (textured) {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, kStride, &base->u);
    }
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(n));
    // Disabled afterwards so later immediate-mode drawing does not read these pointers; the
    // texture array is disabled even when it was not enabled.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  if (n > 0) {
    const Vertex& last = m_vertices[n - 1];
    glColor4f(last.r, last.g, last.b, last.a);
  }
}

}  // namespace plivor
