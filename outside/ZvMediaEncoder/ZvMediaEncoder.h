// ZvMediaEncoder: the media encoder library, bound by routine name. It holds
// a fixed set of profiles over FFmpeg's libraries and encodes one prepared
// input file into one output file at a time. Every routine returns at once
// except EncStart, which encodes before it returns: the output file is
// complete and closed when EncStart answers 1, and absent when it answers 0.
// Texts are UTF-8; text buffers are filled zero-terminated and cut to size.
#pragma once

#include <cstdint>

#include "zvac/Export.h"

extern "C" {

// Loads the profile list (the fixed set); the number of profiles.
KORVAN_EXPORT int32_t EncLoadProfiles();
// The number of profiles; 0 before EncLoadProfiles.
KORVAN_EXPORT int32_t EncProfileCount();
// Name, type ("VIDEO" or "AUDIO") and file extension of profile `index`
// (from 0); 1 when the profile exists, 0 otherwise (the buffers then empty).
KORVAN_EXPORT int32_t EncGetProfile(int32_t index, char* name, int32_t nameSize, char* type,
                                    int32_t typeSize, char* extension, int32_t extensionSize);
// The description of the profile of that name (case-insensitive); 1 when it
// exists, 0 otherwise (the buffer then empty).
KORVAN_EXPORT int32_t EncProfileDescription(const char* name, char* text, int32_t size);
// Encodes the prepared input into the prepared output. 1 when the output was
// written; 0 when nothing was prepared, the encoding failed or EncStop ended
// it (no output file is left then). The preparation is used up either way.
KORVAN_EXPORT int32_t EncStart();
// Ends an encoding running on another thread; 1 when one ran.
KORVAN_EXPORT int32_t EncStop();
// Checks and keeps input, output and profile for the next EncStart: 1 when
// the input opens as a media file with a stream the profile encodes, the
// profile exists and the output is a path; 0 otherwise (nothing kept).
KORVAN_EXPORT int32_t EncPrepare(const char* input, const char* output, const char* profile);
// Two slots kept for later: they answer "not implemented" (0x80004001).
KORVAN_EXPORT int32_t EncReserved1();
KORVAN_EXPORT int32_t EncReserved2();
// Fills up to `count` values of the current or last encoding: [0] 1 while
// an encoding runs, [2] video frames encoded, [5] audio encoded in
// milliseconds, [9] percent of the input done; the others 0. The number of
// values written.
KORVAN_EXPORT int32_t EncGetStatistics(int32_t* values, int32_t count);

}  // extern "C"

// The library's file name in the program's library folder.
inline constexpr const char* kZvMediaEncoderLibrary = "libZvMediaEncoder.so";
