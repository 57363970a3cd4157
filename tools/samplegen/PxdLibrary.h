// The library packed into one sample block file and its catalogue, as the
// program's sample pool and the engine read them: `Sounds.pxD` with each
// sound's encoded block one after another, and `Korvand.inf` (Windows-1252
// text, CR LF, one item a line: a header up to "[SAMPLES]", then twelve
// items a sound).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "samplegen/SampleSynth.h"

namespace korvan::samplegen {

struct CatalogueEntry {
  std::string name;
  int32_t group = 0;
  int32_t offset = 0;  // of the block in the sample block file
  int32_t bytes = 0;   // of the block
  int32_t frames = 0;  // it decodes to
  int32_t bars = 0;    // at the program's 140 beats a minute
};

// The catalogue group that shows a sound of a library folder and name.
int32_t CatalogueGroup(const Sound& sound);

// Writes `<pxdFolder>/Sounds.pxD` and `<pxdFolder>/Korvand.inf` for the
// sounds; answers the entries in file order. Throws on a file that cannot be
// written or a block file beyond 2 GiB.
std::vector<CatalogueEntry> WritePxdLibrary(const std::string& pxdFolder,
                                            const std::vector<Sound>& sounds);

}  // namespace korvan::samplegen
