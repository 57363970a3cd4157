// The layout of the master equaliser block: the engine facade writes it, the
// engine module's sound thread reads it.
#pragma once

#include "dsp/effects/EqualizerBand.h"

namespace vandrel {

// 32-bit floats: [1] the sample rate, ten band records of 19 floats from [2]
// (band k at 2 + 19k: [0..4] left coefficients a1 a2 b0 b1 b2, [5..8] left
// memory, [9..13] right coefficients, [14..17] right memory, [18] gain in dB),
// [192] the peaking bands' quality factor, [193] the facade's write count (odd
// while it writes a band), [196] on/off as a 32-bit integer (read and written
// with memcpy).
inline constexpr int kEqBlockFloats = 200;
inline constexpr int kEqRateAt = 1;
inline constexpr int kEqBandsAt = 2;
inline constexpr int kEqBandFloats = 19;
inline constexpr int kEqBands = kEqualizerBands;
inline constexpr int kEqQualityAt = 192;
inline constexpr int kEqWritesAt = 193;
inline constexpr int kEqOnAt = 196;

}  // namespace vandrel
