/*
 * Shows the reporter's messages and questions as blocking message boxes; AskYesNo is true only for
 * the Yes answer, so any other way of closing counts as no.
 */
#include "foundation/windows/MessageBoxReporter.h"

#include "window/dialogs/MessageBox.h"

namespace korvan {

void MessageBoxReporter::ShowMessage(const std::string& title, const std::string& text) {
  platform::win::messageBox(title, text, platform::win::MessageButtons::Ok,
                            platform::win::MessageIcon::Information);
}

bool MessageBoxReporter::AskYesNo(const std::string& title, const std::string& text) {
  return platform::win::messageBox(title, text, platform::win::MessageButtons::YesNo,
                                   platform::win::MessageIcon::Question) ==
         platform::win::MessageAnswer::Yes;
}

}  // namespace korvan
