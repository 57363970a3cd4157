// Inside the main screen's module: one guarded step, the parts a step needs
// and the numbers read from scroll values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/EventSink.h"
#include "foundation/forms/ResumeNext.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/Steps.h"

namespace korvan::mainscreen {

// Runs one step; a failure is reported and passed over.
template <class F>
void Step(F&& step) {
  ResumeNext("zv_Arranger", std::forward<F>(step));
}

using shellstep::Need;

inline IShellSkin& Skin() { return Need(Shell().skin, "skin engine"); }
inline zv_Vandrel& Bridge() { return Need(UniMatrix::bridge, "engine bridge"); }
inline SceneOrganizer& Organizer() { return Need(UniMatrix::organizer, "scene organizer"); }

// A universal command of the skin engine.
inline void Universal(const char* word, EventArgs values = {}) {
  Step([&] { Skin().UniversalBefehl(word, values); });
}

// The hourglass and the normal pointer.
void ShowHourglass();
void ShowPointer();

// The number a scroller sent: decimal text with optional sign, fraction and
// exponent, blanks around it allowed; nothing for any other text or a value
// that is not finite.
std::optional<double> ScrollNumber(std::string_view text);

}  // namespace korvan::mainscreen
