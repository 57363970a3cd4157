// Changes made to the arranger scenes from outside a view's frame: the
// document's objects, the module's settings and the transport. Every view
// draws a frame once the count moved since its last frame; an unchanged
// scene is not drawn again.
#pragma once

#include <cstdint>

namespace plivor {

void NoteSceneChange();
uint64_t SceneChanges();

}  // namespace plivor
