// What every bridge method has in common, for the bridge's own sources: one
// step at a time with failures reported and passed over, the readiness
// guard, and the number conversions the methods share.
#pragma once

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "bridge/VandrelRoutines.h"
#include "bridge/zv_Vandrel.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "zvac/ZvException.h"

namespace korvan::bridgeframe {

inline void Report(const char* text) {
  zvac::ZvSendReport(zvac::zvReportCheck, "zv_Vandrel", text);
}

// Runs one step of a method; a step that throws is reported and passed over.
template <class F>
void Step(F&& step) {
  ResumeNext("zv_Vandrel", std::forward<F>(step));
}

// A part of the program the step needs; a missing one fails the step.
inline bool Have(const void* part, const char* name) {
  if (part == nullptr) Report((std::string("missing ") + name).c_str());
  return part != nullptr;
}

// A number in a debug line: its shortest form.
inline std::string NumberText(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

// Rounds half to even; false when the result is no 32-bit number.
inline bool RoundToInt32(double value, int32_t& result) {
  const double rounded = RoundHalfEven(value);
  if (!(rounded >= std::numeric_limits<int32_t>::min() &&
        rounded <= std::numeric_limits<int32_t>::max())) {
    return false;
  }
  result = static_cast<int32_t>(rounded);
  return true;
}

}  // namespace korvan::bridgeframe

namespace korvan {

template <class Fn, class... Args>
auto zv_Vandrel::Engine(zvac::BoundRoutine<Fn> VandrelRoutines::*routine, Args&&... args) {
  using Result = decltype(CallRoutine(m_library.Library(), m_library.Routines().*routine,
                                      std::forward<Args>(args)...));
  if (!audioPI) return Result();
  return CallRoutine(m_library.Library(), m_library.Routines().*routine,
                     std::forward<Args>(args)...);
}

template <class Fn, class... Args>
auto zv_Vandrel::Always(zvac::BoundRoutine<Fn> VandrelRoutines::*routine, Args&&... args) {
  return CallRoutine(m_library.Library(), m_library.Routines().*routine,
                     std::forward<Args>(args)...);
}

template <class Fn, class... Args>
int32_t zv_Vandrel::Send(zvac::BoundRoutine<Fn> VandrelRoutines::*routine, Args&&... args) {
  Engine(routine, std::forward<Args>(args)...);
  return 0;
}

}  // namespace korvan
