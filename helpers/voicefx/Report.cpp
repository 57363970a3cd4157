/*
 * Sends error texts to the reporter the host set, or to standard error with a prefix, and one
 * mutex orders setting and reporting.
 */
#include "voicefx/Report.h"

#include <cstdio>
#include <mutex>

namespace tuvix {

namespace {

std::mutex g_lock;
Reporter g_reporter;

}  // namespace

void SetReporter(Reporter reporter) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_reporter = std::move(reporter);
}

void ReportError(const std::string& text) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_reporter)
    g_reporter(text);
  else
    std::fprintf(stderr, "TuvixDSP: %s\n", text.c_str());
}

}  // namespace tuvix
