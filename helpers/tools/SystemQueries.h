// The tools library's system queries and copies: free disk space, a named
// lock ("mutex") held by some process, a file's version note, an expanding
// copy of "SZDD" compressed files and a byte swap. Paths are the file
// system's own.
#pragma once

#include <cstdint>
#include <string>

namespace zvtool {

// Free space in MB (2^20 bytes) on the file system of the path; 0 when it
// cannot be asked. At most INT32_MAX.
int32_t GetDiskFreeSpace(const std::string& path);

// The free space of drive `drive` (0 = A ... 25 = Z): every drive is the root
// folder here. 0 for another number.
int32_t GetSize(int32_t drive);

// The lock file that stands for a named mutex: in the user's runtime folder
// ($XDG_RUNTIME_DIR, else the system's temporary folder), the name with every
// byte other than letters, digits, "-", "_" and "." replaced by "_".
std::string MutexPath(const std::string& name);
// 1 when some process holds the lock of that name, else 0.
int32_t GetMutex(const std::string& name);

// The version in the file's version note as major x 1000000 + minor x 1000 +
// build (the third number is not used); 0 when the file has no such note.
int32_t GetVersion(const std::string& path);

// Copies the source, expanding an "SZDD" compressed file (others are copied
// as they are). 0 when both files could be opened and the copy was written,
// else 1.
int32_t ExpandFileCopy(const std::string& source, const std::string& destination);

// The bytes of an "SZDD" file expanded; the bytes themselves when they are not
// such a file. Never more than the length its header states.
std::string ExpandSzdd(const std::string& bytes);

}  // namespace zvtool
