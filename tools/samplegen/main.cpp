// samplegen APPFOLDER PROGRAMFOLDER: writes the bundled sample library and
// the program's tones.
#include <cstdio>
#include <exception>

#include "samplegen/SampleSynth.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: samplegen APPFOLDER PROGRAMFOLDER\n");
    return 2;
  }
  try {
    const int n = korvan::samplegen::WriteAll(argv[1], argv[2]);
    std::printf("samplegen: %d sounds written\n", n);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "samplegen: %s\n", e.what());
    return 1;
  }
}
