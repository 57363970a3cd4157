// The tools library's entries in the system's list of installed programs: a
// settings file "uninstall.ini" in the user's settings folder, one key per
// program with its "DisplayName" and "UninstallString".
#pragma once

#include <cstdint>
#include <string>

namespace zvtool {

// Creates (or opens) the key and sets both values: 0; 1 when the key name is
// refused or the list cannot be read or written.
int32_t RegUnIn(const std::string& command, const std::string& displayName, const std::string& key);
// Deletes the key: 0; 1 when it is not there or the list cannot be written.
int32_t RegDelete(const std::string& key);

}  // namespace zvtool
