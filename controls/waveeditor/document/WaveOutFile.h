// Files the control writes: every byte is checked, and a file that replaces
// another is written beside it under a temporary name and renamed over it
// only once it is complete, flushed and closed. A failed write leaves the
// old file as it was.
#pragma once

#include <cstddef>
#include <string>

namespace waveeditor {

class CWaveOutFile {
 public:
  CWaveOutFile() = default;
  ~CWaveOutFile() { Abandon(); }
  CWaveOutFile(const CWaveOutFile&) = delete;
  CWaveOutFile& operator=(const CWaveOutFile&) = delete;

  // replace: write beside path and rename over it at Commit (the new file
  // takes the old one's permissions, a new
  // one 0644); otherwise write path itself (a file
  // made for the purpose, such as a temporary wave). False when it cannot
  // be opened.
  bool Open(const std::string& path, bool replace);
  // False once any write has failed.
  bool Write(const void* bytes, size_t count);
  // Flushes, closes and (replacing) renames; false on any failure, the
  // temporary file then removed.
  bool Commit();
  // Closes; a temporary file beside the target is removed.
  void Abandon();

 private:
  int m_fd = -1;
  bool m_failed = false;
  std::string m_path, m_temporary;
};

}  // namespace waveeditor
