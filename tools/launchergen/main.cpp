// korvan_launchergen: writes the language launcher's content.
// Usage: korvan_launchergen <program folder> <product folder> <font file>
#include <QGuiApplication>
#include <QString>

#include <cstdio>

#include "launchergen/LauncherContent.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <program folder> <product folder> <font file>\n", argv[0]);
    return 2;
  }
  QGuiApplication app(argc, argv);  // text drawing needs it; no display is opened offscreen
  const auto result = korvan::launchergen::WriteLauncherContent(QString::fromLocal8Bit(argv[1]),
                                                                QString::fromLocal8Bit(argv[2]),
                                                                QString::fromLocal8Bit(argv[3]));
  if (!result.ok) {
    std::fprintf(stderr, "korvan_launchergen: %s\n", result.error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
