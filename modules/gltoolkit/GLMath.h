// Small numeric helpers of the scene toolkit: the value pairs and quadruples
// its members hand around, rounding with halves away from zero, and float to
// integer truncation that stays defined for any input.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace plivor {

using Float2 = std::array<float, 2>;
using Float4 = std::array<float, 4>;
using Int2 = std::array<int32_t, 2>;

// The nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3).
inline double RoundHalfAway(double v) { return v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5); }

// min(max(v, low), high): high wins when the two cross.
inline float LimitTo(float v, float low, float high) { return std::min(std::max(v, low), high); }

// v truncated towards zero, limited to the 32-bit range; 0 for NaN.
inline int32_t TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// RoundHalfAway as an integer, limited to the 32-bit range.
inline int32_t RoundToInt(double v) { return TruncToInt(RoundHalfAway(v)); }

}  // namespace plivor
