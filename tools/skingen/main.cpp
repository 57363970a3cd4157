// korvan_skingen: writes the default skin into an application folder.
// Usage: korvan_skingen <application folder> <font file> <font licence file> [screenshot folder]
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

#include <cstdio>

#include "skingen/SkinDescription.h"
#include "skingen/SkinWriter.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(
        stderr,
        "usage: %s <application folder> <font file> <font licence file> [screenshot folder]\n",
        argv[0]);
    return 2;
  }
  // Text is drawn in the bundled font, whatever the system has (the build
  // runs this on Qt's offscreen platform).
  QGuiApplication app(argc, argv);
  QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[2]));
  const auto result =
      korvan::skingen::WriteSkin(korvan::skingen::DefaultSkin(), QString::fromLocal8Bit(argv[1]),
                                 QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                 argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString());
  if (!result.ok) {
    std::fprintf(stderr, "korvan_skingen: %s\n", result.error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
