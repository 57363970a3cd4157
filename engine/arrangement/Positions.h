// Positions in beats (4 beats a bar) as the song's code rounds them.
#pragma once

#include <cmath>

namespace vandrel {

// The start of the bar x lies in.
inline double BarStart(double x) { return std::floor(x / 4.0) * 4.0; }

// The nearest bar start; exactly half a bar rounds down.
inline double RoundToBar(double x) {
  const double q = x / 4.0;
  return (q - std::trunc(q) > 0.5 ? std::ceil(q) : std::floor(q)) * 4.0;
}

// x on the quarter-beat grid below it, after cutting x to whole hundredths
// of a beat.
inline double SnapToQuarterBeat(double x) {
  const double whole = std::trunc(x);
  const double hundredths = std::trunc((x - whole) * 100.0) * 0.01;
  return whole + std::floor(hundredths * 4.0) * 0.25;
}

}  // namespace vandrel
