// Coefficient designs of the equaliser's shelving and peaking filters.
// The filter that uses a record has the transfer function
//   H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
#pragma once

namespace vandrel {

// The pi of the designs; a caller may pass its own rounding.
inline constexpr float kBiquadPi = 3.1415927f;

struct BiquadCoefficients {
  float a1 = 0.0f;
  float a2 = 0.0f;
  float b0 = 1.0f;
  float b1 = 0.0f;
  float b2 = 0.0f;
};

// Gain 1 at 0 Hz becomes `gainDb` below `frequency`; 1 at the Nyquist frequency.
void BiquadDesignLowShelf(BiquadCoefficients& c, float frequency, float gainDb, float sampleRate,
                          float pi = kBiquadPi);
// `gainDb` at `frequency`, bandwidth set by q; 1 at 0 Hz and at the Nyquist frequency.
void BiquadDesignPeaking(BiquadCoefficients& c, float frequency, float gainDb, float q,
                         float sampleRate, float pi = kBiquadPi);
// 1 at 0 Hz; `gainDb` above `frequency` up to the Nyquist frequency.
void BiquadDesignHighShelf(BiquadCoefficients& c, float frequency, float gainDb, float sampleRate,
                           float pi = kBiquadPi);

}  // namespace vandrel
