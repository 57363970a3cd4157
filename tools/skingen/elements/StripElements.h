// One-call picture strips for scenes: lights, flashes and progress bars that
// application code steps through their frames.
#pragma once

#include <string>

#include "skingen/SkinDescription.h"

namespace korvan::skingen {

// The frames of a light of `phases` frames stacked top to bottom: frame 1
// dark, frames 2 to `phases` lit ever brighter.
Painter LightStrip(int phases);

// Adds the strip element `name` (keyword "STRIP", frame 1 while passive)
// over `at`, showing the frames of the scene's picture `picture`. When the
// scene has no picture of that name, a light strip (LightStrip) of the
// element's size is added under that name.
void AddStrip(SceneSpec& scene, const std::string& name, Rect at, int phases,
              const std::string& picture);

}  // namespace korvan::skingen
