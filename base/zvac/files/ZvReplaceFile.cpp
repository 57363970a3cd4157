#include "zvac/files/ZvReplaceFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zvac {

namespace {

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    // Each call is limited to 1 GiB, and short writes continue from where they stopped.
    const ssize_t n = write(fd, data, std::min<size_t>(size, size_t{1} << 30));
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool ReplaceFileWith(const std::string& path,
                     std::initializer_list<std::span<const uint8_t>> parts) {
  std::string temp = path + ".XXXXXX";
  // mkstemp creates the file with mode 0600.
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  bool written = fchmod(fd, 0644) == 0;
  for (const std::span<const uint8_t>& part : parts)
    written = written && WriteAll(fd, part.data(), part.size());
  const bool closed = close(fd) == 0;
  // The rename happens only after close succeeded, so the old file is replaced only by a fully
  // written one.
  if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace zvac
