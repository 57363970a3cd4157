/*
 * Prepares the hidden intro window: black one-pixel canvas, no task-bar entry, top-most.
 */
#include "skin/Introform.h"

namespace korvan {

Introform::Introform() : m_surface(1, 1), m_window(m_surface) {
  m_surface.canvas().fill(0);
  m_window.setTaskbar(false);
  m_window.setTopMost(true);
  m_window.setTitle(kCaption);
}

}  // namespace korvan
