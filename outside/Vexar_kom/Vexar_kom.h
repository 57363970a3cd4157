#pragma once
// Vexar_kom: converts an MP3 file into a WAV file (44100 Hz, 16-bit, stereo,
// 44-byte header) one step at a time. One conversion runs at a time in the
// process. Paths cross as 8-bit Windows-1252 texts; "\" separates folders
// like "/".
//
// The WAV file is written under a temporary name beside the destination and
// renamed over it only when the whole source was decoded, so a conversion
// that fails or is ended early leaves the destination as it was.
#include <cstdint>

#include "zvac/Export.h"

extern "C" {

// Starts converting source into destination; the second value is not used.
// 0 when it did not start (source or destination cannot be opened), else 1.
// A conversion still running is ended first.
KORVAN_EXPORT int32_t SoundPlay(const char* source, int32_t unused, const char* destination);

// command 0: decodes the next 64 KiB of the source and answers the progress,
// bytes read x 1000 / size; 1000 when the conversion has ended (the WAV file
// is complete, or the source could not be decoded), and from then on.
// command 1000: ends the conversion where it stands. Answers 1000 when the
// last conversion completed its WAV file, else 0.
KORVAN_EXPORT int32_t SoundSchritt(int32_t command);
}

namespace vexarkom {
// Why the last conversion failed; empty after a complete one (tests).
const char* LastError();
}  // namespace vexarkom
