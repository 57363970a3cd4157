/*
 * Shows plain message boxes: an information box with OK, and a question box whose answer counts as
 * yes only when Yes is chosen.
 */
#include "foundation/MessageBoxReporter.h"

#include "window/MessageBox.h"

namespace korvan {

void MessageBoxReporter::ShowMessage(const std::string& title, const std::string& text) {
  win::messageBox(title, text, win::MessageButtons::Ok, win::MessageIcon::Information);
}

bool MessageBoxReporter::AskYesNo(const std::string& title, const std::string& text) {
  return win::messageBox(title, text, win::MessageButtons::YesNo, win::MessageIcon::Question) ==
         win::MessageAnswer::Yes;
}

} // namespace korvan
