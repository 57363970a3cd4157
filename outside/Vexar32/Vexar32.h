#pragma once
// Vexar32: the pattern brush of the intro picture. Bound by name at run time,
// like every outside library.
#include <cstdint>

#include "zvac/Export.h"

extern "C" {

// A brush of the drawing layer (a brush handle) whose pattern is a black and
// white checkerboard of single pixels: combined with AND it darkens every
// other pixel of what lies below. The same brush on every call; it lives as
// long as the process and the caller never deletes it.
KORVAN_EXPORT int32_t Extra();
}
