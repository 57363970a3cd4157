// Synthesises the bundled sample library: drums, basses, pads and effects,
// and the program's metronome, count-in and tuning tones. Every sound is made
// from a fixed recipe and a seeded noise source, so each build writes the
// same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvan::samplegen {

struct Sound {
  std::string folder;           // below the sample folder ("" for the program folder)
  std::string name;             // file name without ".wav" (the tones keep their own case)
  std::vector<int16_t> frames;  // mono, 44100 Hz
};

// The whole library, in a fixed order.
std::vector<Sound> Library();
// The program folder's tones: metro, counter, TonA.
std::vector<Sound> ProgramTones();

// Writes every sound as a 16-bit mono WAV: the library below
// `<appFolder>/Prog/Samples/<folder>/`, the tones into `programFolder`.
// Also packs the library into `<appFolder>/Prog/PXD/` (PxdLibrary.h). Answers
// the number of files written; throws on a file that cannot be written.
int WriteAll(const std::string& appFolder, const std::string& programFolder);

}  // namespace korvan::samplegen
