/*
 * Serves one table entry's bytes as a read-only stream. Open keeps a pointer into the table's
 * bytes, and Read, ReadLine and Seek move a single position within 0 .. size. The table and the
 * type are kept so that OpenSibling can open another entry of the same type, so the table must
 * outlive the stream.
 */
#include "animator/graphics/ResourceStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "zvac/ZvException.h"

namespace animator {

void ZvResourceStream::Open(const char* name, const char* type, const ZvResourceTable& instance) {
  const ZvResourceEntry* found = nullptr;
  // With a null name or type the search is skipped and Open throws as not found. Of several
  // matching entries, the last one is taken.
  for (size_t i = 0; i < instance.count && name && type; ++i) {
    const ZvResourceEntry& e = instance.entries[i];
    if (std::strcmp(e.name, name) == 0 && std::strcmp(e.type, type) == 0) found = &e;
  }
  if (!found) ZV_THROW_SYSTEM_CODE(ENOENT);
  m_data = found->data;
  m_size = found->size;
  m_position = 0;
  // An empty resource is at its end from the start.
  m_nEOF = m_size == 0 ? 1 : 0;
  m_type = type;
  m_instance = &instance;
  m_path = name;
}

zvac::ZvStream* ZvResourceStream::OpenSibling(const char* name) {
  if (!m_instance) return nullptr;
  // The caller owns the returned stream, and only a not-found exception turns into null.
  auto sibling = std::make_unique<ZvResourceStream>();
  try {
    sibling->Open(name, m_type.c_str(), *m_instance);
  } catch (const zvac::CZvSystemException&) {
    return nullptr;
  }
  return sibling.release();
}

void ZvResourceStream::Close() {
  m_data = nullptr;
  m_size = m_position = 0;
  m_nEOF = 1;
}

int ZvResourceStream::Read(void* buffer, int count) {
  if (count <= 0 || m_position >= m_size) {
    if (m_position >= m_size) m_nEOF = 1;
    return 0;
  }
  const uint32_t n = std::min(static_cast<uint32_t>(count), m_size - m_position);
  std::memcpy(buffer, m_data + m_position, n);
  m_position += n;
  if (m_position >= m_size) m_nEOF = 1;
  return static_cast<int>(n);
}

void ZvResourceStream::ReadLine(zvac::ZvString& line) {
  bool ended = false;
  while (!ended && m_position < m_size) {
    char c = static_cast<char>(m_data[m_position++]);
    if (c == '\r') {
      // A carriage return as the very last byte ends the line and is dropped.
      if (m_position >= m_size) break;
      c = static_cast<char>(m_data[m_position++]);
      if (c == '\n') break;
    }
    // A zero byte ends the line, also right after a carriage return.
    ended = c == '\0';
    if (!ended) line.Append(c);
  }
  if (m_position >= m_size) m_nEOF = 1;
}

int64_t ZvResourceStream::Seek(long offset, int from) {
  // From 0 counts from the start, 1 from the position, and anything else from the end. With size
  // 10, Seek(-3, 2) gives 7, and Seek(5, 1) from 8 gives 10 and sets end of file.
  const int64_t base = from == 0 ? 0 : from == 1 ? m_position : m_size;
  const int64_t to = std::clamp<int64_t>(base + offset, 0, m_size);
  m_position = static_cast<uint32_t>(to);
  m_nEOF = m_position >= m_size ? 1 : 0;
  return m_position;
}

}  // namespace animator
