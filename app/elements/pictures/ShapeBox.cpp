/*
 * Wraps a drawing surface of at least 1 x 1 pixels in a platform window, made only when the
 * surface has one, hidden, kept off the taskbar and put into the parent handle when that is
 * nonzero. Place resizes the surface only when its size differs, then moves the window; Show and
 * Hide keep the shown flag even with no window. Window messages go through Procedure to
 * DispatchFormMessage, and Form_MouseDown and Form_MouseUp call the handlers only when set.
 */
#include "elements/pictures/ShapeBox.h"

#include <algorithm>

#include "foundation/windows/FormMessages.h"
#include "gfx/Surface.h"
#include "window/Message.h"
#include "window/Window.h"

namespace korvan {

namespace win = platform::win;

ShapeBox::ShapeBox(int32_t parentHandle, int32_t left, int32_t top, int32_t width, int32_t height)
    : m_surface(std::make_unique<platform::gfx::Surface>(std::max(width, 1), std::max(height, 1))) {
  if (m_surface->hasWindow()) {
    m_window = std::make_unique<win::Window>(*m_surface);
    m_window->hide();
    m_window->setTaskbar(false);
    if (parentHandle != 0) m_window->setParent(parentHandle);
    // The lambda keeps this, so the window must not outlive the ShapeBox; holding it in a member
    // ties the two lifetimes.
    m_window->setProcedure([this](win::Message& m) { return Procedure(m); });
  }
  Place(left, top, width, height);
}

ShapeBox::~ShapeBox() {
  // The window wraps the surface's platform window: it goes first.
  m_window.reset();
  m_surface.reset();
}

int32_t ShapeBox::Handle() const { return m_window ? m_window->handle() : 0; }

void ShapeBox::Place(int32_t left, int32_t top, int32_t width, int32_t height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (m_surface->width() != width || m_surface->height() != height)
    m_surface->resize(width, height);
  if (m_window) m_window->setGeometry(left, top, width, height);
}

void ShapeBox::SetParent(int32_t parentHandle) {
  if (m_window && parentHandle != 0) m_window->setParent(parentHandle);
}

void ShapeBox::Show() {
  m_shown = true;
  if (m_window) m_window->show();
}

void ShapeBox::Hide() {
  m_shown = false;
  if (m_window) m_window->hide();
}

int32_t ShapeBox::Procedure(win::Message& m) { return DispatchFormMessage(m, *this); }

void ShapeBox::Form_MouseDown(int16_t button, int16_t shift, float x, float y) {
  if (onMouseDown) onMouseDown(button, shift, x, y);
}

void ShapeBox::Form_MouseUp(int16_t button, int16_t shift, float x, float y) {
  if (onMouseUp) onMouseUp(button, shift, x, y);
}

}  // namespace korvan
