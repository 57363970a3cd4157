/*
 * Reads the current GL read buffer into packed RGB bytes and saves such frames as PNG files. Rows
 * are stored bottom first, as glReadPixels returns them; pixel flips the row index, so writePng's
 * copy through pixel comes out top row first.
 */
#include "gl/GlFrame.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <cstring>

namespace platform::gl {

const uint8_t* GlFrame::pixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height || rgb.empty()) return nullptr;
  // With height 100, y = 0 maps to stored row 99, the last row GL wrote.
  const size_t row = static_cast<size_t>(height - 1 - y);
  return rgb.data() + (row * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
}

GlFrame readCurrentFrame(int32_t width, int32_t height) {
  GlFrame frame;
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (!context || width <= 0 || height <= 0) return frame;
  QOpenGLFunctions* f = context->functions();
  frame.width = width;
  frame.height = height;
  frame.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  GLint saved = 4;
  f->glGetIntegerv(GL_PACK_ALIGNMENT, &saved);
  // Alignment 1 keeps each row exactly width*3 bytes, as the buffer was sized. The caller's
  // setting is restored afterwards.
  f->glPixelStorei(GL_PACK_ALIGNMENT, 1);
  f->glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, frame.rgb.data());
  f->glPixelStorei(GL_PACK_ALIGNMENT, saved);
  return frame;
}

bool writePng(const GlFrame& frame, const std::string& path) {
  if (frame.empty()) return false;
  QImage image(frame.width, frame.height, QImage::Format_RGB888);
  for (int32_t y = 0; y < frame.height; ++y)
    std::memcpy(image.scanLine(y), frame.pixel(0, y), static_cast<size_t>(frame.width) * 3);
  const QString file = QString::fromStdString(path);
  QDir().mkpath(QFileInfo(file).absolutePath());
  return image.save(file, "PNG");
}

}  // namespace platform::gl
