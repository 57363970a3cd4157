#pragma once
// What the program asks of the desktop: a web page shown in the user's
// browser, a local document opened, and another program started beside this
// one.
#include <string>
#include <vector>

namespace platform::win {

// Opens the address in the user's web browser. Only a well-formed http or
// https address with a host is handed on; anything else is refused (false).
// True when the desktop took the address.
bool openInBrowser(const std::string& address);

// Opens a local file with the desktop's viewer for its type, handed on as a
// "file:" address. The caller checks what the file is. True when the desktop
// took it.
bool openLocalDocument(const std::string& path);

// Starts the program with these arguments, each handed over as it stands (no
// command line, no shell), in the working folder, and does not wait for it.
// False when it could not be started.
bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder);

}  // namespace platform::win
