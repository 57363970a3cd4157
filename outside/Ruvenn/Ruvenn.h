#pragma once
// Ruvenn: window shapes from mask pictures. A mask picture keeps the window
// wherever it is not black; black pixels (colour 0) are cut away. The region
// file is a mask file of the drawing layer ("ZorvoMask" runs) whose record 0
// holds the mask picture's size as (0, width, 0, height), so the shape can be
// fitted to any window size. Texts are UTF-8 file names (either separator).
#include <cstdint>

#include "zvac/Export.h"

extern "C" {

// Writes the region file for the mask picture. 1 when it was written.
KORVAN_EXPORT int32_t ConvertBmpToRgn(const char* bmpPath, const char* rgnPath);

// Gives the window (a drawing-layer window handle) the shape stored in the
// region file, fitted to width x height pixels. A damaged region file is
// made again from the mask picture beside it (same name, ".bmp"); when no
// shape can be read the window keeps its full rectangle and the result is 0.
KORVAN_EXPORT int32_t SetRgnResizedAbsolutely(int32_t hwnd, const char* rgnPath, int32_t width,
                                              int32_t height);
}
