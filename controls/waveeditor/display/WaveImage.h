// RIFF WAVE images held whole in memory: which are accepted, where their
// samples lie, and the 44-byte header the control writes. All numbers in
// the files are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plivor {
class CFileStream;
}

namespace waveeditor {

// What an accepted image holds. The samples are 16-bit signed values,
// interleaved when stereo, from `dataOffset` on.
struct WaveFormat {
  int16_t bits = 0;
  int16_t channels = 0;
  bool stereo = false;
  int32_t frames = 0;
  uint32_t dataSize = 0;  // bytes of samples present in the image
  uint32_t rate = 0;
  size_t dataOffset = 0;
};

// Reads the header fields. The image must start "RIFF", "WAVE", "fmt " with a
// format of at least 16 bytes, 1 or 2 channels and 8 or more bits a sample;
// its "data" chunk is found after the format, walking past other chunks
// ("LIST", "fact"), and must start inside the image; the data size counts
// only the bytes present. frames = data size / (bits / 8) / channels.
bool ParseWaveImage(const uint8_t* image, size_t size, WaveFormat& format);
// Parse, then the control's format filter: 16 bits a sample (any rate).
bool AcceptWaveImage(const uint8_t* image, size_t size, WaveFormat& format);
// The 44-byte canonical header (PCM, a 16-byte format) for `dataSize` bytes of
// samples, written at the stream's position; true when all 44 bytes went out.
// A data size that the RIFF size cannot hold is refused.
bool WriteWaveHeader(plivor::CFileStream& stream, uint32_t dataSize, int channels, int rate,
                     int bits);

inline constexpr int32_t kWaveHeaderSize = 44;

}  // namespace waveeditor
