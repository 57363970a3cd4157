/*
 * Keeps one frame buffer with a colour and a depth render buffer and binds it for drawing. Bind
 * makes the objects on first use or after a size change, and otherwise only rebinds. Unbind
 * returns to the context's default frame buffer, and Release deletes the objects and zeroes the
 * ids and size.
 */
#include "animator/graphics/FrameTarget.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace animator {

bool CAnimFrameTarget::Bind(int32_t width, int32_t height) {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (!context || width <= 0 || height <= 0) return false;
  QOpenGLFunctions* f = context->functions();
  if (!f->hasOpenGLFeature(QOpenGLFunctions::Framebuffers)) return false;
  // A different size drops the old objects, so they are made anew at the new size.
  if (m_framebuffer && (width != m_width || height != m_height)) Release();
  if (!m_framebuffer) {
    f->glGenFramebuffers(1, &m_framebuffer);
    f->glGenRenderbuffers(1, &m_colour);
    f->glGenRenderbuffers(1, &m_depth);
    f->glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    f->glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    f->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    f->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    m_width = width;
    m_height = height;
    // An incomplete buffer is unbound and deleted, so the next Bind starts again from nothing.
    if (f->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Unbind();
      Release();
      return false;
    }
    return true;
  }
  f->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  return true;
}

void CAnimFrameTarget::Unbind() {
  if (QOpenGLContext* context = QOpenGLContext::currentContext())
    context->functions()->glBindFramebuffer(GL_FRAMEBUFFER, context->defaultFramebufferObject());
}

void CAnimFrameTarget::Release() {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (context && m_framebuffer) {
    QOpenGLFunctions* f = context->functions();
    f->glDeleteFramebuffers(1, &m_framebuffer);
    f->glDeleteRenderbuffers(1, &m_colour);
    f->glDeleteRenderbuffers(1, &m_depth);
  }
  // With no context current the ids and size are still zeroed, but GL is not told.
  m_framebuffer = m_colour = m_depth = 0;
  m_width = m_height = 0;
}

}  // namespace animator
