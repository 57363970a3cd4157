// The WAV files the synthesizer writes. Names are the file system's own
// (UTF-8); "\" separates folders as "/" does.
#pragma once

namespace wendrak {

struct Take;

// True when `name` ends in ".wav" (any case) and the text before its last
// "\" or "/" names an existing folder. A name without a folder is refused.
bool IsWaveNameInExistingFolder(const char* name);

// Writes the take's recorded frames as a 16-bit stereo 44100 Hz WAV file,
// the last 128 frames (all of a shorter take) faded out so the very last
// value is a 256th. No take writes an empty file. False, and no file left,
// when the name is refused or the file cannot be written.
bool WriteTakeFile(const Take* take, const char* name);

}  // namespace wendrak
