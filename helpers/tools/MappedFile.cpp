/*
 * Opens a file, rejects anything but a regular file, and maps it shared. Reading maps it
 * read-only; writing maps it read-write after sizing it with ftruncate. The destructor unmaps and
 * closes whatever was acquired, including a descriptor left open by a failed open. Little-endian
 * field helpers follow.
 */
#include "tools/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>

namespace zvtool {

MappedFile::~MappedFile() {
  if (m_data != nullptr) munmap(m_data, static_cast<size_t>(m_size));
  if (m_fd >= 0) close(m_fd);
}

int32_t MappedFile::OpenRead(const std::string& path) {
  // O_NONBLOCK keeps the open of a FIFO from waiting before fstat rejects it.
  m_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (m_fd < 0) return kCannotOpen;
  struct stat info {};
  // Only regular files: a FIFO or device would block or never end.
  if (fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) return kCannotOpen;
  m_size = static_cast<uint64_t>(info.st_size);
  // A zero-length mmap fails, so an empty file stays open with no view.
  if (m_size == 0) return 0;
  if (m_size > std::numeric_limits<size_t>::max()) return kCannotMap;
  void* view = mmap(nullptr, static_cast<size_t>(m_size), PROT_READ, MAP_SHARED, m_fd, 0);
  if (view == MAP_FAILED) {
    m_size = 0;
    return kCannotMap;
  }
  m_data = static_cast<uint8_t*>(view);
  return 0;
}

int32_t MappedFile::OpenWrite(const std::string& path, uint64_t size, bool keep) {
  // Without keep, O_TRUNC drops the old contents and ftruncate then makes a zero-filled file.
  m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | (keep ? 0 : O_TRUNC), 0644);
  if (m_fd < 0) return kCannotOpen;
  struct stat info {};
  if (fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) return kCannotOpen;
  if (size > static_cast<uint64_t>(std::numeric_limits<off_t>::max()) ||
      size > std::numeric_limits<size_t>::max() || ftruncate(m_fd, static_cast<off_t>(size)) != 0)
    return kCannotResize;
  if (size == 0) return 0;
  void* view =
      mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
  if (view == MAP_FAILED) return kCannotMap;
  m_data = static_cast<uint8_t*>(view);
  m_size = size;
  return 0;
}

uint32_t ReadU32(const uint8_t* at) {
  // Bytes 01 02 03 04 read as 0x04030201.
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

void WriteU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint16_t ReadU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

void WriteU16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace zvtool
