// Diagnostics and questions that would be modal message boxes. The program
// installs a reporter that shows them; tests install one that records them.
// Without an installed reporter, messages go to the standard error stream and
// every question is answered "No", so nothing is done without consent.
#pragma once

#include <string>

namespace korvan {

class Reporter {
 public:
  virtual ~Reporter() = default;
  // A message with an OK button.
  virtual void ShowMessage(const std::string& title, const std::string& text) = 0;
  // A question with Yes and No buttons; true for Yes.
  virtual bool AskYesNo(const std::string& title, const std::string& text) = 0;
};

Reporter& CurrentReporter();
// Installs a reporter (nullptr: back to the default). The caller keeps it alive.
void InstallReporter(Reporter* reporter);

}  // namespace korvan
