#include "WaveFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "RegularFile.h"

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
  if (size < 4 || std::memcmp(view, "RIFF", 4) != 0)
    return 0;
  if (size < 12 || std::memcmp(view + 8, "WAVE", 4) != 0)
    return 1;
  format.bitsPerSample = 0;  // no "fmt " read yet
  bool haveFmt = false, haveData = false;
  size_t pos = 12;
  while (size - pos >= 8) {
    const uint8_t* chunk = view + pos;
    const uint64_t chunkSize = ReadU32(chunk + 4);
    const size_t body = pos + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 14)
        return 2;
      const size_t want = chunkSize >= 16 ? 16 : static_cast<size_t>(chunkSize);
      if (size - body < want)
        break;  // the file ends inside the chunk
      uint8_t raw[16];
      std::memset(raw, 0, sizeof raw);
      std::memcpy(raw, view + body, want);
      if (ReadU16(raw) != 1)
        return 3;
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
    if (next >= size)
      break;
    pos = static_cast<size_t>(next);
    if ((chunkSize & 1) != 0 && view[pos] == 0)
      ++pos;
  }
  if (!haveFmt)
    return 4;
  if (!haveData)
    return 5;
  // A "data" size that runs past the end of the file is cut to the file.
  if (data.offset > size)
    data.offset = size;
  if (data.size > size - data.offset)
    data.size = size - data.offset;
  return -1;
}

}  // namespace

WaveFile::~WaveFile() { Close(); }

void WaveFile::Unmap() {
  if (view_ != nullptr)
    munmap(view_, viewSize_);
  view_ = nullptr;
  viewSize_ = 0;
  data_ = nullptr;
  aligned_.clear();
  aligned_.shrink_to_fit();
}

void WaveFile::Close() {
  Unmap();
  length_ = 0;
}

bool WaveFile::Open(const std::string& path) {
  Close();
  changed_ = true;
  format_ = Format{};

  const int fd = OpenRegularFileForReading(path);
  if (fd < 0)
    return false;
  const int64_t fileSize = OpenFileSize(fd);
  void* view = MAP_FAILED;
  if (fileSize > 0)
    view = mmap(nullptr, static_cast<size_t>(fileSize), PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping keeps the file; the descriptor is not needed any more.
  close(fd);
  if (view == MAP_FAILED)
    return false;
  view_ = view;
  viewSize_ = static_cast<size_t>(fileSize);

  const auto* bytes = static_cast<const uint8_t*>(view_);
  DataChunk chunk;
  const bool ok = ReadRiff(bytes, viewSize_, format_, chunk) < 0 && format_.bitsPerSample == 16 &&
                  (format_.channels == 1 || format_.channels == 2) &&
                  format_.blockAlign == 2 * format_.channels && format_.framesPerSecond != 0;
  if (!ok) {
    Unmap();
    format_ = Format{};
    return false;
  }

  if (chunk.offset % alignof(int16_t) == 0) {
    data_ = reinterpret_cast<const int16_t*>(bytes + chunk.offset);
  } else {
    // Samples are read as 16-bit values: a data chunk at an odd offset
    // (left by an odd chunk without padding) is copied once.
    aligned_.resize(chunk.size / 2);
    if (!aligned_.empty())  // a chunk shorter than one value leaves nothing to copy
      std::memcpy(aligned_.data(), bytes + chunk.offset, aligned_.size() * 2);
    data_ = aligned_.data();
  }
  const size_t frames = chunk.size / format_.blockAlign;
  length_ = frames > INT32_MAX ? INT32_MAX : static_cast<int32_t>(frames);
  return true;
}
