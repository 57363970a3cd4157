// Optional diagnostic log file and the time record its name is made from.
//
// The log file "logfile <day>_<month>_<year> <hour>_<minute>_<second>.txt"
// (the local time when the library was loaded) lies in the current
// directory of the moment a line is written. While logging is on, each
// logged line is appended as: source path, zero byte, " line <n>: ", zero
// byte, message, zero byte, CR LF. A line that cannot be written is lost.
#pragma once

#include <cstdint>

namespace zvac {

struct ZvTime {
  uint16_t wYear;
  uint8_t wMonth;  // 1..12
  uint8_t wDay;
  uint8_t wHour;
  uint8_t wMinute;
  uint8_t wSecond;
  uint16_t wMilliseconds;
  uint8_t wDayOfWeek;  // 0 = Sunday
  int bLocal;

  // 1: the local time, 0: the universal time.
  explicit ZvTime(int local);
};

// Switches the log file on or off, with a notice to the reporter.
void SetLogging(int on);
// The log file's name (empty when it could not be opened).
const char* ZvGetLogFileName();
// The line writer that SetLogging installs as the log hook.
void ZvLogFileLine(const char* file, int line, const char* message);

}  // namespace zvac
