// Byte builders and small fixtures shared by the wave editor tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Canvas.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "waveeditor/display/PixelTarget.h"

#include <gtest/gtest.h>

namespace waveeditor::test {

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

// 24-bit pixel memory with rows of a 4-byte stride, black at first.
struct Surface {
  Surface(int32_t w, int32_t h)
      : width(w), height(h), stride((w * 3 + 3) & ~3), pixels(size_t(stride) * h, 0) {}
  waveeditor::PaintArea Area() { return {pixels.data(), width, height, stride}; }
  uint32_t Pixel(int32_t x, int32_t y) const {
    const uint8_t* p = &pixels[size_t(y) * stride + size_t(x) * 3];
    return p[0] | p[1] << 8 | p[2] << 16;
  }
  // Rows of column x in that colour.
  std::vector<int32_t> Rows(int32_t x, uint32_t colour) const {
    std::vector<int32_t> rows;
    for (int32_t y = 0; y < height; ++y)
      if (Pixel(x, y) == colour) rows.push_back(y);
    return rows;
  }
  void SavePng(const std::string& name) const {
    const std::string path = testsupport::ScreenshotPath(name);
    if (path.empty()) return;
    platform::gfx::Canvas canvas(width, height);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t c = Pixel(x, y);
        canvas.setPixel(x, y, platform::gfx::rgb(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)));
      }
    EXPECT_TRUE(canvas.savePng(path)) << path;
  }
  int32_t width, height, stride;
  std::vector<uint8_t> pixels;
};

// A 24-bit BMP (rows bottom first) of width x height; pixel(x, y) gives
// the colour of picture row y from the top.
template <class F>
Bytes Bmp(int32_t width, int32_t height, F pixel) {
  const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  Bytes rows;
  for (int32_t y = height - 1; y >= 0; --y) {
    Bytes row;
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t c = pixel(x, y);
      row += {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
              static_cast<char>((c >> 16) & 0xFF)};
    }
    row.resize(stride, '\0');
    rows += row;
  }
  const Bytes info = U32(40) + U32(static_cast<uint32_t>(width)) +
                     U32(static_cast<uint32_t>(height)) + U16(1) + U16(24) + U32(0) +
                     U32(static_cast<uint32_t>(rows.size())) + U32(2835) + U32(2835) + U32(0) +
                     U32(0);
  return "BM" + U32(static_cast<uint32_t>(54 + rows.size())) + U32(0) + U32(54) + info + rows;
}

}  // namespace waveeditor::test
