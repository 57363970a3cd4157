#pragma once
#include <cstdint>
#include <string>

namespace vandrel {

// Opens a file for reading only when the path names a regular file: a FIFO,
// a device or a folder is refused without blocking. Paths written with '\'
// are accepted, and names are matched without regard to case when no
// exact match exists. Answers the descriptor (close-on-exec) or -1.
int OpenRegularFileForReading(const std::string& path);

// The path as the system takes it: '\' separators become '/', and a part
// whose case does not match is found case-insensitively in its folder.
std::string NativePath(const std::string& path);

// Size of an open file in bytes, or -1.
int64_t OpenFileSize(int fd);

}  // namespace vandrel
