// scratch: the drawing, cursor tracking, recording and rendering of the
// scratch surface, bound by name at run time like every outside library.
// Texts are Windows-1252 paths ("\" or "/", letter case found on disk).
//
// The library keeps one memory picture, one loaded wave, one open flow, one
// cursor tracking and one recording at a time, as its callers use it from
// the user-interface thread. The picture is a memory canvas of the platform,
// handed out as its handle; it holds the wave drawing with the Faden line
// and the flow over it. A new picture replaces the one before (the old
// handle then names nothing).
//
// Readings of the cursor tracking are the cursor's horizontal travel in
// pixels since tracking began (right is positive). The cursor is kept inside
// the tracking area: at either side it jumps to the other one and the travel
// goes on. Rendering reads a flow file: at each moment of the flow, the wave
// plays at start + reading x flow factor / 1000 milliseconds (around the
// wave's end back to its start), so the output lasts as long as the flow.
#pragma once

#include <cstdint>
#include <functional>

#include "zvac/Export.h"

namespace scratch {

// Colours of the drawing (0x00BBGGRR).
inline constexpr uint32_t kBackColour = 0xE0E0E0;
inline constexpr uint32_t kFadenColour = 0x2020FF;  // red
inline constexpr uint32_t kFlowColour = 0xFF6000;   // blue
// Pictures larger than this on a side are not made.
inline constexpr int32_t kMaxSide = 16384;

struct CursorPoint {
  int32_t x = 0, y = 0;
};
// Where the cursor tracking reads and moves the pointer; by default the
// window layer's cursor. Tests put their own here; empty functions restore
// the default.
void SetCursorAccess(std::function<CursorPoint()> read, std::function<void(int32_t, int32_t)> move);
// The millisecond clock of recordings (by default the monotonic clock);
// empty restores it.
void SetRecordClock(std::function<uint32_t()> clock);
// The memory picture's handle (0 when there is none).
int32_t CurrentPicture();

}  // namespace scratch

extern "C" {
KORVAN_EXPORT int32_t scratchCreateBitmap(int32_t width, int32_t height);
KORVAN_EXPORT void scratchDeleteBitmap();
KORVAN_EXPORT void scratchRGB(int32_t red, int32_t green, int32_t blue);
KORVAN_EXPORT void scratchLoadWave(const char* path);
KORVAN_EXPORT void scratchDrawWave();
KORVAN_EXPORT void scratchDeleteWave();
KORVAN_EXPORT void scratchDrawLine(int32_t x, int32_t reserved);
KORVAN_EXPORT void scratchGetLineUpdate(int32_t* left, int32_t* top, int32_t* right,
                                        int32_t* bottom);
KORVAN_EXPORT void scratchStartFlow(const char* path);
KORVAN_EXPORT void scratchDrawFlow(int32_t faden, int32_t reserved, int32_t flowFactor,
                                   int32_t waveBytes);
KORVAN_EXPORT void scratchGetFlowUpdate(int32_t* left, int32_t* top, int32_t* right,
                                        int32_t* bottom);
KORVAN_EXPORT void scratchStopFlow();
KORVAN_EXPORT void scratchStartAbsoluteCursor(int32_t left, int32_t top, int32_t right,
                                              int32_t bottom, int32_t flowFactor);
KORVAN_EXPORT int32_t scratchGetAbsoluteCursorX();
KORVAN_EXPORT void scratchStopAbsoluteCursor();
// 1 when the recording began, 0 without a path.
KORVAN_EXPORT int32_t scratchStartRecord(const char* flowPath);
// The points written to the flow file; -1 when nothing was recording or the
// file could not be written.
KORVAN_EXPORT int32_t scratchStopRecord();
// Writes a 16-bit stereo 44100 Hz WAV file at the target, beside it first and
// renamed over it once complete; attenuation 0 is full level, 1000 silence.
// 0 on success, -1 when the wave or the flow cannot be read or the file
// cannot be written (the target is then untouched).
KORVAN_EXPORT int32_t scratchSaveAudioStreamWithVolume(const char* wavePath, const char* target,
                                                       const char* flowPath, int32_t startMs,
                                                       int32_t flowFactor, int32_t attenuation);
}
