#pragma once
// Vexar32: the pattern brush of the intro picture and the data length of a
// wave file. Bound by name at run time, like every outside library.
#include <cstdint>

#include "zvac/Export.h"

extern "C" {

// A brush of the drawing layer (a brush handle) whose pattern is a black and
// white checkerboard of single pixels: combined with AND it darkens every
// other pixel of what lies below. The same brush on every call; it lives as
// long as the process and the caller never deletes it.
KORVAN_EXPORT int32_t Extra();

// The number of sample data bytes of a 16-bit PCM wave file (a Windows-1252
// path, "\" or "/" separated, its letter case found on disk); 0 for a file
// that is missing or no such wave. Beyond 2^31 - 1 bytes that number.
KORVAN_EXPORT int32_t AWaveDauer(const char* path);
}
