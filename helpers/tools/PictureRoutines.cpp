// The tools library's picture slot routines (built where the drawing layer
// is).
#include <cstdint>

#include "tools/NativePath.h"
#include "tools/PictureSlots.h"
#include "zvac/Export.h"

using zvtool::NativePath;

extern "C" {

// The slot's memory canvas; 0 for an empty slot.
KORVAN_EXPORT int32_t ATempPic(int32_t width, int32_t height, int32_t slot) {
  return zvtool::ProcessPictureSlots().TempPic(width, height, slot);
}

// Stretches slot 0 into slot 1: the rows written.
KORVAN_EXPORT int32_t AStretch() { return zvtool::ProcessPictureSlots().Stretch(); }

// Slot 0's memory canvas holding the raw picture; -1 on failure.
KORVAN_EXPORT int32_t ARaw2MemBild(const char* path, int32_t width, int32_t height) {
  return path != nullptr
             ? zvtool::ProcessPictureSlots().Raw2MemBild(NativePath(path), width, height)
             : -1;
}

// The address of the loaded bytes; 0 on failure.
KORVAN_EXPORT intptr_t ALoadFile(const char* path) {
  if (path == nullptr) return 0;
  return reinterpret_cast<intptr_t>(zvtool::ProcessPictureSlots().LoadFile(NativePath(path)));
}

}  // extern "C"
