// korvan_animgen: draws the animator's bundled pictures and meshes from the
// content description into a folder.
#include <QGuiApplication>
#include <cstdio>

#include "animgen/Generate.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fputs(
        "usage: korvan_animgen FOLDER LIBRARY_FOLDER [PREVIEW_FOLDER]\n"
        "\n"
        "Writes textures.erf (the animator's pictures: LOGO, three sky boxes,\n"
        "four sky walls, star and light sprites, a tunnel skin, two L-system\n"
        "surfaces) and the meshes (cube.3ds, icosphere.3ds, torus.3ds, ring.3ds,\n"
        "korvan.3ds) into FOLDER, and one mini mix a bundled scene object into\n"
        "LIBRARY_FOLDER's BACKGROUNDS/BG1 to BG3 and OBJECTS/OB1 to OB5 (made if\n"
        "missing); with PREVIEW_FOLDER every picture also as a PNG there.\n",
        stderr);
    return 2;
  }
  // Qt's raster painter draws without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::string error;
  if (!korvan::animgen::GenerateContent(argv[1], argv[2], error, argc == 4 ? argv[3] : "")) {
    std::fprintf(stderr, "korvan_animgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
