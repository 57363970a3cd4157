// Inside start-up, the main loop and shutdown: one guarded step, and the
// parts a step needs.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "foundation/forms/ResumeNext.h"
#include "zvac/ZvException.h"

namespace korvan::shellstep {

// Runs one step; a failure is reported under `what` and passed over.
template <class F>
void Step(const char* what, F&& step) {
  ResumeNext(what, std::forward<F>(step));
}

// The part, or a failure of the step that needs it.
template <class T>
T& Need(T* part, const char* name) {
  if (part == nullptr) throw zvac::CZvMessageException((std::string("no ") + name).c_str());
  return *part;
}

template <class T>
T& Need(const std::unique_ptr<T>& part, const char* name) {
  return Need(part.get(), name);
}

}  // namespace korvan::shellstep
