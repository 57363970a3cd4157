/*
 * Carries the error reporting of the library. A replaceable reporter and a log hook are held in
 * atomics, and a caption guarded by a mutex titles exception reports. The file also builds the
 * texts of system and message exceptions and provides check and throw helpers that log before they
 * report or throw. Passing null to a setter restores the default: the stderr reporter or the
 * silent hook.
 */
#include "zvac/ZvException.h"

#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace zvac {

namespace {

void NoLog(const char*, int, const char*) {}

// Atomic so that a reporter can be swapped while other threads are reporting.
std::atomic<ZvReporter> g_reporter{&ZvDefaultReporter};
std::atomic<ZvLogHook> g_logHook{&NoLog};

std::mutex g_captionLock;
char* g_caption = nullptr;

// Copies the caption under the lock, so SetErrorCaption may free the original right afterwards.
std::string CurrentCaption() {
  std::lock_guard<std::mutex> lock(g_captionLock);
  return g_caption ? std::string(g_caption) : std::string();
}

// The report routine behind _CZvException::Report.
void ReportException(int /*flags*/, const _CZvException& e) {
  const char* text = e.GetErrorText();
  std::string caption = CurrentCaption();
  ZvSendReport(zvReportError, caption.c_str(), text ? text : "");
}

}  // namespace

// ---- exceptions -----------------------------------------------------------

void _CZvException::Report(int flags) const { ReportException(flags, *this); }

CZvSystemException::CZvSystemException() : CZvSystemException(errno) {}

CZvSystemException::CZvSystemException(int errorCode) : m_code(errorCode) {
  m_text[0] = '\0';
  // GNU strerror_r: may return a static text instead of filling the buffer.
  const char* text = strerror_r(errorCode, m_text, sizeof m_text);
  // Copies the static text, cut to the buffer size minus one.
  if (text != m_text) {
    std::strncpy(m_text, text, sizeof m_text - 1);
    m_text[sizeof m_text - 1] = '\0';
  }
}

CZvMessageException::CZvMessageException(const char* text) {
  // Copying through "%s" cuts an overlong text to the buffer, and null gives an empty text.
  std::snprintf(m_text, sizeof m_text, "%s", text != nullptr ? text : "");
}

// ---- reporter -------------------------------------------------------------

ZvReporter ZvSetReporter(ZvReporter reporter) {
  return g_reporter.exchange(reporter ? reporter : &ZvDefaultReporter);
}

void ZvDefaultReporter(const ZvReport& report) {
  // Caption "" and text "a\r\nb" give "Error: a b": an empty caption becomes "Error", CR is
  // dropped and LF turns into a space, so each report stays on one line.
  std::string line = *report.caption ? report.caption : "Error";
  line += ": ";
  for (const char* p = report.text; *p; ++p) {
    if (*p == '\r') continue;
    line += (*p == '\n') ? ' ' : *p;
  }
  line += '\n';
  // One write of the whole line; a failure loses the line.
  ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  (void)written;
}

void ZvSendReport(ZvReportKind kind, const char* caption, const char* text) {
  // A null caption or text becomes empty, so reporters never receive null.
  ZvReport report{kind, caption ? caption : "", text ? text : ""};
  g_reporter.load()(report);
}

void SetErrorCaption(const char* text) {
  std::lock_guard<std::mutex> lock(g_captionLock);
  // The old copy is freed and the new text duplicated; null clears the caption.
  std::free(g_caption);
  g_caption = text ? strdup(text) : nullptr;
}

void ZvReportGeneric(int /*flags*/) {}

// ---- log hook -------------------------------------------------------------

ZvLogHook ZvSetLogHook(ZvLogHook hook) { return g_logHook.exchange(hook ? hook : &NoLog); }

ZvLogHook ZvGetLogHook() { return g_logHook.load(); }

void ZvLog(const char* file, int line, const char* message) {
  g_logHook.load()(file ? file : "", line, message ? message : "");
}

// ---- checks and throws ----------------------------------------------------

int ZvCheck(bool ok, const char* text, const char* file, int line) {
  // Answers 1 with no side effects when ok; otherwise it logs, sends a check report and answers 0.
  if (ok) return 1;
  std::string what = text ? text : "";
  ZvLog(file, line, ("Assertation failed: " + what + " is not valid.").c_str());
  std::string box =
      what + " is not valid.\r\nFile: " + (file ? file : "") + "\r\n\r\nCancel to Debug.";
  ZvSendReport(zvReportCheck, "Assertation failed", box.c_str());
  return 0;
}

void ZvThrowSystem(int errorCode, const char* file, int line) {
  // Logged before the throw, so the log names the file and line even when a caller catches the
  // exception.
  ZvLog(file, line, "Exception CZvSystemException thrown");
  throw CZvSystemException(errorCode);
}

void ZvThrowNoMemory(const char* file, int line) {
  ZvLog(file, line, "Exception CZvNoMemoryException thrown");
  throw CZvNoMemoryException();
}

}  // namespace zvac
