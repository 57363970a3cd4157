#include "gfx/GuiApp.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>

namespace platform::gfx {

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
  static int argc = 1;
  static char name[] = "korvan";
  static char* argv[] = {name, nullptr};
  // Lives for the rest of the process: windows and fonts may be used until exit.
  static QApplication* app = new QApplication(argc, argv);
  return app != nullptr;
}

double devicePixelRatio() {
  if (!ensureGuiApplication()) return 1.0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1.0;
}

}  // namespace platform::gfx