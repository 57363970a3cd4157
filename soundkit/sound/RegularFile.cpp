#include "sound/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zvac/files/ZvPath.h"

namespace vandrel {

std::string NativePath(const std::string& path) {
  return zvac::ZvNativePath(path.c_str()).GetText();
}

int OpenRegularFileForReading(const std::string& path) {
  if (path.empty()) return -1;
  // Non-blocking so that opening a FIFO never waits for a writer; the flag
  // is dropped again once the file is known to be regular.
  const int fd = open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

int64_t OpenFileSize(int fd) {
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

}  // namespace vandrel
