// Fimbrel: live scratch playback. Sinit opens a wave and the platform's sound
// output (the null device without a card); Supdate moves the play position
// with each cursor reading; Sclose ends it. Bound by name at run time, like
// every outside library; paths are Windows-1252 ("\" or "/", letter case
// found on disk).
//
// The position the readings ask for reaches the sound thread through an
// atomic cell. Each block the playhead moves straight from where it is
// towards that position, at most kMaxSpeed frames per output frame, so a
// quick movement plays fast (and high), a slow one slow, and a held cursor
// is silent, as a record under a hand. Positions run around the wave's ends.
#pragma once

#include <cstdint>

#include "zvac/Export.h"

namespace fimbrel {

inline constexpr double kMaxSpeed = 16.0;
// 16-bit stereo values of the start position per millisecond.
inline constexpr double kValuesPerMs = 88.2;

// Whether live playback is open now (a stream is playing).
bool Playing();
// The blocks pulled since the last Supdate whose playhead had not yet reached
// the position it asked for (for measurements); 0 while nothing plays.
int32_t BlocksBehind();

}  // namespace fimbrel

extern "C" {
// Starts playback of the wave at start position (16-bit stereo values,
// 88.2 per millisecond) with the flow factor (thousandths: a reading of one
// pixel moves factor / 1000 milliseconds) and the volume (0 to 32767,
// clamped). Closes what played before. 0 when it plays, -1 when the wave
// cannot be read or no sound output opens.
KORVAN_EXPORT int32_t Sinit(const char* wavePath, int32_t startPosition, int32_t flowFactor,
                            int32_t volume);
// Moves playback to start + reading x factor / 1000 milliseconds. 0, or -1
// while nothing plays.
KORVAN_EXPORT int32_t Supdate(int32_t reading);
// Stops the sound output and closes the wave; 0 (also when nothing played).
KORVAN_EXPORT int32_t Sclose();
}
