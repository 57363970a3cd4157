// Small pieces the shell's handlers share: one guarded step, scene names
// compared, the message box's state and its closing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/forms/ResumeNext.h"

namespace korvan::UniMatrix {

// Runs one step of a handler; a failure is reported and passed over.
template <class F>
void Step(F&& step) {
  ResumeNext("UniMatrix", std::forward<F>(step));
}

// Runs the call on the part in one step when the part is there; otherwise,
// or when the step fails, answers `none`.
template <class Part, class F, class R>
R With(Part* part, R none, F&& call) {
  if (part == nullptr) return none;
  R result = none;
  Step([&] { result = call(*part); });
  return result;
}

template <class Part, class F>
void With(Part* part, F&& call) {
  if (part != nullptr) Step([&] { call(*part); });
}

// Letter case ignored; `word` is ASCII, so this is exact for any UTF-8 text
// and allocates nothing.
bool EqualsWord(std::string_view text, std::string_view word);

// The scene organizer's current screen is the named one.
bool ScreenIs(const std::string& sceneName);
// The message box is in the composite.
bool MessageShown();
// Presses the element as a click would.
void Push(int32_t elementindex);
// Takes the message box away without an answer; keepEdit leaves its edit
// state as it is.
void CloseMessageBox(bool keepEdit);

}  // namespace korvan::UniMatrix
