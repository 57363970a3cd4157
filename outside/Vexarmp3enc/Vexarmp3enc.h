// Vexarmp3enc: the outside encoder library that makes MP3 files of 16-bit
// WAV files (one or two channels, a rate the MP3 encoder takes) on a thread
// of its own while the caller polls the progress.
#pragma once

#include <cstdint>

#include "zvac/Export.h"

extern "C" {

// Makes the encoder ready: 0; -1 when the system has no MP3 encoder.
KORVAN_EXPORT int32_t mp3encLoadEncoder();
// Stops what runs and releases the encoder. 0.
KORVAN_EXPORT int32_t mp3encUnloadEncoder();
// 0 (128 kbit/s), 1 (160), 2 (192), 3 (256), 4 (320); others are clamped. 0.
KORVAN_EXPORT int32_t mp3encSetQuality(int32_t quality);
// Starts encoding the WAV file `source` into `destination`; `bitRate`, when
// not empty, is the bit rate in kbit/s as a decimal text (over the quality).
// 0 when started; -1 when the encoder is not loaded, the source is no usable
// WAV file or an encoding still runs.
KORVAN_EXPORT int32_t mp3encStartFile(const char* source, const char* destination,
                                      const char* bitRate);
// 0 to 1000 while encoding, 1000 once the destination is complete, a
// negative value after a failure or a stop.
KORVAN_EXPORT int32_t mp3encGetProgress();
// Stops encoding; the destination is then left as it was. 0.
KORVAN_EXPORT int32_t mp3encStop();

}  // extern "C"
