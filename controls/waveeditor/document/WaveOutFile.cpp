/*
 * Writes a file either straight to its path or, when replacing, into a unique sibling that Commit
 * renames onto the path, so the old file stays whole until the new one is complete. The calls go
 * Open, then any number of Write, then Commit or Abandon. A failed write stays failed until the
 * next Open.
 */
#include "waveeditor/document/WaveOutFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace waveeditor {

bool CWaveOutFile::Open(const std::string& path, bool replace) {
  Abandon();
  m_failed = false;
  m_path = path;
  if (path.empty()) return false;
  if (!replace) {
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return m_fd >= 0;
  }
  // A target that exists must be a regular file: a device or pipe is never
  // replaced by a rename.
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return false;
  // The name is copied into a buffer because mkostemp fills in the XXXXXX. The sibling lies in the
  // target's folder, so the rename stays on one file system.
  std::string pattern = path + ".partXXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  m_fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (m_fd < 0) return false;
  m_temporary = name.data();
  // A new file is readable by all, writable by its owner.
  const mode_t mode = exists ? (old.st_mode & 07777) : 0644;
  if (::fchmod(m_fd, mode) != 0) {
    Abandon();
    return false;
  }
  return true;
}

bool CWaveOutFile::Write(const void* bytes, size_t count) {
  if (m_fd < 0 || m_failed) return false;
  const char* at = static_cast<const char*>(bytes);
  while (count > 0) {
    const ssize_t n = ::write(m_fd, at, count);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure, so the loop cannot spin.
    if (n <= 0) {
      m_failed = true;
      return false;
    }
    at += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

bool CWaveOutFile::Commit() {
  if (m_fd < 0) return false;
  // Data is synced before the rename, and a failed close fails the commit too. The direct mode
  // leaves its file in place whether or not the commit succeeds.
  bool ok = !m_failed && ::fsync(m_fd) == 0;
  ok = ::close(m_fd) == 0 && ok;
  m_fd = -1;
  if (ok && !m_temporary.empty()) ok = ::rename(m_temporary.c_str(), m_path.c_str()) == 0;
  if (!ok) {
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
  }
  m_temporary.clear();
  return ok;
}

void CWaveOutFile::Abandon() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
  m_temporary.clear();
}

}  // namespace waveeditor
