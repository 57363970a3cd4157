// The boundary of the flat routines: no exception leaves one. Whatever a
// routine's work throws is reported and turned into its failure value.
#pragma once

#include <exception>
#include <string>

#include "zvac/ZvException.h"

namespace vandrel {

// A failure the facade itself finds (a module that cannot be made).
class FacadeFailure : public zvac::_CZvException {
 public:
  explicit FacadeFailure(std::string text) : m_text(std::move(text)) {}
  const char* GetErrorText() const override { return m_text.c_str(); }
  const char* GetErrorName() const override { return "Vandrel"; }
  int IsFatal() const override { return 0; }

 private:
  std::string m_text;
};

// Reports a failure the facade met (an error report through zvac's reporter).
void ReportFailure(const char* text);

// Ends the work in hand: throws a FacadeFailure with the text, "%s"
// replaced by arg.
[[noreturn]] void FailWith(const char* format, const char* arg = "");

template <class R, class Work>
R Guarded(R failure, Work&& work) noexcept {
  try {
    return work();
  } catch (const zvac::_CZvException& e) {
    e.Report(0);
  } catch (const std::exception& e) {
    ReportFailure(e.what());
  } catch (...) {
    ReportFailure("An unknown failure");
  }
  return failure;
}

}  // namespace vandrel
