// Byte builders and small fixtures shared by the wave editor tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/Files.h"

namespace wavetest {

using Bytes = std::string;

inline Bytes U16(uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
inline Bytes U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }

// A RIFF/WAVE image built chunk by chunk; sizes are declared as given.
class WavBuilder {
 public:
  WavBuilder& Chunk(const char* tag, const Bytes& body, int64_t declared = -1) {
    m_body +=
        Bytes(tag, 4) +
        U32(static_cast<uint32_t>(declared < 0 ? static_cast<int64_t>(body.size()) : declared)) +
        body;
    return *this;
  }
  // A PCM format chunk of `size` bytes (16 and more: zeros follow).
  WavBuilder& Fmt(int channels, uint32_t rate = 44100, int bits = 16, uint32_t size = 16) {
    const uint32_t align = static_cast<uint32_t>(channels * bits / 8);
    Bytes f = U16(1) + U16(static_cast<uint32_t>(channels)) + U32(rate) + U32(rate * align) +
              U16(align) + U16(static_cast<uint32_t>(bits));
    f.resize(size, '\0');
    return Chunk("fmt ", f);
  }
  WavBuilder& Data(const std::vector<int16_t>& values, int64_t declared = -1) {
    Bytes d;
    for (int16_t v : values) d += U16(static_cast<uint16_t>(v));
    return Chunk("data", d, declared);
  }
  WavBuilder& Raw(const Bytes& bytes) {
    m_body += bytes;
    return *this;
  }
  Bytes Build() const {
    return "RIFF" + U32(static_cast<uint32_t>(m_body.size() + 4)) + "WAVE" + m_body;
  }

 private:
  Bytes m_body;
};

// A canonical 16-bit WAV of the values (interleaved when stereo).
inline Bytes Wav(const std::vector<int16_t>& values, int channels = 1, uint32_t rate = 44100) {
  return WavBuilder().Fmt(channels, rate).Data(values).Build();
}

// v[i] = start + i, wrapping in 16 bits.
inline std::vector<int16_t> Ramp(size_t n, int start = 0) {
  std::vector<int16_t> v(n);
  for (size_t i = 0; i < n; ++i)
    v[i] = static_cast<int16_t>(static_cast<uint16_t>(start + static_cast<int>(i)));
  return v;
}

inline std::string WriteWav(const std::string& path, const std::vector<int16_t>& values,
                            int channels = 1, uint32_t rate = 44100) {
  testsupport::WriteFile(path, Wav(values, channels, rate));
  return path;
}

}  // namespace wavetest
