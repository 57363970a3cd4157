/*
 * Wraps the base library's file so that exceptions and failures become 0 or -1 results, and tracks
 * its own end-of-file flag. A short read, a failed read, a Close, and seeks from either end all
 * update that flag. CMappedFile adds one read-only private mapping of the whole open file, and it
 * always unmaps the view before the file is closed.
 */
#include "waveeditor/document/ResultFile.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "zvac/ZvException.h"
#include "zvac/files/ZvPath.h"

namespace waveeditor {

CResultFile::~CResultFile() { CResultFile::Close(); }

int CResultFile::Open(const char* path, int mode, int attributes) {
  // The path is stored before any check, so GetPath reports it even after a refused open.
  m_path = path ? path : "";
  if (m_path.empty() || !(mode & (modeRead | modeWrite))) return 0;
  // The open itself would wait for a FIFO's writer: anything but a regular
  // file that already exists is refused first.
  struct stat st {};
  // A stat failure, such as a file that does not exist yet, is not treated as refusal; only a file
  // that exists but is not regular is refused.
  if (::stat(zvac::ZvNativePath(m_path.c_str()).GetText(), &st) == 0 && !S_ISREG(st.st_mode))
    return 0;
  try {
    m_file.Open(m_path.c_str(), mode, attributes);
  } catch (const zvac::_CZvException&) {
    return 0;
  }
  m_eof = false;
  return 1;
}

int CResultFile::Close() {
  try {
    m_file.Close();
  } catch (const zvac::_CZvException&) {
    return 0;
  }
  m_eof = true;
  return 1;
}

int CResultFile::Read(void* buffer, int count) {
  if (!IsOpen() || !buffer || count <= 0) return 0;
  try {
    const int n = m_file.Read(buffer, count);
    // A partial count is still returned along with setting the flag, so callers can use the bytes
    // that arrived.
    if (n < count) m_eof = true;
    return n;
  } catch (const zvac::_CZvException&) {
    m_eof = true;
    return 0;
  }
}

void CResultFile::ReadLine(std::string& line) {
  line.clear();
  bool crPending = false;
  for (;;) {
    char c;
    // Bytes are read one at a time, so the file stays positioned just past the line. An LF with no
    // CR before it is kept in the line.
    if (Read(&c, 1) != 1) return;  // sets the end-of-file flag
    if (c == '\0') return;
    if (crPending) {
      if (c == '\n') return;
      // Tracing "a\r\rb\r\n" gives "ab": each CR not followed by LF is dropped.
      if (c == '\r') continue;  // the earlier CR is dropped, this one waits
      crPending = false;
      line += c;
    } else if (c == '\r') {
      crPending = true;
    } else {
      line += c;
    }
  }
}

int CResultFile::Write(const void* buffer, int count) {
  if (!IsOpen() || !buffer || count <= 0) return 0;
  try {
    return m_file.Write(buffer, count);
  } catch (const zvac::_CZvException&) {
    return 0;
  }
}

int CResultFile::WriteString(const char* text) {
  if (!text) text = "";
  // The +1 writes the terminating zero as well; an empty or null text writes a single zero byte.
  const size_t length = std::strlen(text) + 1;
  if (length > INT32_MAX) return 0;
  const int count = static_cast<int>(length);
  return Write(text, count) == count ? 1 : 0;
}

void CResultFile::SeekToBegin() { Seek(0, 0); }

void CResultFile::SeekToEnd() { Seek(0, 2); }

int64_t CResultFile::Seek(int64_t distance, int origin) {
  if (!IsOpen() || origin < 0 || origin > 2) return -1;
  // Seeking from the start clears the flag and seeking to the end sets it; a relative move leaves
  // it as it was. The flag changes before the move and stays changed even if the move fails.
  if (origin == 0) m_eof = false;
  if (origin == 2) m_eof = true;
  static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  const off_t pos =
      ::lseek(static_cast<int>(GetHandle()), static_cast<off_t>(distance), kWhence[origin]);
  return pos < 0 ? -1 : static_cast<int64_t>(pos);
}

uint32_t CResultFile::GetPosition(int32_t* high) {
  const int64_t pos = IsOpen() ? Seek(0, 1) : -1;
  // A closed file or a failed seek reports position 0 rather than -1.
  const uint64_t at = pos < 0 ? 0 : static_cast<uint64_t>(pos);
  if (high) *high = static_cast<int32_t>(at >> 32);
  return static_cast<uint32_t>(at);
}

CMappedFile::~CMappedFile() { CMappedFile::Close(); }

int CMappedFile::Map() {
  // Any earlier view is dropped first, so Map can be called again on the same file.
  Unmap();
  struct stat st {};
  if (!IsOpen() || ::fstat(static_cast<int>(GetHandle()), &st) != 0 || st.st_size <= 0) return 0;
  // MAP_PRIVATE with PROT_READ gives a read-only view of the file's size at the time of the fstat.
  void* view = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE,
                      static_cast<int>(GetHandle()), 0);
  if (view == MAP_FAILED) return 0;
  m_view = static_cast<const uint8_t*>(view);
  m_viewSize = static_cast<size_t>(st.st_size);
  return 1;
}

void CMappedFile::Unmap() {
  if (m_view) ::munmap(const_cast<uint8_t*>(m_view), m_viewSize);
  m_view = nullptr;
  m_viewSize = 0;
}

int CMappedFile::Close() {
  // Unmapping happens while the descriptor is still open, and the view pointer is cleared before
  // the base close.
  Unmap();
  return CResultFile::Close();
}

}  // namespace waveeditor
