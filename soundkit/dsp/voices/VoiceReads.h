// The reads of a voice: 16-bit frames taken from a sample through a
// RateReader, the read head P running at the pitch step and the position
// counter T at the tempo increment. When they drift a segment apart (by the
// reader's marks) P jumps a whole segment toward T, and the old and the new
// head are crossfaded over half a segment, so tempo and pitch change apart.
// A sample with fewer than two marks is read without jumps.
//
// Every read position stays inside the sample (0 .. frame count - 1),
// whatever the step, the increment or the marks.
#pragma once

#include <cstdint>

#include "dsp/voices/RateReader.h"

namespace vandrel {

// Reads up to `frames` frames of `channels` (1 or 2) interleaved samples into
// `out` with the read the reader's step and increment call for: pitched when
// the step is not 1.0, else faster (increment above 1), a plain copy
// (increment 1) or slower (below 1). Answers the frames written: fewer once
// the voice has ended (T reached the frame count).
int32_t ReadVoice(RateReader& reader, int16_t* out, int32_t frames, int channels);

}  // namespace vandrel
