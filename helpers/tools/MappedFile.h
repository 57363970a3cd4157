// Files mapped into memory: a source read in place, and a destination created
// (or opened) at a given size and written in place. Every descriptor and
// mapping is released when the object goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zvtool {

// Error steps of the wave file utilities.
enum Step : int32_t {
  kCannotOpen = 1,    // a file cannot be opened or created
  kCannotMap = 3,     // a view of a file cannot be mapped
  kTooShort = 4,      // a file is shorter than its 44-byte header
  kCannotResize = 5,  // the destination cannot be created or resized
};

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps a regular file read-only; 0 or an error step. An empty file is
  // opened with no view.
  int32_t OpenRead(const std::string& path);
  // Creates (replacing) or, with keep, opens the file for writing, sizes it
  // to `size` bytes and maps it; 0 or an error step.
  int32_t OpenWrite(const std::string& path, uint64_t size, bool keep = false);

  const uint8_t* Data() const { return m_data; }
  uint8_t* Data() { return m_data; }
  uint64_t Size() const { return m_size; }

 private:
  int m_fd = -1;
  uint8_t* m_data = nullptr;
  uint64_t m_size = 0;
};

// Little-endian fields of a header.
uint32_t ReadU32(const uint8_t* at);
void WriteU32(uint8_t* at, uint32_t value);
uint16_t ReadU16(const uint8_t* at);
void WriteU16(uint8_t* at, uint16_t value);

}  // namespace zvtool
