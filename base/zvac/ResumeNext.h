// The rule for a failing step: the failure is reported, the step is passed
// over and the routine goes on with its next step.
#pragma once

#include <exception>

#include "zvac/ZvException.h"

namespace zvac {

// Runs one step; an exception it throws is reported under `source` (with the
// exception's own text where it has one) and passed over. True when the step
// ran to its end.
template <class F>
bool ResumeNext(const char* source, F&& step) {
  constexpr const char* kNoText = "a step failed";
  try {
    step();
    return true;
  } catch (const _CZvException& e) {
    // Reported here: the text lives in the exception object.
    ZvSendReport(zvReportCheck, source, e.GetErrorText() != nullptr ? e.GetErrorText() : kNoText);
  } catch (const std::exception& e) {
    ZvSendReport(zvReportCheck, source, e.what());
  } catch (...) {
    ZvSendReport(zvReportCheck, source, kNoText);
  }
  return false;
}

}  // namespace zvac
