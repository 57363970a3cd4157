/*
 * Reads the primary screen through Qt: its size and depth, the area a maximised window may cover,
 * and its current picture as a canvas. Each call first ensures a GUI application; without one, or
 * without a primary screen, it falls back to the default sizes or to nullptr.
 */
#include "window/Screen.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "gfx/QtBridge.h"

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

platform::gfx::Rect workArea() {
  const ScreenInfo info = screenInfo();
  const QScreen* s =
      platform::gfx::ensureGuiApplication() ? QGuiApplication::primaryScreen() : nullptr;
  if (!s) return platform::gfx::Rect{0, 0, info.width, info.height};
  const QRect r = s->availableGeometry();
  return platform::gfx::Rect::sized(r.x(), r.y(), r.width(), r.height());
}

namespace {

std::unique_ptr<platform::gfx::Canvas> grab(int x, int y, int w, int h) {
  if (!platform::gfx::ensureGuiApplication()) return nullptr;
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return nullptr;
  // Window 0 with a width and height of -1 grabs the whole screen, which is what grabScreen() asks
  // for.
  const QPixmap shot = s->grabWindow(0, x, y, w, h);
  if (shot.isNull()) return nullptr;
  return platform::gfx::canvasFromImage(shot.toImage());
}

}  // namespace

std::unique_ptr<platform::gfx::Canvas> grabScreen() { return grab(0, 0, -1, -1); }

std::unique_ptr<platform::gfx::Canvas> grabScreen(const platform::gfx::Rect& area) {
  // An empty rectangle is refused before anything is read.
  if (area.isEmpty()) return nullptr;
  return grab(area.left, area.top, area.width(), area.height());
}

}  // namespace platform::win
