#include "animator/objects/TextOverlay.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace animator {

void CTextOverlay::SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  m_picture.Create(right - left + 1, bottom - top + 1, 2);
  m_left = left;
  m_top = top;
}

void CTextOverlay::Render(const char* text) {
  if (m_picture.ByteCount() > 0) std::memset(m_picture.Pixels(), 0, m_picture.ByteCount());
  if (!text || !m_font) return;
  const int32_t width = m_picture.Width();
  const int32_t rows = std::min(m_font->height, m_picture.Height());
  int32_t x = 0;
  for (const char* p = text; *p; ++p) {
    // Bytes compare as signed values: codes below 32 and from 128 on are
    // skipped.
    const auto code = static_cast<int8_t>(*p);
    if (code < 32) continue;
    const auto c = static_cast<uint8_t>(code);
    if (c == ' ') {
      x += m_font->spaceWidth;
    } else {
      const Glyph& g = m_font->glyphs[c];
      if (g.rows.size() < static_cast<size_t>(rows) * static_cast<size_t>(g.width)) continue;
      for (int32_t y = 0; y < rows; ++y) {
        uint8_t* row = m_picture.RowFromTop(y);
        for (int32_t i = 0; i < g.width; ++i) {
          const int32_t column = x + i;
          if (column < 0 || column >= width) continue;
          const uint8_t v = g.rows[static_cast<size_t>(y) * g.width + i];
          row[column * 2] = v;
          row[column * 2 + 1] = v;
        }
      }
      x += g.width + m_font->gap;
    }
    if (x > width) break;
  }
}

void CTextOverlay::Draw(const float colour[4], const CapturedProjection& projection) const {
  if (m_picture.ByteCount() == 0) return;
  glPushAttrib(GL_PIXEL_MODE_BIT);
  glPixelTransferf(GL_RED_SCALE, colour[0]);
  glPixelTransferf(GL_GREEN_SCALE, colour[1]);
  glPixelTransferf(GL_BLUE_SCALE, colour[2]);
  glPixelTransferf(GL_ALPHA_SCALE, colour[3]);
  // Rows are padded to whole words, as the picture stores them.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  Vec3 at;
  // The pixel's centre: its corner may fall just outside the view volume,
  // and a raster position outside it draws nothing.
  if (projection.UnProject({m_left + 0.5, m_top + 0.5, 0.5}, at)) {
    glRasterPos3d(at.x, at.y, at.z);
    glDrawPixels(m_picture.Width(), m_picture.Height(), GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                 m_picture.Pixels());
  }
  glPopClientAttrib();
  glPopAttrib();
}

}  // namespace animator
