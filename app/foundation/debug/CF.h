// Common element functions: the debug line writer that the SPY switch governs.
#pragma once

#include <string>

namespace korvan::CF {

// Appends "zVAutor: " + text and a line end to the debug file (created when
// missing); nothing happens when it cannot be opened. The debug file is
// "vdebug.txt" in the program folder unless SetDebugLineFile chose another.
void WriteDebugLine(const std::string& text);
void SetDebugLineFile(const std::string& path);
std::string DebugLineFile();

}  // namespace korvan::CF
