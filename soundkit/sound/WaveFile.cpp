#include "sound/WaveFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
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

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The sub-format identifier of an extensible header after its first two bytes
// (which hold the plain format tag); the same for every plain tag.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The plain format tag of a "fmt " body: an extensible header names it in its
// sub-format (0 when that is missing or not one of the plain tags).
uint16_t PlainFormatTag(const uint8_t* body, size_t size) {
  const uint16_t tag = ReadU16(body);
  if (tag != kFormatExtensible) return tag;
  if (size < 40 || std::memcmp(body + 26, kSubFormatTail, sizeof kSubFormatTail) != 0) return 0;
  return ReadU16(body + 24);
}

std::string UnsupportedTag(uint16_t tag) {
  if (tag == kFormatFloat) return "Floating-point WAV files are not supported";
  return "Compressed WAV files are not supported";
}

// Walks the RIFF chunks of a mapped file. Answers the reason the file cannot
// be read, or an empty text with the last "data" chunk, clamped to the file.
std::string ReadRiff(const uint8_t* view, size_t size, WaveFile::Format& format, DataChunk& data) {
  if (size < 12 || std::memcmp(view, "RIFF", 4) != 0 || std::memcmp(view + 8, "WAVE", 4) != 0)
    return "The file is not a WAV file";
  format.bitsPerSample = 0;  // no "fmt " read yet
  bool haveFmt = false, haveData = false;
  size_t pos = 12;
  while (size - pos >= 8) {
    const uint8_t* chunk = view + pos;
    const uint64_t chunkSize = ReadU32(chunk + 4);
    const size_t body = pos + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 14) return "The WAV file's format description is damaged";
      const size_t want = chunkSize >= 16 ? 16 : static_cast<size_t>(chunkSize);
      if (size - body < want) break;  // the file ends inside the chunk
      uint8_t raw[16];
      std::memset(raw, 0, sizeof raw);
      std::memcpy(raw, view + body, want);
      const size_t whole = std::min<uint64_t>(chunkSize, size - body);
      const uint16_t tag = PlainFormatTag(view + body, whole);
      if (tag != kFormatPcm) return UnsupportedTag(tag);
      format.formatTag = tag;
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
  if (!haveFmt) return "The WAV file has no format description";
  if (!haveData) return "The WAV file holds no sound data";
  // A "data" size that runs past the end of the file is cut to the file.
  if (data.offset > size) data.offset = size;
  if (data.size > size - data.offset) data.size = size - data.offset;
  return {};
}

// Why a PCM format is not one the samples take, or an empty text.
std::string CheckPcm(const WaveFile::Format& f) {
  if (f.bitsPerSample != 16)
    return std::to_string(f.bitsPerSample) + "-bit WAV files are not supported";
  if (f.channels != 1 && f.channels != 2)
    return "WAV files with " + std::to_string(f.channels) + " channels are not supported";
  if (f.blockAlign != 2 * f.channels)
    return "The WAV file's frame size does not match its channels";
  if (f.framesPerSecond == 0) return "The WAV file gives no sample rate";
  return {};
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
  m_error.clear();
}

bool WaveFile::Open(const std::string& path) {
  Close();
  m_changed = true;
  m_format = Format{};

  const int fd = OpenRegularFileForReading(path);
  if (fd < 0) {
    m_error = "The file cannot be opened";
    return false;
  }
  const int64_t fileSize = OpenFileSize(fd);
  void* view = MAP_FAILED;
  if (fileSize > 0)
    view = mmap(nullptr, static_cast<size_t>(fileSize), PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping keeps the file; the descriptor is not needed any more.
  close(fd);
  if (view == MAP_FAILED) {
    m_error = fileSize == 0 ? "The file is empty" : "The file cannot be read";
    return false;
  }
  m_view = view;
  m_viewSize = static_cast<size_t>(fileSize);

  const auto* bytes = static_cast<const uint8_t*>(m_view);
  DataChunk chunk;
  m_error = ReadRiff(bytes, m_viewSize, m_format, chunk);
  if (m_error.empty()) m_error = CheckPcm(m_format);
  if (!m_error.empty()) {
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
