// The facade's master tempo in beats per minute (140.0 until set), kept where
// the sound threads can read it: SetMasterBeatRate stores every new tempo.
#pragma once

#include "zvac/handoff/AtomicCell.h"

namespace vandrel {

inline constexpr double kInitialMasterTempo = 140.0;

zvac::AtomicCell<double>& MasterTempo();

}  // namespace vandrel
