#pragma once
// A frame buffer object of the current GL context: an RGBA8 colour buffer
// (a texture, when asked for, to draw from) and, when asked for, a 24-bit
// depth buffer, of exactly the size asked for.
// Drawing into it gives whole frames whatever covers a window of the same
// context. Made, bound and freed with its context current.
#include <cstdint>

namespace platform::gl {

class GlFrameBuffer {
 public:
  GlFrameBuffer() = default;
  GlFrameBuffer(const GlFrameBuffer&) = delete;
  GlFrameBuffer& operator=(const GlFrameBuffer&) = delete;

  // Makes it at this size (again when the size, the depth buffer or the
  // context changed) and binds it; false when the current context cannot
  // (then the context's own frame buffer is bound).
  bool bind(int32_t width, int32_t height, bool depth, bool texture = false);
  // Binds the context's own frame buffer again.
  void unbind();
  // Frees the buffers when the context they were made in is current; they
  // are only forgotten otherwise (they go with their context).
  void release();
  // Copies its colour buffer pixel for pixel, from the lower left corner,
  // into the frame buffer bound now (the part both sizes share); false when
  // it does not exist, belongs to another context or the context cannot
  // copy between frame buffers.
  bool copyToBound() const;
  bool exists() const { return m_framebuffer != 0; }
  // The colour texture of a buffer bound with `texture`; 0 otherwise.
  uint32_t colourTexture() const { return m_texture; }
  int32_t width() const { return m_width; }
  int32_t height() const { return m_height; }

 private:
  const void* m_context = nullptr;  // the context the buffers belong to
  uint32_t m_framebuffer = 0, m_colour = 0, m_depth = 0, m_texture = 0;
  int32_t m_width = 0, m_height = 0;
};

}  // namespace platform::gl
