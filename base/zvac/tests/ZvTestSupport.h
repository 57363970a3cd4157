// Test support: a fixture that records everything zvac reports or logs, and
// the shared temporary folders and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "zvac/ZvException.h"

namespace zvac {

struct RecordedReport {
  ZvReportKind kind;
  std::string caption;
  std::string text;
};

class ZvHooksTest : public ::testing::Test {
 protected:
  static inline std::vector<RecordedReport> reports;
  static inline std::vector<std::string> logLines;  // "message" only

  void SetUp() override {
    reports.clear();
    logLines.clear();
    m_oldReporter = ZvSetReporter([](const ZvReport& r) {
      reports.push_back({r.kind, r.caption, r.text});
    });
    m_oldLog = ZvSetLogHook([](const char*, int, const char* m) { logLines.emplace_back(m); });
  }
  void TearDown() override {
    ZvSetReporter(m_oldReporter);
    ZvSetLogHook(m_oldLog);
    SetErrorCaption(nullptr);
  }

 private:
  ZvReporter m_oldReporter = nullptr;
  ZvLogHook m_oldLog = nullptr;
};

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// The first line of a report's text.
inline std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\r')); }

}  // namespace zvac
