#pragma once
// Imbrast: loads pictures into memory canvases of the drawing layer and keeps
// a picture block, a prepared set of files from which all pictures of a skin
// are served at once. Texts are UTF-8 file names (either separator).
#include <cstdint>

#include "zvac/Export.h"

extern "C" {

// Loads the picture (or finds it in the loaded block) and fills its size, the
// bytes per row and address of the canvas's pixel memory, and the handle of
// the memory canvas. The result is the row of that canvas at which the
// picture starts. A picture that cannot be loaded gives zeros everywhere.
KORVAN_EXPORT int32_t LoadRGBBitmap(const char* path, int32_t* width, int32_t* height,
                                    int32_t* pitch, intptr_t* data, int32_t* memDC);

// Frees the memory canvas made by LoadRGBBitmap. 1 when it existed.
KORVAN_EXPORT int32_t CloseRGB(int32_t memDC);

// Loads the block "<name>00.bin", "<name>01.bin", ... from the folder; from
// then on LoadRGBBitmap serves the block's pictures by their full paths,
// even where their files are gone. Only the block's index is read here; a
// picture's pixels are read at its first request (from its file when the
// block's files no longer hold them). 1 on success; a damaged block loads
// nothing and gives 0.
KORVAN_EXPORT int32_t Load_Information(const char* folder, const char* name);

// Writes every picture loaded so far as the block into the folder, so that
// Load_Information with the same arguments restores them. 1 on success; an
// empty folder writes nothing.
KORVAN_EXPORT int32_t Save_Information(const char* folder, const char* name);
}
