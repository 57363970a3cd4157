// The mini mixes of the sample library: each described scene object made
// through the document and the animator module, saved alone, so that the
// document's OpenMiniMix gives it back with its pictures (by name from the
// resource file) and its parameters.
#pragma once

#include <string>

#include "animator/AnimatorContent.h"
#include "interfaces/ZVGUID.h"

namespace korvan::animgen {

// Writes <library>/<folder>/<name>.mix for every described mix; the module
// reads pictures from resourceFolder/textures.erf. False (and why) when one
// cannot be made or written.
bool WriteMiniMixes(const std::string& resourceFolder, const std::string& library,
                    std::string& error);

// The parameter a mix's programme number goes to (an L-system's depth).
const quillet::ZVGUID& FunctionOf(animcontent::ObjectKind kind);

}  // namespace korvan::animgen
