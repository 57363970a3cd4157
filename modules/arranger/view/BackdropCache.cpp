#include "arranger/view/BackdropCache.h"

#include <GL/gl.h>

#include <array>
#include <atomic>

namespace plivor {

namespace {
using Float4 = std::array<GLfloat, 4>;
std::atomic<bool> g_bypass{false};
}  // namespace

void CBackdropCache::SetBypass(bool on) { g_bypass.store(on); }
bool CBackdropCache::IsBypassed() { return g_bypass.load(); }

bool CBackdropCache::Show(const CBackdropKey& key, int32_t width, int32_t height,
                          const std::function<void()>& draw) {
  if (IsBypassed() || m_failed || width <= 0 || height <= 0) return false;
  // Only over a window's own frame buffer: another one bound would not be
  // bound again after the layers were drawn.
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  if (bound != 0) return false;
  const bool current =
      m_valid && key == m_key && m_buffer.width() == width && m_buffer.height() == height;
  if (!current) {
    m_valid = false;
    const bool blended = m_kind == Kind::Blended;
    if (!m_buffer.bind(width, height, false, blended)) {
      // No offscreen buffers in this context: drawn directly from now on.
      m_failed = true;
      return false;
    }
    Float4 clear{0, 0, 0, 0};
    if (blended) {
      glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
      glClearColor(0, 0, 0, 0);
    }
    glClear(GL_COLOR_BUFFER_BIT);
    if (blended) glClearColor(clear[0], clear[1], clear[2], clear[3]);
    draw();
    m_buffer.unbind();
    m_key = key;
    m_valid = true;
    ++m_builds;
  }
  if (m_kind == Kind::Blended) {
    DrawBlended(width, height);
    return true;
  }
  if (m_buffer.copyToBound()) return true;
  // The copy failed: nothing was shown; drawn directly from now on.
  m_failed = true;
  m_valid = false;
  return false;
}

void CBackdropCache::DrawBlended(int32_t width, int32_t height) const {
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_FOG);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, m_buffer.colourTexture());
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2i(0, 0);
  glTexCoord2f(1, 0);
  glVertex2i(width, 0);
  glTexCoord2f(1, 1);
  glVertex2i(width, height);
  glTexCoord2f(0, 1);
  glVertex2i(0, height);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

void CBackdropCache::Release() {
  m_buffer.release();
  m_valid = false;
  m_failed = false;
}

}  // namespace plivor
