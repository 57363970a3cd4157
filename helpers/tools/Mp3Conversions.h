// The tools library's conversions between WAV and MP3 files through the
// outside libraries Vexar_kom (MP3 to WAV) and Vexarmp3enc (WAV to MP3),
// loaded by absolute path for the one call only.
#pragma once

#include <cstdint>
#include <string>

namespace zvtool {

struct LibraryFolders {
  std::string system;   // the application's lib/ folder, with a trailing "/"
  std::string program;  // the program's own folder, with a trailing "/"
};
// The folder of this library and the folder of the running program.
LibraryFolders ProcessFolders();

// SoundPlay (a, 0, b), then SoundSchritt (0) until it reports 1000 (or stays
// unchanged for over 3 s), then SoundSchritt (1000). 1 when that answered
// 1000, else 0 (also without the library or its routines).
int32_t Mp3ToWav(const LibraryFolders& folders, const char* a, const char* b);

// Encodes through Vexarmp3enc from the system folder, or with fallback > 0
// from the program folder: 1 when the encoder reported completion; 0 when it
// failed, was stopped by Escape, stalled for over 5 s, or could not start;
// -1 when it is not in the system folder and fallback is 0 or less.
int32_t WavToMp3(const LibraryFolders& folders, const char* a, const char* b, const char* c,
                 int32_t fallback);

}  // namespace zvtool
