#pragma once
// A frame buffer object of the current GL context with a colour and a
// depth buffer of exactly the size asked for: the view draws export frames
// into it, so that they come whole whatever covers the window. Made,
// bound, released and freed with its context current.
#include <cstdint>

namespace animator {

class CAnimFrameTarget {
 public:
  CAnimFrameTarget() = default;
  CAnimFrameTarget(const CAnimFrameTarget&) = delete;
  CAnimFrameTarget& operator=(const CAnimFrameTarget&) = delete;

  // Makes it at this size (again when the size changed) and binds it; false
  // when the current context cannot (then the context's own buffer stays
  // bound).
  bool Bind(int32_t width, int32_t height);
  // Binds the context's own frame buffer again.
  void Unbind();
  // Frees the buffers (with the context they were made in current).
  void Release();
  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }

 private:
  uint32_t m_framebuffer = 0, m_colour = 0, m_depth = 0;
  int32_t m_width = 0, m_height = 0;
};

}  // namespace animator
