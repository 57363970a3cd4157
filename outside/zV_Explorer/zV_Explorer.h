#pragma once
// zV_Explorer: a file tree of the file system, opened at a given folder, as a
// child window of the program's windows. A double click on a file tells the
// owner the file's full path, as the control's ItemDblClick event.
//
// Texts cross as 8-bit Windows-1252, zero-terminated. An explorer number
// that names nothing does nothing.
#include <cstdint>

#include "zvac/Export.h"

extern "C" {

// The owner's ItemDblClick: the double-clicked file's full path
// (strFilename), given on the thread of the program's windows.
using zVExplorerItemDblClick = void (*)(void* context, const char* strFilename);

// A tree of the file system with the folder opened, inside the parent window
// at the rectangle (pixels of the parent). Its number, above 0; 0 when the
// parent names no window or the folder does not exist.
KORVAN_EXPORT int32_t zVExplorerCreate(int32_t parent, const char* folder, int32_t left,
                                       int32_t top, int32_t width, int32_t height,
                                       zVExplorerItemDblClick onItemDblClick, void* context);
KORVAN_EXPORT void zVExplorerMove(int32_t explorer, int32_t left, int32_t top, int32_t width,
                                  int32_t height);
KORVAN_EXPORT void zVExplorerDestroy(int32_t explorer);
}
