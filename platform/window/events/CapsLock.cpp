// Caps Lock from the X server's keyboard extension. X's headers define short
// macro names (None, Bool, Status ...): this file includes nothing after them.
#include <QGuiApplication>

#include "gfx/GuiApp.h"
#include "window/events/Input.h"

#ifdef KORVAN_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace platform::win {

bool capsLockOn() {
#ifdef KORVAN_HAVE_X11
  if (!platform::gfx::ensureGuiApplication()) return false;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return false;
  XkbStateRec state;
  if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return false;
  return (state.locked_mods & LockMask) != 0;
#else
  return false;
#endif
}

}  // namespace platform::win
