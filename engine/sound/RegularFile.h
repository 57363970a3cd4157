#pragma once
#include <cstdint>
#include <string>

// Opens a file for reading only when the path names a regular file: a FIFO,
// a device or a folder is refused without blocking. Paths written with '\'
// are accepted. Answers the descriptor (close-on-exec) or -1.
int OpenRegularFileForReading(const std::string& path);

// The path as the system takes it: '\' separators become '/'.
std::string NativePath(const std::string& path);

// Size of an open file in bytes, or -1.
int64_t OpenFileSize(int fd);
