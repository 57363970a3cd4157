#pragma once
// What the program asks of the desktop: a web page shown in the user's
// browser, and another program started beside this one.
#include <string>
#include <vector>

namespace platform::win {

// Opens the address in the user's web browser. Only a well-formed http or
// https address with a host is handed on; anything else is refused (false).
// True when the desktop took the address.
bool openInBrowser(const std::string& address);

// Starts the program with these arguments, each handed over as it stands (no
// command line, no shell), in the working folder, and does not wait for it.
// False when it could not be started.
bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder);

}  // namespace platform::win
