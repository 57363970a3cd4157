// The record through which a root talks to the window that shows it: window
// size, visible world rectangle and notifications that the window's owner
// overrides (they do nothing here).
#pragma once

#include <cstdint>

#include "gltoolkit/GLMath.h"
#include "gltoolkit/nodes/GLRect.h"

namespace plivor {

class CGLViewport {
 public:
  CGLViewport() = default;
  CGLViewport(const CGLViewport&) = delete;
  CGLViewport& operator=(const CGLViewport&) = delete;

  virtual void RequestRedraw(bool flag) {}
  virtual void Reserved1() {}
  virtual void Reserved2() {}
  // A left press began / ended in the scene.
  virtual void OnMousePressed() {}
  virtual void OnMouseReleased() {}
  // A drag of the selection was dropped.
  virtual void OnDragEnded() {}
  virtual void Reserved3() {}
  // The window's last drop point; (0, 0) here.
  virtual Int2 GetDropPoint() { return {0, 0}; }
  virtual Int2 GetDropPoint2() { return {0, 0}; }
  virtual void SetWorldRect(const CGLRect& r) { m_worldRect = r; }
  virtual ~CGLViewport() = default;

  void SetSize(int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
  }
  Int2 GetSize() const { return {m_width, m_height}; }
  const CGLRect& GetWorldRect() const { return m_worldRect; }
  // A world distance in pixels; (0, 0) until the window size and the world
  // rectangle are both known (all four sides positive).
  Float2 WorldToPixels(Float2 delta) const {
    const float ww = m_worldRect.Width(), wh = m_worldRect.Height();
    if (m_width <= 0 || m_height <= 0 || !(ww > 0) || !(wh > 0)) return {0, 0};
    return {delta[0] / ww * static_cast<float>(m_width),
            delta[1] / wh * static_cast<float>(m_height)};
  }

 private:
  int32_t m_width = 0, m_height = 0;
  CGLRect m_worldRect;
};

}  // namespace plivor
