#include "gfx/GuiApp.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef KORVAN_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace platform::gfx {

namespace {

// The default visual of the X display's screen, as the "0x..." text Qt's
// -visual option takes; empty when Qt will not run on X or no display opens.
// Every window of the program is made with it, the GL windows too: a window
// of another visual is read on its own by programs that take the screen's
// picture window by window, and the parts of it that other windows cover
// then read as black, since the server keeps nothing of them.
std::string screenVisual() {
#ifdef KORVAN_HAVE_XCB
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && !platform.startsWith("xcb")) return {};
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return {};
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  std::string visual;
  if (xcb_connection_has_error(connection) == 0) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0 && i < screenNumber; ++i) xcb_screen_next(&it);
    if (it.rem > 0) {
      char text[16];
      std::snprintf(text, sizeof text, "0x%x", unsigned(it.data->root_visual));
      visual = text;
    }
  }
  xcb_disconnect(connection);
  return visual;
#else
  return {};
#endif
}

}  // namespace

void pinPixelScale() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qputenv("QT_SCALE_FACTOR", "1");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
  qputenv("QT_USE_PHYSICAL_DPI", "0");
  qputenv("QT_FONT_DPI", "96");
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

bool ensureGuiApplication() {
  if (auto* app = QCoreApplication::instance())
    return qobject_cast<QGuiApplication*>(app) != nullptr;
  pinPixelScale();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static char name[] = "korvan";
  static char visualOption[] = "-visual";
  static std::string visual = screenVisual();
  static std::vector<char*> argv = {name, nullptr};
  if (!visual.empty()) argv = {name, visualOption, visual.data(), nullptr};
  static int argc = int(argv.size()) - 1;
  // Lives for the rest of the process: windows and fonts may be used until exit.
  static QApplication* app = new QApplication(argc, argv.data());
  return app != nullptr;
}

double devicePixelRatio() {
  if (!ensureGuiApplication()) return 1.0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1.0;
}

}  // namespace platform::gfx