#include "sound/WaveFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "sound/RegularFile.h"

namespace vandrel {

namespace {

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

struct DataChunk {
  size_t offset = 0;
  size_t size = 0;
};

// Walks the RIFF chunks of a mapped file. Failures: 0 not RIFF, 1 not WAVE,
// 2 "fmt " shorter than 14 bytes, 3 not PCM, 4 no "fmt ", 5 no "data".
// Answers -1 on success with the last "data" chunk, clamped to the file.
int ReadRiff(const uint8_t* view, size_t size, WaveFile::Format& format, DataChunk& data) {
  if (size < 4 || std::memcmp(view, "RIFF", 4) != 0) return 0;
  if (size < 12 || std::memcmp(view + 8, "WAVE", 4) != 0) return 1;
  format.bitsPerSample = 0;  // no "fmt " read yet
  bool haveFmt = false, haveData = false;
  size_t pos = 12;
  while (size - pos >= 8) {
    const uint8_t* chunk = view + pos;
    const uint64_t chunkSize = ReadU32(chunk + 4);
    const size_t body = pos + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 14) return 2;
      const size_t want = chunkSize >= 16 ? 16 : static_cast<size_t>(chunkSize);
      if (size - body < want) break;  // the file ends inside the chunk
      uint8_t raw[16];
      std::memset(raw, 0, sizeof raw);
      std::memcpy(raw, view + body, want);
      if (ReadU16(raw) != 1) return 3;
      format.formatTag = ReadU16(raw);
      format.channels = ReadU16(raw + 2);
      format.framesPerSecond = ReadU32(raw + 4);
      format.bytesPerSecond = ReadU32(raw + 8);
      format.blockAlign = ReadU16(raw + 12);
      if (want == 16)
        format.bitsPerSample = ReadU16(raw + 14);
      else if (want == 15)
        format.bitsPerSample = raw[14];
      haveFmt = format.bitsPerSample != 0;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data.offset = body;
      data.size = static_cast<size_t>(chunkSize);
      haveData = true;
    }
    // The next chunk starts right after this one (its declared size, whatever
    // part of it was read). Writers pad odd chunks with a zero byte; chunk
    // names never start with one, so a zero there is taken as padding.
    const uint64_t next = body + chunkSize;
    if (next >= size) break;
    pos = static_cast<size_t>(next);
    if ((chunkSize & 1) != 0 && view[pos] == 0) ++pos;
  }
  if (!haveFmt) return 4;
  if (!haveData) return 5;
  // A "data" size that runs past the end of the file is cut to the file.
  if (data.offset > size) data.offset = size;
  if (data.size > size - data.offset) data.size = size - data.offset;
  return -1;
}

}  // namespace

WaveFile::~WaveFile() { Close(); }

void WaveFile::Unmap() {
  if (m_view != nullptr) munmap(m_view, m_viewSize);
  m_view = nullptr;
  m_viewSize = 0;
  m_data = nullptr;
  m_aligned.clear();
  m_aligned.shrink_to_fit();
}

void WaveFile::Close() {
  Unmap();
  m_length = 0;
}

bool WaveFile::Open(const std::string& path) {
  Close();
  m_changed = true;
  m_format = Format{};

  const int fd = OpenRegularFileForReading(path);
  if (fd < 0) return false;
  const int64_t fileSize = OpenFileSize(fd);
  void* view = MAP_FAILED;
  if (fileSize > 0)
    view = mmap(nullptr, static_cast<size_t>(fileSize), PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping keeps the file; the descriptor is not needed any more.
  close(fd);
  if (view == MAP_FAILED) return false;
  m_view = view;
  m_viewSize = static_cast<size_t>(fileSize);

  const auto* bytes = static_cast<const uint8_t*>(m_view);
  DataChunk chunk;
  const bool ok = ReadRiff(bytes, m_viewSize, m_format, chunk) < 0 &&
                  m_format.bitsPerSample == 16 &&
                  (m_format.channels == 1 || m_format.channels == 2) &&
                  m_format.blockAlign == 2 * m_format.channels && m_format.framesPerSecond != 0;
  if (!ok) {
    Unmap();
    m_format = Format{};
    return false;
  }

  if (chunk.offset % alignof(int16_t) == 0) {
    m_data = reinterpret_cast<const int16_t*>(bytes + chunk.offset);
  } else {
    // Samples are read as 16-bit values: a data chunk at an odd offset
    // (left by an odd chunk without padding) is copied once.
    m_aligned.resize(chunk.size / 2);
    if (!m_aligned.empty())  // a chunk shorter than one value leaves nothing to copy
      std::memcpy(m_aligned.data(), bytes + chunk.offset, m_aligned.size() * 2);
    m_data = m_aligned.data();
  }
  const size_t frames = chunk.size / m_format.blockAlign;
  m_length = frames > INT32_MAX ? INT32_MAX : static_cast<int32_t>(frames);
  return true;
}

}  // namespace vandrel
