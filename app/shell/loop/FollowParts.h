// The parts that the routines following the engine reach; a missing one is a
// failure of the step that needs it.
#pragma once

#include <cstddef>

#include "bridge/zv_Vandrel.h"
#include "shell/seams/Machine.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/Steps.h"

namespace korvan::follow {

// Texts the engine answers into a buffer of this many characters.
inline constexpr size_t kTextCapacity = 513;

inline IShellSkin& Skin() { return shellstep::Need(Shell().skin, "skin engine"); }
inline IMachine& Machine() { return shellstep::Need(Shell().platform, "platform"); }
inline zv_Vandrel& Bridge() { return shellstep::Need(UniMatrix::bridge, "engine bridge"); }
inline ArrangerModule& Arranger() {
  return shellstep::Need(UniMatrix::modules.arranger, "arranger");
}

}  // namespace korvan::follow
