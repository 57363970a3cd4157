/*
 * The constructor creates the temporary file beside the target, and the writer fills it through
 * Path(). Commit renames it over the target; when no commit succeeded, the destructor removes it.
 * Path() is empty whenever creation failed, and both Commit and the destructor test that first.
 */
#include "foundation/toolbox/SaveBeside.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "foundation/forms/FileSystem.h"

namespace korvan {

namespace {

// The extension of the file-name part, with its dot; empty when it has none.
std::string Extension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  // A leading dot in the name part, as in ".profile", is not an extension.
  if (dot == (slash == std::string::npos ? 0 : slash + 1)) return {};  // ".name": no extension
  return path.substr(dot);
}

}  // namespace

SaveBeside::SaveBeside(const std::string& target) {
  m_target = ResolveCaseForWrite(ToSlashes(target));
  if (m_target.empty() || m_target.back() == '/') return;
  const std::string extension = Extension(m_target);
  std::string name = m_target.substr(0, m_target.size() - extension.size()) + ".XXXXXX" + extension;
  // mkstemps fills in the six X characters in place and leaves the given number of extension
  // characters after them, so "a/b.wav" becomes "a/b.XXXXXX.wav" with the X characters replaced.
  const int fd = ::mkstemps(name.data(), static_cast<int>(extension.size()));
  if (fd < 0) return;
  // A new file gets the usual permissions (mkstemps makes it 0600).
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // The umask can be read only by setting it, so it is set to 0 and restored at once; with a mask
  // of 022 the file gets 0644.
  const bool ready = ::fchmod(fd, 0666 & ~mask) == 0;
  if (::close(fd) != 0 || !ready) {
    ::unlink(name.c_str());
    return;
  }
  m_beside = std::move(name);
}

SaveBeside::~SaveBeside() {
  if (!m_committed && !m_beside.empty()) ::unlink(m_beside.c_str());
}

bool SaveBeside::Commit() {
  if (m_committed || m_beside.empty()) return false;
  struct stat written {};
  // An empty or non-regular file beside counts as an unfinished write, so it never replaces the
  // target.
  const bool hasBytes =
      ::stat(m_beside.c_str(), &written) == 0 && S_ISREG(written.st_mode) && written.st_size > 0;
  if (!hasBytes || std::rename(m_beside.c_str(), m_target.c_str()) != 0) {
    ::unlink(m_beside.c_str());
    m_beside.clear();
    return false;
  }
  m_committed = true;
  return true;
}

}  // namespace korvan
