// Our own cross-fade of two skin pictures into a third, in place in the
// pixel memory of the pictures' memory canvases.
#pragma once

#include <cstdint>

namespace korvan {

class RQBitmap;

// Writes into destination's width x height rectangle the mix of source0 and
// source1 by weight: 0 gives source0, 1 gives source1 (each channel rounded).
// Every picture is read and written at its own place in its memory canvas
// (left, top plus its first row), clipped to each canvas. False when a
// picture has no memory canvas.
bool BlendPictures(const RQBitmap& source0, const RQBitmap& source1, RQBitmap& destination,
                   int32_t width, int32_t height, float weight);

}  // namespace korvan
