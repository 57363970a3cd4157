/*
 * Keeps a whole stream in one heap buffer. m_size marks the highest byte written, m_position moves
 * within 0 to m_size, and m_capacity is the allocated length. Writes may grow the buffer, while
 * reads and seeks stop at the size.
 */
#include "waveeditor/document/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace waveeditor {

namespace {

int32_t Limit(int64_t value, int32_t size) {
  // Keeping positions within the written bytes means a write never starts past the size, so no
  // unwritten gap can appear.
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, size));
}

}  // namespace

bool CMemoryStream::Reserve(int32_t capacity) {
  // Old contents are dropped, not copied; a failed allocation leaves capacity 0.
  m_data.reset();
  m_capacity = 0;
  m_position = 0;
  if (capacity > 0) m_data.reset(new (std::nothrow) uint8_t[static_cast<size_t>(capacity)]());
  if (m_data) m_capacity = capacity;
  // The size may not claim bytes the new buffer does not have.
  m_size = std::min(m_size, m_capacity);
  // True for a zero capacity or a successful allocation; a negative capacity allocates nothing and
  // gives false.
  return capacity == 0 || m_data != nullptr;
}

int32_t CMemoryStream::ReadAll() { return m_size; }

int32_t CMemoryStream::Write(const void* data, int32_t count) {
  if (!data || count <= 0) return 0;
  const int64_t needed = int64_t{m_position} + count;
  // Ends past INT32_MAX cannot be written.
  if (needed > INT32_MAX) return 0;
  if (needed > m_capacity) {
    // For example, capacity 100, position 90 and 30 bytes need 120, so the buffer grows to 200.
    const int64_t grown =
        std::min<int64_t>(std::max<int64_t>(2 * int64_t{m_capacity}, needed), INT32_MAX);
    std::unique_ptr<uint8_t[]> bigger(new (std::nothrow) uint8_t[static_cast<size_t>(grown)]());
    if (!bigger) return 0;
    // Only the written bytes are carried over; the rest of the new buffer is zeroed.
    if (m_size > 0) std::memcpy(bigger.get(), m_data.get(), static_cast<size_t>(m_size));
    m_data = std::move(bigger);
    m_capacity = static_cast<int32_t>(grown);
  }
  std::memcpy(m_data.get() + m_position, data, static_cast<size_t>(count));
  m_position = static_cast<int32_t>(needed);
  m_size = std::max(m_size, m_position);
  return count;
}

int32_t CMemoryStream::GetSize() { return m_size; }

const uint8_t* CMemoryStream::GetBuffer() { return m_data.get(); }

int32_t CMemoryStream::Read(void* buffer, int32_t count) {
  if (!buffer || count <= 0 || m_position >= m_size) return 0;
  // Reads near the end return fewer bytes than asked.
  const int32_t n = std::min(count, m_size - m_position);
  std::memcpy(buffer, m_data.get() + m_position, static_cast<size_t>(n));
  m_position += n;
  return n;
}

void CMemoryStream::Seek(int32_t position) { m_position = Limit(position, m_size); }

void CMemoryStream::SeekRelative(int32_t offset) {
  m_position = Limit(int64_t{m_position} + offset, m_size);
}

void CMemoryStream::ReadLine(std::string& text) {
  text.clear();
  if (m_position >= m_size) return;
  const auto* start = reinterpret_cast<const char*>(m_data.get() + m_position);
  // The terminator is searched for only within the written bytes.
  const auto* end =
      static_cast<const char*>(std::memchr(start, 0, static_cast<size_t>(m_size - m_position)));
  const int32_t length = end ? static_cast<int32_t>(end - start) : m_size - m_position;
  text.assign(start, static_cast<size_t>(length));
  m_position += end ? length + 1 : length;
}

int32_t CMemoryStream::Tell() { return m_position; }

bool CMemoryStream::AtEnd() { return m_position >= m_size; }

std::string StreamName(const plivor::CFileStream& stream) {
  // A memory stream has no file path, so its given name is used.
  const auto* memory = dynamic_cast<const CMemoryStream*>(&stream);
  return memory ? memory->GetName() : stream.GetPath();
}

}  // namespace waveeditor
