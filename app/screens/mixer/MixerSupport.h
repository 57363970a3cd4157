// Inside the mixer's module: one guarded step and the names it shares
// between its files; the parts a step needs are the main screen's.
#pragma once

#include <cstdint>
#include <utility>

#include "foundation/forms/ResumeNext.h"
#include "screens/arranger/ArrangerSupport.h"

namespace korvan::mixerscreen {

using mainscreen::Bridge;
using mainscreen::Need;
using mainscreen::Organizer;
using mainscreen::ShowHourglass;
using mainscreen::ShowPointer;
using mainscreen::Skin;
using mainscreen::Universal;

// Runs one step; a failure is reported and passed over.
template <class F>
void Try(F&& step) {
  ResumeNext("zv_Mixer", std::forward<F>(step));
}

inline constexpr int32_t kBands = 10;
inline constexpr const char* kEffectsPage = "MIXEREFFECTS";
inline constexpr const char* kBoosterPage = "MIXERBOOSTER";
// The persistence scope of the mix ("Gruppe1").
inline constexpr int32_t kGruppe1 = 5;

}  // namespace korvan::mixerscreen
