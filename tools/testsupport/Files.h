// Whole-file reading and writing for tests.
#pragma once

#include <string>

namespace testsupport {

// Writes the bytes, creating missing parent folders; replaces an old file.
void WriteFile(const std::string& path, const std::string& bytes);
// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);

}  // namespace testsupport
