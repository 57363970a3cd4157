#pragma once
// The platform's modal message box. Code of the program does not call it
// directly: diagnostics and questions go through the reporter that the
// program installs (and tests replace), which shows them with this box.
#include <string>

namespace platform::win {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Critical, Question };
// The numbers are those of the system's message-box answers.
enum class MessageAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// Shows the box and waits for the answer; closing the box answers Cancel
// (No when the box has no Cancel button, Ok for a box with OK alone).
MessageAnswer messageBox(const std::string& title, const std::string& text,
                         MessageButtons buttons = MessageButtons::Ok,
                         MessageIcon icon = MessageIcon::None);

}  // namespace platform::win