/*
 * Keeps a ZvStream's bytes in a growable vector with a 64-bit position, so a document can be
 * written and read back without a file. Read and Write move the position, while Seek sets it from
 * the start, the current position or the end. The EOF flag records a short read or a seek to the
 * end; Close only sets that flag, and Clear empties the data and rewinds.
 */
#include "docfile/DocMemoryStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace quillet {

CDocMemoryStream::CDocMemoryStream() { m_nEOF = 0; }

CDocMemoryStream::CDocMemoryStream(std::string_view bytes) : m_data(bytes.begin(), bytes.end()) {
  m_nEOF = 0;
}

zvac::ZvStream* CDocMemoryStream::OpenSibling(const char*) { return nullptr; }

void CDocMemoryStream::Close() { m_nEOF = 1; }

void CDocMemoryStream::Clear() {
  m_data.clear();
  m_pos = 0;
  m_nEOF = 0;
}

int CDocMemoryStream::Read(void* buffer, int count) {
  if (count <= 0) return 0;
  int64_t avail = static_cast<int64_t>(m_data.size()) - m_pos;
  // Reads are clamped to the data: with 10 bytes, position 8 and count 4, two bytes are copied and
  // EOF is set.
  int n = avail <= 0 ? 0 : (avail < count ? static_cast<int>(avail) : count);
  if (n > 0) std::memcpy(buffer, m_data.data() + m_pos, static_cast<size_t>(n));
  m_pos += n;
  if (n < count) m_nEOF = 1;
  return n;
}

void CDocMemoryStream::ReadLine(zvac::ZvString& line) {
  line.Empty();
  zvac::ZvLineSplitter splitter;
  char c;
  while (Read(&c, 1) == 1)
    if (splitter.Feed(c, line)) return;
}

int64_t CDocMemoryStream::Seek(long lOffset, int nFrom) {
  // nFrom 0 counts from the start, 2 from the end, any other value from the current position; a
  // negative result throws EINVAL, while a position past the end is allowed.
  int64_t base = nFrom == 0 ? 0 : nFrom == 2 ? static_cast<int64_t>(m_data.size()) : m_pos;
  int64_t pos = base + lOffset;
  if (pos < 0) ZV_THROW_SYSTEM_CODE(EINVAL);
  m_pos = pos;
  if (nFrom == 0) m_nEOF = 0;
  if (nFrom == 2) m_nEOF = lOffset == 0 ? 1 : 0;
  return m_pos;
}

int64_t CDocMemoryStream::SeekToBegin() { return Seek(0, 0); }

int64_t CDocMemoryStream::SeekToEnd() { return Seek(0, 2); }

int CDocMemoryStream::Write(const void* buffer, int count) {
  if (count <= 0) return 0;
  const size_t pos = static_cast<size_t>(m_pos);
  const size_t end = pos + static_cast<size_t>(count);
  const char* bytes = static_cast<const char*>(buffer);
  // Bytes over the existing data are copied; the rest is appended, so a
  // writer that only appends never has its room zeroed before it is filled.
  const size_t over = pos < m_data.size() ? std::min(m_data.size() - pos, size_t(count)) : 0;
  try {
    // With 10 bytes, position 8 and count 5, two bytes are overwritten and three appended, giving
    // 13 bytes.
    if (pos > m_data.size()) m_data.resize(pos);  // a gap after a seek past the end reads 0
    if (over < size_t(count)) m_data.insert(m_data.end(), bytes + over, bytes + count);
  } catch (const std::bad_alloc&) {
    ZV_THROW_NOMEMORY();
  }
  // The overwrite comes after the append, so if the append throws, the existing bytes are
  // untouched.
  if (over > 0) std::memcpy(m_data.data() + pos, bytes, over);
  m_pos = static_cast<int64_t>(end);
  return count;
}

int CDocMemoryStream::WriteString(const char* text) {
  if (!text) text = "";
  int len = static_cast<int>(std::strlen(text)) + 1;
  // The terminating zero is written too; 1 only when every byte went out.
  return Write(text, len) == len ? 1 : 0;
}

}  // namespace quillet
