#pragma once
// Shared by the fuzz targets: a scratch folder of this process, removed at
// exit, for the parsers that read files by name.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/TempDir.h"

namespace fuzzkit {

// Little-endian fields taken from the front of an input, then the bytes that
// follow; a field past the end reads as 0. Byte copies are sized exactly, so
// a parser that reads past them is caught.
class InputReader {
 public:
  InputReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  uint32_t Field(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i, ++m_pos)
      v |= m_pos < m_size ? static_cast<uint32_t>(m_data[m_pos]) << (8 * i) : 0u;
    return v;
  }
  size_t Remaining() const { return m_pos < m_size ? m_size - m_pos : 0; }
  std::vector<uint8_t> Bytes(size_t n) {
    n = std::min(n, Remaining());
    std::vector<uint8_t> out(m_data + m_pos, m_data + m_pos + n);
    m_pos += n;
    return out;
  }
  std::vector<uint8_t> Rest() { return Bytes(Remaining()); }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

// A folder of its own for each fuzzing process (jobs run side by side),
// removed at exit.
inline const std::filesystem::path& ScratchDir() {
  static const testsupport::TempDir dir("korvan-fuzz");
  static const std::filesystem::path path = dir.Path();
  return path;
}

// Replaces the file's contents with the bytes; aborts when it cannot, since
// a run on stale contents would be meaningless.
inline std::string WriteScratchFile(const std::filesystem::path& path, const uint8_t* data,
                                    size_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  close(fd);
  return path.string();
}

// Reads every value so that a length or channel count larger than the data
// shows as an out-of-bounds read.
inline int64_t SumValues(const int16_t* data, int64_t count) {
  int64_t sum = 0;
  for (int64_t i = 0; data != nullptr && i < count; ++i) sum += data[i];
  return sum;
}

}  // namespace fuzzkit
