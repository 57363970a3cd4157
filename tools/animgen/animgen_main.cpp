// korvan_animgen: draws the animator's bundled pictures and meshes from the
// content description into a folder.
#include <QGuiApplication>
#include <cstdio>

#include "animgen/Generate.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs(
        "usage: korvan_animgen FOLDER [PREVIEW_FOLDER]\n"
        "\n"
        "Writes textures.erf (the animator's pictures: LOGO, three sky boxes,\n"
        "four sky walls, star and light sprites, a tunnel skin, two L-system\n"
        "surfaces) and the meshes (cube.3ds, icosphere.3ds, torus.3ds, ring.3ds,\n"
        "korvan.3ds) into FOLDER, made if missing; with PREVIEW_FOLDER every\n"
        "picture also as a PNG there.\n",
        stderr);
    return 2;
  }
  // Qt's raster painter draws without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::string error;
  if (!korvan::animgen::GenerateContent(argv[1], error, argc == 3 ? argv[2] : "")) {
    std::fprintf(stderr, "korvan_animgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
