// Recording stand-ins for the launcher's tests: a program starter that starts
// nothing, and a reporter that answers questions as told.
#pragma once

#include <string>
#include <vector>

#include "foundation/toolbox/Reporter.h"
#include "launcher/ProgramStarter.h"

namespace launcher::test {

// One Start call as FakeStarter saw it.
struct StartCall {
  std::string program;
  std::vector<std::string> arguments;
  std::string workingFolder;
};

// Records every call, including refused ones, so a test can check what would have started and with
// which folder.
class FakeStarter final : public IProgramStarter {
 public:
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& workingFolder, std::string& error) override {
    calls.push_back({program, arguments, workingFolder});
    // A refusal fills error as the real starter would, so the caller's complaint path runs.
    if (!succeed) {
      error = "refused by the test";
    }
    return succeed;
  }
  std::vector<StartCall> calls;
  bool succeed = true;
};

// Records messages and questions as "title|text".
class ScriptedReporter final : public korvan::Reporter {
 public:
  // It installs itself on construction and removes itself on destruction, so it answers only while
  // the test that made it runs.
  ScriptedReporter() { korvan::InstallReporter(this); }
  ~ScriptedReporter() override { korvan::InstallReporter(nullptr); }
  void ShowMessage(const std::string& title, const std::string& text) override {
    messages.push_back(title + "|" + text);
  }
  bool AskYesNo(const std::string& title, const std::string& text) override {
    questions.push_back(title + "|" + text);
    return answer;
  }
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  // The default no leaves the form open after Escape or F4.
  bool answer = false;
};

}  // namespace launcher::test
