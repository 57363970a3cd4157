// Paths as the tools library's callers hand them over: 8-bit Windows-1252
// texts, taken as the file system's own ("\" as "/", letter case resolved
// where the written case does not exist).
#pragma once

#include <string>

#include "zvac/files/ZvPath.h"
#include "zvac/texts/ZvCp1252.h"

namespace zvtool {

inline std::string NativePath(const char* path) {
  if (path == nullptr) return {};
  return std::string(zvac::ZvNativePath(zvac::Cp1252ToUtf8(path).c_str()).GetText());
}

}  // namespace zvtool
