// Dravik: the waveform of a WAV file drawn into a picture's pixels. Each
// column shows the lowest and highest sample of its stretch of the file (all
// channels), scaled to the picture's height about the zero line on the middle
// row (height / 2), which is drawn over the wave. Pixels are 32 bits
// (0xAARRGGBB in memory order of the host), rows `pitch` bytes apart; colours
// are given as the system's colour numbers (the lowest byte is red).
//
// Paths may be written with "\" or "/". Only 16-bit PCM files are read; a file that cannot be read,
// or holds no sample, draws the background and the zero line. A picture narrower or lower than 2
// pixels, a null address or a pitch too small for the width draws nothing. Nothing is ever written
// outside width x height at the pitch.
#pragma once

#include <cstdint>

namespace dravik {

// The colours of the plain routine.
inline constexpr uint32_t kForeColour = 0x50C030;  // green
inline constexpr uint32_t kZeroColour = 0x808080;
inline constexpr uint32_t kBackColour = 0x000000;

// Draws the file; contrast is a level gain: samples are scaled by 1 +
// contrast (negative contrast lowers them, at most to silence).
void DrawWave(const char* path, uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
              uint32_t fore, uint32_t zero, uint32_t back, float contrast);

}  // namespace dravik

// The library's routines, bound by name.
extern "C" {
void WaveAnzeige(const char* path, uint8_t* pixels, int32_t width, int32_t height, int32_t pitch);
void WaveAnzeigeFarbig(const char* path, uint8_t* pixels, int32_t width, int32_t height,
                       int32_t pitch, int32_t fore, int32_t zero, int32_t back, float contrast);
}
