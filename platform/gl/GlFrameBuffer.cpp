/*
 * Creates, rebinds and frees one frame buffer object for the GL context that is current when bind
 * builds it. The colour goes to a texture or a renderbuffer, and an optional 24-bit depth
 * renderbuffer can be added. bind keeps the objects while the context, size and attachments match,
 * and otherwise releases and rebuilds them. copyToBound blits the colour into whatever draw frame
 * buffer is bound. release deletes the objects only while their context is current; otherwise it
 * just forgets the names.
 */
#include "gl/GlFrameBuffer.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFunctions>

namespace platform::gl {

bool GlFrameBuffer::bind(int32_t width, int32_t height, bool depth, bool texture) {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (!context || width <= 0 || height <= 0) return false;
  QOpenGLFunctions* f = context->functions();
  if (!f->hasOpenGLFeature(QOpenGLFunctions::Framebuffers)) return false;
  // Any mismatch rebuilds. A 640x480 buffer made without depth and then asked for with depth is
  // released and made again.
  if (m_framebuffer && (m_context != context || width != m_width || height != m_height ||
                        depth != (m_depth != 0) || texture != (m_texture != 0)))
    release();
  if (m_framebuffer) {
    f->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    return true;
  }
  m_context = context;
  f->glGenFramebuffers(1, &m_framebuffer);
  f->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  if (texture) {
    // Sampled texel for pixel: no mipmaps, nearest texels, clamped.
    GLint bound = 0;
    // The caller's texture binding is saved and restored around making the colour texture, so bind
    // leaves texture state as it found it.
    f->glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    f->glGenTextures(1, &m_texture);
    f->glBindTexture(GL_TEXTURE_2D, m_texture);
    f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    nullptr);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    f->glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
  } else {
    f->glGenRenderbuffers(1, &m_colour);
    f->glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
  }
  if (depth) {
    f->glGenRenderbuffers(1, &m_depth);
    f->glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
  }
  // This clears the renderbuffer binding, so after bind only the frame buffer binding differs from
  // before.
  f->glBindRenderbuffer(GL_RENDERBUFFER, 0);
  m_width = width;
  m_height = height;
  // An incomplete buffer is dropped and the context's own frame buffer is bound again, so a false
  // return never leaves a broken buffer bound.
  if (f->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    unbind();
    release();
    return false;
  }
  return true;
}

bool GlFrameBuffer::copyToBound() const {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (!context || context != m_context || !m_framebuffer) return false;
  // Copies between frame buffers came with GL 3.0.
  if (context->format().version() < qMakePair(3, 0) || context->isOpenGLES()) return false;
  QOpenGLExtraFunctions* f = context->extraFunctions();
  GLint draw = 0, read = 0;
  f->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  f->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  // Its own frame buffer is the draw target, and blitting into itself is refused.
  if (static_cast<GLuint>(draw) == m_framebuffer) return false;
  f->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
  f->glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT,
                       GL_NEAREST);
  // Only the read binding was changed for the blit. Restoring it leaves the caller's draw and read
  // bindings as they were.
  f->glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
  return true;
}

void GlFrameBuffer::unbind() {
  if (QOpenGLContext* context = QOpenGLContext::currentContext())
    context->functions()->glBindFramebuffer(GL_FRAMEBUFFER, context->defaultFramebufferObject());
}

void GlFrameBuffer::release() {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (context && context == m_context && m_framebuffer) {
    QOpenGLFunctions* f = context->functions();
    f->glDeleteFramebuffers(1, &m_framebuffer);
    if (m_colour) f->glDeleteRenderbuffers(1, &m_colour);
    if (m_texture) f->glDeleteTextures(1, &m_texture);
    if (m_depth) f->glDeleteRenderbuffers(1, &m_depth);
  }
  // Names are cleared even when nothing was deleted. A later bind then makes new objects instead
  // of binding names from another context.
  m_context = nullptr;
  m_framebuffer = m_colour = m_depth = m_texture = 0;
  m_width = m_height = 0;
}

}  // namespace platform::gl
