#include "zvac/files/ZvLogFile.h"

#include <time.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "zvac/ZvException.h"
#include "zvac/files/ZvFile.h"

namespace zvac {

namespace {

char g_logName[64];

bool BuildLogName() {
  ZvTime t(1);
  std::snprintf(g_logName, sizeof g_logName, "logfile %i_%i_%i %i_%i_%i.txt", t.wDay, t.wMonth,
                t.wYear, t.wHour, t.wMinute, t.wSecond);
  return true;
}

// Built when the library is loaded.
const bool g_logNameBuilt = BuildLogName();

void OpenLog(ZvFile& file) { file.Open(g_logName, ZvFile::modeWrite, ZvFile::attrArchive); }

}  // namespace

ZvTime::ZvTime(int local) : bLocal(local) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  struct tm tm {};
  if (local)
    ::localtime_r(&now.tv_sec, &tm);
  else
    ::gmtime_r(&now.tv_sec, &tm);
  wYear = static_cast<uint16_t>(tm.tm_year + 1900);
  wMonth = static_cast<uint8_t>(tm.tm_mon + 1);
  wDay = static_cast<uint8_t>(tm.tm_mday);
  wHour = static_cast<uint8_t>(tm.tm_hour);
  wMinute = static_cast<uint8_t>(tm.tm_min);
  wSecond = static_cast<uint8_t>(tm.tm_sec);
  wMilliseconds = static_cast<uint16_t>(now.tv_nsec / 1000000);
  wDayOfWeek = static_cast<uint8_t>(tm.tm_wday);
}

const char* ZvGetLogFileName() {
  (void)g_logNameBuilt;
  return g_logName;
}

void ZvLogFileLine(const char* file, int line, const char* message) {
  // Writing the line can fail and log that failure: such nested lines are
  // dropped instead of recursing.
  static thread_local bool writing = false;
  if (writing) return;
  writing = true;
  char lineText[32];
  std::snprintf(lineText, sizeof lineText, " line %i: ", line);
  try {
    ZvFile log;
    OpenLog(log);
    log.SeekToEnd();
    for (const char* text :
         {file ? file : "", static_cast<const char*>(lineText), message ? message : ""})
      log.WriteString(text);
    log.Write("\r\n", 2);
    log.Close();
  } catch (...) {
    // not reported: the log file is where reports go; a report from here
    // would come back here
  }
  writing = false;
}

void SetLogging(int on) {
  if (on) {
    if (ZvGetLogHook() == &ZvLogFileLine) return;
    try {
      ZvFile log;
      OpenLog(log);
      log.Close();
    } catch (...) {
      g_logName[0] = '\0';  // reported: below, as the log that could not be switched on
    }
    if (g_logName[0])
      ZvSendReport(zvReportInfo, "Logfile aktiviert", g_logName);
    else
      ZvSendReport(zvReportError, "Fehler", "Logfile kann nicht aktiviert werden.");
    ZvSetLogHook(&ZvLogFileLine);
  } else {
    // Only the line writer is switched off; another hook stays.
    if (ZvGetLogHook() != &ZvLogFileLine) return;
    ZvSendReport(zvReportInfo, "Logfile deaktiviert", g_logName);
    ZvSetLogHook(nullptr);
  }
}

}  // namespace zvac
