/*
 * Keeps one installed reporter pointer beside a standard-error fallback. CurrentReporter returns
 * the installed reporter when there is one, and otherwise the fallback, which prints each message
 * and question and answers every question No.
 */
#include "foundation/toolbox/Reporter.h"

#include <cstdio>

namespace korvan {

namespace {

class StderrReporter final : public Reporter {
 public:
  void ShowMessage(const std::string& title, const std::string& text) override {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
  }
  bool AskYesNo(const std::string& title, const std::string& text) override {
    std::fprintf(stderr, "[%s] %s (answered: No)\n", title.c_str(), text.c_str());
    return false;
  }
};

StderrReporter defaultReporter;
Reporter* installed = nullptr;

}  // namespace

Reporter& CurrentReporter() { return installed != nullptr ? *installed : defaultReporter; }

void InstallReporter(Reporter* reporter) { installed = reporter; }

}  // namespace korvan
