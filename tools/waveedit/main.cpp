// korvan-waveedit: shows a WAV file in the wave editor control and plays it
// once through the sound output (the default device, or the null device with
// KORVAN_AUDIO=null or when none opens). The window may be used meanwhile:
// selecting, zooming, cutting. Closing it ends the tool.
//
// Usage: korvan-waveedit FILE.wav
#include <cstdio>
#include <string>

#include "waveedit/WaveEditHost.h"
#include "waveeditor/document/SampleRegistry.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvan-waveedit FILE.wav   (16-bit mono or stereo)\n");
    return 2;
  }
  korvan::waveedit::CWaveEditHost host(waveeditor::TheSampleRegistry());
  std::string error;
  if (!host.Open(argv[1], error)) {
    std::fprintf(stderr, "korvan-waveedit: %s\n", error.c_str());
    return 1;
  }
  std::printf("playing %s (%d frames)\n", argv[1], host.GetLengthFrames());
  if (!host.Play(error)) {
    std::fprintf(stderr, "korvan-waveedit: %s\n", error.c_str());
    return 1;
  }
  std::printf("played %lld frames%s\n", static_cast<long long>(host.GetFramesPlayed()),
              host.PlayedOnNullDevice() ? " on the null device (no sound is heard)" : "");
  return 0;
}
