// Writes the intro videos the program ships with into a folder:
// intro_int.avi (480 x 360, with sound) and preloader_int.avi (320 x 100).
// Both are short so that a start that shows them stays quick: the intro runs
// 1.2 s through warm colours, the preloader loops 0.8 s of cool ones.
#include <cstdio>
#include <string>

#include "media/fixture/AviFixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvan_introgen <folder>\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  avifixture::AviSpec intro;
  intro.width = 480;
  intro.height = 360;
  intro.fps = 10;
  intro.sound = true;
  for (uint32_t colour : {0xC03010u, 0xE06020u, 0xF0A030u})
    for (int i = 0; i < 4; ++i) intro.colours.push_back(colour);
  avifixture::AviSpec preloader;
  preloader.width = 320;
  preloader.height = 100;
  preloader.fps = 10;
  for (uint32_t colour : {0x1040C0u, 0x20A0E0u})
    for (int i = 0; i < 4; ++i) preloader.colours.push_back(colour);
  if (!avifixture::WriteAvi(folder + "intro_int.avi", intro) ||
      !avifixture::WriteAvi(folder + "preloader_int.avi", preloader)) {
    std::fprintf(stderr, "korvan_introgen: cannot write the videos into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
