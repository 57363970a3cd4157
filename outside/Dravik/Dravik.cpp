/*
 * Draws a WAV file's waveform into a caller's 32-bit pixel buffer. DrawWave first checks the
 * picture, fills it with the background, then reads the file through WaveFile. For each column it
 * finds the lowest and highest sample over that column's stretch of frames, across all channels,
 * and fills the rows between them. It draws the zero line last. The two exported routines forward
 * to DrawWave; the plain one uses fixed colours and no contrast.
 */
#include "Dravik/Dravik.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "sound/WaveFile.h"
#include "zvac/Export.h"
#include "zvac/files/ZvPath.h"

namespace dravik {

namespace {

// A colour number (red in the lowest byte) as a pixel (red in bits 16-23).
uint32_t Pixel(uint32_t colour) {
  // Alpha is forced opaque and red and blue swap places, so kForeColour 0x50C030 becomes
  // 0xFF30C050.
  const uint32_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
  return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

class Picture {
 public:
  Picture(uint8_t* pixels, int32_t width, int32_t height, int32_t pitch)
      : m_pixels(pixels), m_width(width), m_height(height), m_pitch(pitch) {}
  void Set(int32_t x, int32_t y, uint32_t pixel) {
    // Set is the only writer, so callers may pass rows or columns outside the picture.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    // The offset is widened to 64 bits so y * pitch cannot overflow, and memcpy stores to rows of
    // any alignment.
    std::memcpy(m_pixels + int64_t(y) * m_pitch + int64_t(x) * 4, &pixel, 4);
  }
  void Column(int32_t x, int32_t top, int32_t bottom, uint32_t pixel) {
    // When top is below bottom after clamping, the loop draws nothing.
    for (int32_t y = std::max(top, 0); y <= std::min(bottom, m_height - 1); ++y) Set(x, y, pixel);
  }

 private:
  uint8_t* m_pixels;
  int32_t m_width, m_height, m_pitch;
};

}  // namespace

void DrawWave(const char* path, uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
              uint32_t fore, uint32_t zero, uint32_t back, float contrast) {
  // Each row must hold width * 4 bytes; the product is widened so a large width cannot overflow.
  if (pixels == nullptr || width < 2 || height < 2 || pitch < 0 ||
      int64_t(pitch) < int64_t(width) * 4)
    return;
  Picture picture(pixels, width, height, pitch);
  const uint32_t backPixel = Pixel(back), forePixel = Pixel(fore), zeroPixel = Pixel(zero);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) picture.Set(x, y, backPixel);

  // For height 50, middle is row 25 and reach is min(25, 24) = 24.
  const int32_t middle = height / 2;
  // The same reach above and below the zero line.
  const int32_t reach = std::min(middle, height - 1 - middle);
  vandrel::WaveFile file;
  // Paths written with "\" are read as well.
  if (path != nullptr && file.Open(zvac::ZvNativePath(path).GetText())) {
    const int16_t* data = file.GetData();
    const int64_t frames = file.GetLength();
    const int64_t channels = file.GetChannels();
    // A NaN or infinite contrast counts as 0; the floor of 0 turns contrast below -1 into silence,
    // and 0.5 gives gain 1.5.
    const double gain = std::max(0.0, 1.0 + double(std::isfinite(contrast) ? contrast : 0.f));
    if (data != nullptr && frames > 0 && channels > 0) {
      const auto row = [&](int32_t value) {
        // Example: a sample of 16000 at gain 1 gives level 0.488, lround(11.7) = 12, so row 13;
        // larger samples map to higher rows.
        const double level = std::clamp(value * gain / 32767.0, -1.0, 1.0);
        return middle - int32_t(std::lround(level * reach));
      };
      for (int32_t x = 0; x < width; ++x) {
        const int64_t first = frames * x / width;
        // With 44100 frames and width 200, column 0 covers frames 0 to 219. Each column reads at
        // least one frame, so with fewer frames than columns, neighbouring columns repeat a frame.
        const int64_t last = std::max(first + 1, frames * (x + 1) / width);
        // The start values are inverted so that a column whose loop reads no frame keeps low above
        // high and is skipped.
        int32_t low = 32767, high = -32768;
        for (int64_t f = first; f < last && f < frames; ++f) {
          for (int64_t c = 0; c < channels; ++c) {
            // Frames are interleaved, channels samples each.
            const int32_t v = data[f * channels + c];
            low = std::min(low, v);
            high = std::max(high, v);
          }
        }
        if (low > high) continue;
        // Because row() falls as the value rises, row(high) is the top of the span.
        picture.Column(x, row(high), row(low), forePixel);
      }
    }
  }
  // The zero line is drawn last, over the wave, and it is drawn even when the file could not be
  // read.
  for (int32_t x = 0; x < width; ++x) picture.Set(x, middle, zeroPixel);
}

}  // namespace dravik

extern "C" {

KORVAN_EXPORT void WaveAnzeige(const char* path, uint8_t* pixels, int32_t width, int32_t height,
                               int32_t pitch) {
  dravik::DrawWave(path, pixels, width, height, pitch, dravik::kForeColour, dravik::kZeroColour,
                   dravik::kBackColour, 0.f);
}

KORVAN_EXPORT void WaveAnzeigeFarbig(const char* path, uint8_t* pixels, int32_t width,
                                     int32_t height, int32_t pitch, int32_t fore, int32_t zero,
                                     int32_t back, float contrast) {
  // The signed arguments are reinterpreted bit for bit as colour numbers.
  dravik::DrawWave(path, pixels, width, height, pitch, uint32_t(fore), uint32_t(zero),
                   uint32_t(back), contrast);
}
}
