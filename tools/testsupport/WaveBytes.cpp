/*
 * Writes and reads 16-bit PCM WAV files with the fixed 44-byte header, little-endian throughout,
 * through Put and Get, which append or read one to four bytes low byte first. Both sides use the
 * same offsets: format tag at 20, channels at 22, rate at 24, bits at 34, data size at 40, samples
 * from 44. ReadWaveBytes accepts only that layout.
 */
#include "testsupport/WaveBytes.h"

#include <algorithm>

namespace testsupport {

namespace {

// Appends the low `bytes` bytes of value, low byte first: 0x1234 with 2 appends 0x34 then 0x12.
void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

uint32_t Get(const std::string& in, size_t at, int bytes) {
  uint32_t value = 0;
  // Each byte goes through uint8_t first, so a char above 0x7F does not sign-extend into the
  // higher bits.
  for (int i = 0; i < bytes; ++i) value |= uint32_t{static_cast<uint8_t>(in[at + i])} << (8 * i);
  return value;
}

}  // namespace

std::string WaveBytes(const std::vector<int16_t>& samples, int channels, int rate) {
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data.
  Put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);
  Put(out, 1, 2);
  Put(out, static_cast<uint32_t>(channels), 2);
  Put(out, static_cast<uint32_t>(rate), 4);
  // Byte rate is rate * channels * 2: 44100 Hz stereo gives 176400, and the block align after it
  // is 4.
  Put(out, static_cast<uint32_t>(rate * channels * 2), 4);
  Put(out, static_cast<uint32_t>(channels * 2), 2);
  Put(out, 16, 2);
  out += "data";
  Put(out, dataBytes, 4);
  // The uint16_t cast keeps the two's-complement bits, so -1 is written as FF FF.
  for (int16_t s : samples) Put(out, static_cast<uint16_t>(s), 2);
  return out;
}

WaveData ReadWaveBytes(const std::string& bytes) {
  WaveData wave;
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 ||
      bytes.compare(8, 8, "WAVEfmt ") != 0 || bytes.compare(36, 4, "data") != 0 ||
      Get(bytes, 20, 2) != 1 || Get(bytes, 34, 2) != 16)
    return wave;
  // A data size larger than the bytes present is cut to what is there, and an odd trailing byte is
  // dropped by the halving below.
  const size_t dataBytes = std::min<size_t>(Get(bytes, 40, 4), bytes.size() - 44);
  wave.channels = static_cast<int>(Get(bytes, 22, 2));
  wave.rate = static_cast<int>(Get(bytes, 24, 4));
  wave.samples.resize(dataBytes / 2);
  for (size_t i = 0; i < wave.samples.size(); ++i)
    wave.samples[i] = static_cast<int16_t>(Get(bytes, 44 + 2 * i, 2));
  return wave;
}

}  // namespace testsupport
