// zvac error model: the exception family, checks, the report and log hooks.
//
// Nothing here blocks or opens a window. Every message meant for a person
// (failed checks, reported exceptions, log switching notices) goes to one
// process-wide reporter; its default writes one line to stderr. The program
// installs its own reporter, tests install a recording one.
#pragma once

#include <cerrno>
#include <cstddef>

namespace zvac {

// Base of the exception family. Thrown by value, caught by reference.
class _CZvException {
 public:
  virtual ~_CZvException() = default;
  // Message for a person; may be null.
  virtual const char* GetErrorText() const = 0;
  virtual const char* GetErrorName() const = 0;
  virtual int IsFatal() const = 0;

  // Hands the exception to the report routine (one error report).
  void Report(int flags) const;
};

// A failed system call. The text is the system's message for the error
// number (strerror_r), kept in the object so that copies are independent and
// nothing is allocated at the point of failure.
class CZvSystemException : public _CZvException {
 public:
  CZvSystemException();  // takes the calling thread's errno
  explicit CZvSystemException(int errorCode);
  const char* GetErrorText() const override { return m_text; }
  const char* GetErrorName() const override { return "SYSTEMERROR"; }
  int IsFatal() const override { return 0; }
  int GetErrorCode() const { return m_code; }

 protected:
  int m_code = 0;
  char m_text[256];
};

class CZvFatalSystemException : public CZvSystemException {
 public:
  CZvFatalSystemException() = default;
  explicit CZvFatalSystemException(int errorCode) : CZvSystemException(errorCode) {}
  const char* GetErrorName() const override { return "FATAL_SYSTEMERROR"; }
  int IsFatal() const override { return 1; }
};

class CZvNoMemoryException : public _CZvException {
 public:
  const char* GetErrorText() const override { return nullptr; }
  const char* GetErrorName() const override { return "NOMEMORYERROR"; }
  int IsFatal() const override { return 1; }
};

// A failure told by a plain message text ("DAC - CreateSoundBuffer"). The text
// is copied into the object (cut at 255 bytes), so nothing is allocated.
class CZvMessageException : public _CZvException {
 public:
  explicit CZvMessageException(const char* text);
  const char* GetErrorText() const override { return m_text; }
  const char* GetErrorName() const override { return m_text; }
  int IsFatal() const override { return 0; }

 private:
  char m_text[256];
};

// ---- reporter -------------------------------------------------------------

enum ZvReportKind {
  zvReportError,  // an exception handed to the report routine
  zvReportCheck,  // a failed precondition check; the routine goes on
  zvReportInfo    // a notice (log file switched on or off)
};

struct ZvReport {
  ZvReportKind kind;
  const char* caption;  // never null; may be empty (then "Error" is meant)
  const char* text;     // never null; may hold "\r\n" line breaks
};

using ZvReporter = void (*)(const ZvReport&);

// Installs a reporter (null restores the default); returns the previous one.
ZvReporter ZvSetReporter(ZvReporter reporter);
// The default: one line "caption: text" on stderr, line breaks flattened.
void ZvDefaultReporter(const ZvReport& report);
// Sends a report to the installed reporter.
void ZvSendReport(ZvReportKind kind, const char* caption, const char* text);

// Caption of error reports; a copy is kept. Null or an allocation failure
// leaves no caption.
void SetErrorCaption(const char* text);

// Report routine for a foreign (non-zvac) exception: does nothing.
void ZvReportGeneric(int flags);

// ---- log hook -------------------------------------------------------------

using ZvLogHook = void (*)(const char* file, int line, const char* message);

// Installs a log hook (null restores the no-op); returns the previous one.
ZvLogHook ZvSetLogHook(ZvLogHook hook);
ZvLogHook ZvGetLogHook();
void ZvLog(const char* file, int line, const char* message);

// ---- checks and throws ----------------------------------------------------

// A failed check logs "Assertation failed: <text> is not valid.", reports it
// and returns 0 so the caller can take its safe way out; otherwise returns 1.
int ZvCheck(bool ok, const char* text, const char* file, int line);

[[noreturn]] void ZvThrowSystem(int errorCode, const char* file, int line);
[[noreturn]] void ZvThrowNoMemory(const char* file, int line);

#define ZV_CHECK(cond, text) ::zvac::ZvCheck(static_cast<bool>(cond), (text), __FILE__, __LINE__)
// errno is read before anything else runs (the log hook may change it).
#define ZV_THROW_SYSTEM() ::zvac::ZvThrowSystem(errno, __FILE__, __LINE__)
#define ZV_THROW_SYSTEM_CODE(code) ::zvac::ZvThrowSystem((code), __FILE__, __LINE__)
#define ZV_THROW_NOMEMORY() ::zvac::ZvThrowNoMemory(__FILE__, __LINE__)

// Runs f; a zvac exception is logged and reported, any other exception is
// logged and handed to the generic report routine. Returns whether f
// finished without an exception.
template <class F>
bool ZvGuardedCall(F&& f, const char* file, int line) {
  try {
    f();
    return true;
  } catch (const _CZvException& e) {
    ZvLog(file, line, "zv_Exception handled");
    e.Report(0);
  } catch (...) {
    ZvLog(file, line, "generic exception handled");
    ZvReportGeneric(0);
  }
  return false;
}

}  // namespace zvac
