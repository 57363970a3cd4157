// The recording reporter of the foundation tests, and the shared fakes of the
// skin engine and the event sink.
#pragma once

#include "foundation/toolbox/Reporter.h"
#include "testsupport/FakeSkinEngine.h"

#include <string>
#include <vector>

namespace korvan::test {

using testsupport::FakeSkinEngine;
using testsupport::RecordingSink;
using testsupport::Show;

class RecordingReporter : public Reporter {
 public:
  std::vector<std::string> shown;
  std::vector<std::string> asked;
  bool answer = false;

  RecordingReporter() { InstallReporter(this); }
  ~RecordingReporter() override { InstallReporter(nullptr); }

  void ShowMessage(const std::string& title, const std::string& text) override {
    shown.push_back(title + ": " + text);
  }
  bool AskYesNo(const std::string& title, const std::string& text) override {
    asked.push_back(title + ": " + text);
    return answer;
  }
};

}  // namespace korvan::test
