#include "window/Screen.h"

#include <QGuiApplication>
#include <QScreen>

#include "gfx/GuiApp.h"

namespace platform::win {

ScreenInfo screenInfo() {
  ScreenInfo info{1024, 768, 24, 1};
  if (!platform::gfx::ensureGuiApplication()) return info;
  const QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return info;
  info.width = s->geometry().width();
  info.height = s->geometry().height();
  info.bitsPerPixel = s->depth();
  return info;
}

}  // namespace platform::win