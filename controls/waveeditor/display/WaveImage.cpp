#include "waveeditor/display/WaveImage.h"

#include <algorithm>
#include <cstring>

#include "gltoolkit/resources/FileStream.h"

namespace waveeditor {

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

void PutU16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(uint8_t* p, uint32_t v) {
  PutU16(p, v & 0xFFFF);
  PutU16(p + 2, v >> 16);
}

constexpr size_t kFmtFieldsEnd = 36;  // channel count to bits a sample
constexpr int16_t kBitsFilter = 16;
constexpr int32_t kRateFilter = -44100;  // a rate filter applies only when positive

}  // namespace

bool ParseWaveImage(const uint8_t* image, size_t size, WaveFormat& format) {
  if (!image || size < kFmtFieldsEnd || !Tag(image, "RIFF") || !Tag(image + 8, "WAVE"))
    return false;
  // The format: the first "fmt " chunk, as the engine's reader finds it
  // (recorders put JUNK, bext or other chunks before it). Odd chunks are
  // padded with a zero byte, which is skipped (chunk names never start with
  // one).
  uint64_t fmt = 12;
  while (fmt + 8 <= size && !Tag(image + fmt, "fmt ")) {
    const uint64_t chunkSize = U32(image + fmt + 4);
    fmt += 8 + chunkSize;
    if ((chunkSize & 1) && fmt < size && image[fmt] == 0) ++fmt;
  }
  if (fmt + (kFmtFieldsEnd - 12) > size) return false;
  const uint64_t fmtSize = U32(image + fmt + 4);
  const uint16_t channels = U16(image + fmt + 10);
  const uint16_t bits = U16(image + fmt + 22);
  // Fewer than 8 bits would give no whole bytes to divide by; more than two
  // channels have no place in the control's readers.
  if (fmtSize < 16 || channels == 0 || channels > 2 || bits < 8) return false;

  // The data chunk: the first one after the format.
  uint64_t pos = fmt + 8 + fmtSize;
  if ((fmtSize & 1) && pos < size && image[pos] == 0) ++pos;
  while (pos + 8 <= size && !Tag(image + pos, "data")) {
    const uint64_t chunkSize = U32(image + pos + 4);
    pos += 8 + chunkSize;
    if ((chunkSize & 1) && pos < size && image[pos] == 0) ++pos;
  }
  if (pos + 8 > size) return false;

  const size_t dataOffset = static_cast<size_t>(pos + 8);
  const uint32_t dataSize =
      static_cast<uint32_t>(std::min<uint64_t>(U32(image + pos + 4), size - dataOffset));
  format.bits = static_cast<int16_t>(std::min<uint16_t>(bits, INT16_MAX));
  format.channels = static_cast<int16_t>(channels);
  format.stereo = channels > 1;
  format.frames =
      static_cast<int32_t>(std::min<uint64_t>(dataSize / (bits / 8u) / channels, INT32_MAX));
  format.dataSize = dataSize;
  format.rate = U32(image + fmt + 12);
  format.dataOffset = dataOffset;
  return true;
}

bool AcceptWaveImage(const uint8_t* image, size_t size, WaveFormat& format) {
  if (!ParseWaveImage(image, size, format)) return false;
  format.stereo = format.channels > 1;
  const bool rateOk = kRateFilter <= 0 || format.rate == static_cast<uint32_t>(kRateFilter);
  return rateOk && format.bits == kBitsFilter;
}

bool WriteWaveHeader(plivor::CFileStream& stream, uint32_t dataSize, int channels, int rate,
                     int bits) {
  if (dataSize > UINT32_MAX - 36 || channels <= 0 || channels > 0xFFFF || bits <= 0 ||
      bits > 0xFFFF || rate < 0)
    return false;
  uint8_t h[kWaveHeaderSize];
  std::memcpy(h, "RIFF", 4);
  PutU32(h + 4, dataSize + 36);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  PutU32(h + 16, 16);
  PutU16(h + 20, 1);
  PutU16(h + 22, static_cast<uint32_t>(channels));
  PutU32(h + 24, static_cast<uint32_t>(rate));
  PutU32(h + 28, static_cast<uint32_t>(int64_t{channels} * bits * rate / 8));
  PutU16(h + 32, static_cast<uint32_t>(channels * bits / 8));
  PutU16(h + 34, static_cast<uint32_t>(bits));
  std::memcpy(h + 36, "data", 4);
  PutU32(h + 40, dataSize);
  return stream.Write(h, kWaveHeaderSize) == kWaveHeaderSize;
}

}  // namespace waveeditor
