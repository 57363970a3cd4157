/*
 * Computes second-order low-shelf, peaking and high-shelf coefficients from the same bilinear
 * terms. Each design has a boost branch and a cut branch. Because V comes from |gainDb|, each cut
 * branch swaps the boost's numerator and denominator, so a cut of G dB is the inverse of a boost
 * of G dB.
 */
#include "dsp/effects/Biquad.h"

#include <cmath>

namespace vandrel {

namespace {

const float kSqrt2 = std::sqrt(2.0f);

// The terms every design starts from: K = tan(pi f / fs), K^2,
// V = 10^(|G| / 20) (as e^(ln 10 * 0.05 * |G|)) and sqrt(2V).
struct Terms {
  float k, kk, v, sv;
};

Terms Start(float frequency, float gainDb, float sampleRate, float pi) {
  Terms t;
  // Example: 12000 Hz at 48000 Hz gives tan(pi / 4) = 1, so k and kk are both 1.
  t.k = std::tan(pi * frequency / sampleRate);
  t.kk = t.k * t.k;
  t.v = std::exp(std::log(10.0f) * 0.05f * std::fabs(gainDb));
  t.sv = std::sqrt(2.0f * t.v);
  return t;
}

}  // namespace

void BiquadDesignLowShelf(BiquadCoefficients& c, float frequency, float gainDb, float sampleRate,
                          float pi) {
  const auto [k, kk, v, sv] = Start(frequency, gainDb, sampleRate, pi);
  if (gainDb >= 0.0f) {
    const float d = 1.0f + kSqrt2 * k + kk;
    // At 0 dB, v = 1 and sv = sqrt(2), so these numerators equal the denominator terms and the
    // record becomes b0 = 1, b1 = a1, b2 = a2, a flat filter.
    c.b0 = (1.0f + sv * k + v * kk) / d;
    c.b1 = 2.0f * (v * kk - 1.0f) / d;
    c.b2 = (1.0f - sv * k + v * kk) / d;
    c.a1 = 2.0f * (kk - 1.0f) / d;
    c.a2 = (1.0f - kSqrt2 * k + kk) / d;
  } else {
    const float d = 1.0f + sv * k + v * kk;
    c.b0 = (1.0f + kSqrt2 * k + kk) / d;
    c.b1 = 2.0f * (kk - 1.0f) / d;
    c.b2 = (1.0f - kSqrt2 * k + kk) / d;
    c.a1 = 2.0f * (v * kk - 1.0f) / d;
    c.a2 = (1.0f - sv * k + v * kk) / d;
  }
}

void BiquadDesignPeaking(BiquadCoefficients& c, float frequency, float gainDb, float q,
                         float sampleRate, float pi) {
  const auto [k, kk, v, sv] = Start(frequency, gainDb, sampleRate, pi);
  if (gainDb >= 0.0f) {
    const float d = 1.0f + k / q + kk;
    c.b0 = (1.0f + v * k / q + kk) / d;
    c.b1 = 2.0f * (kk - 1.0f) / d;
    c.b2 = (1.0f - v * k / q + kk) / d;
    c.a2 = (1.0f - k / q + kk) / d;
  } else {
    const float d = 1.0f + v * k / q + kk;
    c.b0 = (1.0f + k / q + kk) / d;
    c.b1 = 2.0f * (kk - 1.0f) / d;
    c.b2 = (1.0f - k / q + kk) / d;
    c.a2 = (1.0f - v * k / q + kk) / d;
  }
  // Both branches give b1 = 2(kk - 1) / d, and a1 is the same expression, so it is copied.
  c.a1 = c.b1;
}

void BiquadDesignHighShelf(BiquadCoefficients& c, float frequency, float gainDb, float sampleRate,
                           float pi) {
  const auto [k, kk, v, sv] = Start(frequency, gainDb, sampleRate, pi);
  if (gainDb >= 0.0f) {
    const float d = 1.0f + kSqrt2 * k + kk;
    c.b0 = (v + sv * k + kk) / d;
    c.b1 = 2.0f * (kk - v) / d;
    c.b2 = (v - sv * k + kk) / d;
    c.a1 = 2.0f * (kk - 1.0f) / d;
    c.a2 = (1.0f - kSqrt2 * k + kk) / d;
  } else {
    // d2 equals d1 / v, since sqrt(2v) / v = sqrt(2 / v). So a1 reduces to 2(kk - v) / d1, the
    // boost's b1, and the cut remains the boost's inverse under one normalisation.
    const float svInv = std::sqrt(2.0f / v);
    const float d1 = v + sv * k + kk;
    const float d2 = 1.0f + svInv * k + kk / v;
    c.b0 = (1.0f + kSqrt2 * k + kk) / d1;
    c.b1 = 2.0f * (kk - 1.0f) / d1;
    c.b2 = (1.0f - kSqrt2 * k + kk) / d1;
    c.a1 = 2.0f * (kk / v - 1.0f) / d2;
    c.a2 = (1.0f - svInv * k + kk / v) / d2;
  }
}

}  // namespace vandrel
