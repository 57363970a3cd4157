/*
 * Reports failures through zvac's reporter, and throws facade failures whose text is formatted
 * into a 512-byte buffer.
 */
#include "arrangement/RoutineGuard.h"

#include <cstdio>

namespace vandrel {

void ReportFailure(const char* text) { zvac::ZvSendReport(zvac::zvReportError, "Vandrel", text); }

void FailWith(const char* format, const char* arg) {
  char text[512];
  std::snprintf(text, sizeof text, format, arg);
  throw FacadeFailure(text);
}

}  // namespace vandrel
