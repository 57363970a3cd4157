#include "arranger/view/BackdropCache.h"

#include <GL/gl.h>

#include <atomic>

namespace plivor {

namespace {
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
    if (!m_buffer.bind(width, height, false)) {
      // No offscreen buffers in this context: drawn directly from now on.
      m_failed = true;
      return false;
    }
    glClear(GL_COLOR_BUFFER_BIT);
    draw();
    m_buffer.unbind();
    m_key = key;
    m_valid = true;
    ++m_builds;
  }
  if (m_buffer.copyToBound()) return true;
  // The copy failed: nothing was shown; drawn directly from now on.
  m_failed = true;
  m_valid = false;
  return false;
}

void CBackdropCache::Release() {
  m_buffer.release();
  m_valid = false;
  m_failed = false;
}

}  // namespace plivor
