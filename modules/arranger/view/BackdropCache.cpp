#include "arranger/view/BackdropCache.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

namespace plivor {

namespace {
using Float4 = std::array<GLfloat, 4>;
std::atomic<bool> g_bypass{false};
}  // namespace

void CBackdropCache::SetBypass(bool on) { g_bypass.store(on); }
bool CBackdropCache::IsBypassed() { return g_bypass.load(); }

namespace {

// The window's pixels outside the covered rects, as rects of whole pixels:
// band by band between the rows where a covered rect starts or ends.
std::vector<CBackdropCache::PixelRect> Uncovered(
    const std::vector<CBackdropCache::PixelRect>& covered, int32_t width, int32_t height) {
  std::vector<int32_t> rows = {0, height};
  for (const CBackdropCache::PixelRect& r : covered) {
    rows.push_back(std::clamp(r.y0, 0, height));
    rows.push_back(std::clamp(r.y1 + 1, 0, height));
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::vector<CBackdropCache::PixelRect> open;
  std::vector<std::pair<int32_t, int32_t>> spans;
  for (size_t band = 0; band + 1 < rows.size(); ++band) {
    const int32_t y0 = rows[band], y1 = rows[band + 1] - 1;
    spans.clear();
    for (const CBackdropCache::PixelRect& r : covered)
      if (r.y0 <= y0 && r.y1 >= y1 && r.x0 <= r.x1) spans.emplace_back(r.x0, r.x1);
    std::sort(spans.begin(), spans.end());
    int32_t x = 0;
    for (const auto& [x0, x1] : spans) {
      if (x0 > x) open.push_back({x, y0, std::min(x0 - 1, width - 1), y1});
      x = std::max(x, x1 + 1);
    }
    if (x < width) open.push_back({x, y0, width - 1, y1});
  }
  return open;
}

}  // namespace

bool CBackdropCache::Show(const CBackdropKey& key, int32_t width, int32_t height,
                          const std::function<void()>& draw,
                          const std::vector<PixelRect>& covered) {
  if (IsBypassed() || m_failed || width <= 0 || height <= 0) return false;
  // Only over a window's own frame buffer: another one bound would not be
  // bound again after the layers were drawn.
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  if (bound != 0) return false;
  const bool current =
      m_valid && key == m_key && m_buffer.width() == width && m_buffer.height() == height;
  const bool blended = m_kind == Kind::Blended;
  if (!current) {
    m_valid = false;
    if (!m_buffer.bind(width, height, false, true)) {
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
  if (!covered.empty() || blended) {
    DrawParts(covered.empty() ? std::vector<PixelRect>{{0, 0, width - 1, height - 1}}
                              : Uncovered(covered, width, height),
              blended);
    return true;
  }
  // The whole buffer: a copy costs less than drawing it.
  if (m_buffer.copyToBound()) return true;
  // The copy failed: nothing was shown; drawn directly from now on.
  m_failed = true;
  m_valid = false;
  return false;
}

void CBackdropCache::DrawParts(const std::vector<PixelRect>& parts, bool blended) const {
  // The buffer's texture drawn texel for pixel through a window-sized
  // orthographic projection, in one draw.
  const auto w = static_cast<float>(m_buffer.width()), h = static_cast<float>(m_buffer.height());
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT |
               GL_VIEWPORT_BIT);
  glViewport(0, 0, m_buffer.width(), m_buffer.height());
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, w, 0, h, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_FOG);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, m_buffer.colourTexture());
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  if (blended) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  glColor4f(1, 1, 1, 1);
  glBegin(GL_QUADS);
  for (const PixelRect& r : parts) {
    const auto x0 = static_cast<float>(r.x0), y0 = static_cast<float>(r.y0);
    const auto x1 = static_cast<float>(r.x1 + 1), y1 = static_cast<float>(r.y1 + 1);
    glTexCoord2f(x0 / w, y0 / h);
    glVertex2f(x0, y0);
    glTexCoord2f(x1 / w, y0 / h);
    glVertex2f(x1, y0);
    glTexCoord2f(x1 / w, y1 / h);
    glVertex2f(x1, y1);
    glTexCoord2f(x0 / w, y1 / h);
    glVertex2f(x0, y1);
  }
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
