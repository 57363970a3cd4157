// korvan_skingen: writes the default skin into an application folder.
// Usage: korvan_skingen <application folder> <font file> <font licence file> [screenshot folder]
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

#include <cmath>
#include <cstdio>
#include <string>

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
  korvan::skingen::SkinSpec skin = korvan::skingen::DefaultSkin();
  korvan::skingen::FitCaptions(skin);
  const auto result = korvan::skingen::WriteSkin(
      skin, QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
      QString::fromLocal8Bit(argv[3]), argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString());
  if (!result.ok) {
    std::fprintf(stderr, "korvan_skingen: %s\n", result.error.toLocal8Bit().constData());
    return 1;
  }
  // The 3D screen's light palette beside the skin: 256 entries of red, green
  // and blue, the hues of the rainbow from red round to red.
  std::string palette;
  for (int entry = 0; entry < 256; ++entry) {
    const double hue = entry / 256.0 * 6.0;
    const double x = 1.0 - std::fabs(std::fmod(hue, 2.0) - 1.0);
    double rgb[3] = {0, 0, 0};
    const int sector = static_cast<int>(hue);
    const int order[6][2] = {{0, 1}, {1, 0}, {1, 2}, {2, 1}, {2, 0}, {0, 2}};
    rgb[order[sector][0]] = 1.0;  // the leading part
    rgb[order[sector][1]] = x;    // the rising or falling part
    for (const double part : rgb) palette.push_back(static_cast<char>(std::lround(part * 255.0)));
  }
  const std::string path = std::string(argv[1]) + "/regenbogen.raw";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(palette.data(), 1, palette.size(), file) != palette.size()) {
    if (file != nullptr) std::fclose(file);
    std::fprintf(stderr, "korvan_skingen: cannot write %s\n", path.c_str());
    return 1;
  }
  std::fclose(file);
  return 0;
}
