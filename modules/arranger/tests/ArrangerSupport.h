// Helpers of the arranger module's tests: configuration files written in a
// temporary folder that becomes the toolkit's base path, and a reporter that
// keeps what the module reports.
#pragma once

#include <string>
#include <vector>

#include "gltoolkit/resources/FileStream.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "zvac/ZvException.h"

namespace plivor::test {

// Lines joined with CR LF, each line ending in one.
inline std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

// A temporary folder as the toolkit's base path for the life of the object.
class BaseFolder {
 public:
  BaseFolder() : m_dir("arranger") { SetBasePath(m_dir.Folder()); }
  ~BaseFolder() { SetBasePath(""); }
  BaseFolder(const BaseFolder&) = delete;
  BaseFolder& operator=(const BaseFolder&) = delete;
  // Writes a file below the folder; its name relative to the base path.
  std::string Write(const std::string& name, const std::string& text) {
    testsupport::WriteFile(m_dir / name, text);
    return name;
  }
  std::string Path(const std::string& name) const { return m_dir / name; }

 private:
  testsupport::TempDir m_dir;
};

// Keeps the texts of the reports made while it lives.
class ReportRecorder {
 public:
  ReportRecorder() : m_previous(zvac::ZvSetReporter(&Keep)) { Texts().clear(); }
  ~ReportRecorder() { zvac::ZvSetReporter(m_previous); }
  ReportRecorder(const ReportRecorder&) = delete;
  ReportRecorder& operator=(const ReportRecorder&) = delete;
  const std::vector<std::string>& Reports() const { return Texts(); }

 private:
  static std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
  }
  static void Keep(const zvac::ZvReport& report) { Texts().push_back(report.text); }
  zvac::ZvReporter m_previous;
};

}  // namespace plivor::test
