// Test support: a fixture that records everything zvac reports or logs, and
// a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <stdexcept>
#include <vector>

#include "zvac/ZvException.h"

// One reporter call as captured, with caption and text copied into owned strings so they outlive
// the report.
struct RecordedReport {
  ZvReportKind kind;
  std::string caption;
  std::string text;
};

class ZvHooksTest : public ::testing::Test {
protected:
  // Static so that the lambdas installed in SetUp, which capture nothing, can append to them;
  // SetUp empties them before each test.
  static inline std::vector<RecordedReport> reports;
  static inline std::vector<std::string> logLines;  // "message" only

  void SetUp() override {
    reports.clear();
    logLines.clear();
    // The previous hooks are kept so TearDown can put them back for later tests.
    m_oldReporter = ZvSetReporter(
        [](const ZvReport& r) { reports.push_back({r.kind, r.caption, r.text}); });
    m_oldLog = ZvSetLogHook([](const char*, int, const char* m) { logLines.emplace_back(m); });
  }
  void TearDown() override {
    ZvSetReporter(m_oldReporter);
    ZvSetLogHook(m_oldLog);
    // Also drops any error caption a test set.
    SetErrorCaption(nullptr);
  }

private:
  ZvReporter m_oldReporter = nullptr;
  ZvLogHook m_oldLog = nullptr;
};

// A fresh folder under $KORVAN_TEST_TMP (or /tmp), removed with its contents.
class TempDir {
public:
  TempDir() {
    const char* base = std::getenv("KORVAN_TEST_TMP");
    // An unset or empty variable falls back to /tmp.
    std::string root = base && *base ? base : "/tmp";
    std::filesystem::create_directories(root);
    std::string pattern = root + "/zvac-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, which is why the string's own buffer is passed and
    // then kept as the path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_path, ignored);
  }
  // Copying is refused so that only one object removes the folder.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
  std::string m_path;
};

#include <fstream>
#include <iterator>

// The first line of a report's text.
inline std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\r')); }

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  // The temporary stream is flushed and closed at the end of the statement.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file; a file that cannot be opened gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}
