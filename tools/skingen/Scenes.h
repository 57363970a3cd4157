// The default skin's scenes that have a file of their own
// (tools/skingen/<Name>Scene.cpp): each gives its scene and the texts its
// elements show; DefaultSkin() lists them.
#pragma once

#include <vector>

#include "skingen/SkinDescription.h"

namespace korvan::skingen {

SceneSpec SamplePoolScene();
std::vector<TextEntry> SamplePoolTexts();

}  // namespace korvan::skingen
