// A reporter that records the messages and questions of the code under test
// instead of showing them, installed for its lifetime. Header-only: the test
// links the program's foundation.
#pragma once

#include <string>
#include <vector>

#include "foundation/toolbox/Reporter.h"

namespace testsupport {

class RecordingReporter : public korvan::Reporter {
 public:
  std::vector<std::string> shown;  // "<title>: <text>"
  std::vector<std::string> asked;
  bool answer = false;  // the answer to every question

  RecordingReporter() { korvan::InstallReporter(this); }
  ~RecordingReporter() override { korvan::InstallReporter(nullptr); }
  RecordingReporter(const RecordingReporter&) = delete;
  RecordingReporter& operator=(const RecordingReporter&) = delete;

  void ShowMessage(const std::string& title, const std::string& text) override {
    shown.push_back(title + ": " + text);
  }
  bool AskYesNo(const std::string& title, const std::string& text) override {
    asked.push_back(title + ": " + text);
    return answer;
  }
};

}  // namespace testsupport
