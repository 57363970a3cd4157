/*
 * Reads 16-bit PCM WAV files: Open finds the 'fmt ' and 'data' chunks and checks the format, then
 * Read loads the whole data chunk as interleaved little-endian values. Header errors in Open are
 * reported and leave the reader closed and cleared, so a Read that follows yields no values; only
 * a failed fopen throws out of Open.
 */
#include "voicefx/WAVReader.h"

#include <cstring>
#include <vector>

#include "voicefx/Report.h"
#include "zvac/ZvException.h"

namespace tuvix {

namespace {

// Fields are decoded from little-endian bytes whatever the host's byte order.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

constexpr uint32_t kMaxSampleRate = 768000;

[[noreturn]] void Fail(const char* text) { throw zvac::CZvMessageException(text); }

}  // namespace

WAVReader::~WAVReader() { Close(); }

void WAVReader::Close() {
  if (m_file != nullptr) std::fclose(m_file);
  m_file = nullptr;
}

void WAVReader::Clear() {
  m_format = WaveFormat{};
  m_dataOffset = 0;
  m_frames = m_framesLeft = 0;
}

void WAVReader::Open(const std::string& path) {
  Close();
  Clear();
  m_file = std::fopen(path.c_str(), "rb");
  if (m_file == nullptr) throw zvac::CZvMessageException("WAVReader: fopen");
  try {
    ParseHeader();
  } catch (const zvac::CZvMessageException& e) {
    ReportError(e.GetErrorText());
    Close();
    Clear();
  }
}

void WAVReader::ParseHeader() {
  // The file size bounds the whole chunk walk below, so a size field larger than the file cannot
  // carry a read past its end.
  if (std::fseek(m_file, 0, SEEK_END) != 0) Fail("WAVReader: no 'RIFF'");
  const long fileSize = std::ftell(m_file);
  std::rewind(m_file);
  uint8_t head[12];
  if (fileSize < 12 || std::fread(head, 1, 12, m_file) != 12 || std::memcmp(head, "RIFF", 4) != 0)
    Fail("WAVReader: no 'RIFF'");
  if (std::memcmp(head + 8, "WAVE", 4) != 0) Fail("WAVReader: no 'WAVE'");

  bool haveFormat = false;
  bool haveData = false;
  uint32_t dataBytes = 0;
  long pos = 12;
  // Each chunk starts with an 8-byte header of id and 32-bit size; the walk stops when fewer than
  // 8 bytes remain or a seek or read fails.
  while (fileSize - pos >= 8) {
    uint8_t chunk[8];
    if (std::fseek(m_file, pos, SEEK_SET) != 0 || std::fread(chunk, 1, 8, m_file) != 8) break;
    pos += 8;
    const uint32_t size = Le32(chunk + 4);
    const long left = fileSize - pos;
    // What of the chunk is really in the file.
    const long present = static_cast<long>(size) < left ? static_cast<long>(size) : left;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 14) Fail("WAVReader: 'fmt ' too small");
      uint8_t record[16] = {};
      // Only the first 16 bytes are read; with just 14 the bits field is missing and taken as 8,
      // which then fails the 16-bit check.
      const size_t want = present < 16 ? static_cast<size_t>(present) : 16;
      if (want < 14 || std::fread(record, 1, want, m_file) != want)
        Fail("WAVReader: 'fmt ' too small");
      m_format.formatTag = Le16(record);
      m_format.channels = Le16(record + 2);
      m_format.sampleRate = Le32(record + 4);
      m_format.bytesPerSecond = Le32(record + 8);
      m_format.blockAlign = Le16(record + 12);
      m_format.bitsPerSample = want >= 16 ? Le16(record + 14) : 8;
      if (m_format.formatTag != 1) Fail("WAVReader: can't read compressed");
      if (m_format.bitsPerSample != 16) Fail("WAVReader: 16 bit only");
      if (m_format.channels == 0) Fail("WAVReader: no channels");
      // The rate sizes the saved tail's one-second block: a rate no recorder
      // makes is refused rather than allocated.
      if (m_format.sampleRate == 0 || m_format.sampleRate > kMaxSampleRate)
        Fail("WAVReader: sample rate out of range");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      m_dataOffset = pos;
      dataBytes = static_cast<uint32_t>(present);
      haveData = true;
      // With the format already seen, the walk ends at 'data'; a 'data' that comes before 'fmt '
      // keeps the walk going until the format is found.
      if (haveFormat) break;
    }
    // Chunks are word aligned: an odd size is followed by a pad byte.
    pos += static_cast<long>(size) + (size & 1);
  }
  if (!haveFormat) Fail("WAVReader: no 'fmt '");
  if (!haveData) Fail("WAVReader: no 'data'");
  // Only whole frames count, e.g. 1001 bytes of stereo give 250 frames and the odd tail is
  // dropped.
  m_frames = dataBytes / (uint32_t{m_format.channels} * 2);
  m_framesLeft = m_frames;
  if (std::fseek(m_file, m_dataOffset, SEEK_SET) != 0) Fail("WAVReader: no 'data'");
}

void WAVReader::Read(Array<int16_t>& out) {
  const size_t frameBytes = size_t{m_format.channels} * 2;
  out.Resize(0);
  // A closed reader or an empty data chunk yields no values.
  if (m_file == nullptr || m_frames == 0) return;
  if (std::fseek(m_file, m_dataOffset, SEEK_SET) != 0) Fail("WAVReader: read failed");
  m_framesLeft = m_frames;
  std::vector<uint8_t> bytes(size_t{m_framesLeft} * frameBytes);
  // A short read keeps whatever arrived; it fails only when no frame came and the stream reports
  // an error.
  const size_t got = std::fread(bytes.data(), frameBytes, m_framesLeft, m_file);
  if (got == 0 && std::ferror(m_file)) Fail("WAVReader: read failed");
  m_framesLeft -= static_cast<uint32_t>(got);
  out.Resize(got * m_format.channels);
  // out holds the channel values interleaved, frame after frame.
  for (size_t i = 0; i < out.Count(); ++i) out[i] = static_cast<int16_t>(Le16(&bytes[2 * i]));
}

}  // namespace tuvix
