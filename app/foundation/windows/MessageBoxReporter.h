// The reporter the program installs on its user-interface thread: messages
// and questions as the platform's modal message boxes. Tests keep the
// recording reporter instead, so nothing blocks.
#pragma once

#include "foundation/toolbox/Reporter.h"

namespace korvan {

class MessageBoxReporter final : public Reporter {
 public:
  void ShowMessage(const std::string& title, const std::string& text) override;
  bool AskYesNo(const std::string& title, const std::string& text) override;
};

}  // namespace korvan
