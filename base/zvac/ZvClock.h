// The millisecond clock: milliseconds of a monotonic clock, wrapping at 2^32,
// with one process-wide override so tests can drive time by hand.
#pragma once

#include <cstdint>

namespace zvac {

uint32_t TimeGetTime();

// Wrap-safe difference of two clock readings (later - earlier), valid while the
// two are less than 2^31 ms (about 24 days) apart.
inline int32_t ClockDiff(uint32_t later, uint32_t earlier) {
  return static_cast<int32_t>(later - earlier);
}

// Replaces the clock for the whole process (tests only); null restores the
// monotonic clock. Answers the previous override.
using ClockSource = uint32_t (*)();
ClockSource SetClockOverride(ClockSource source);

}  // namespace zvac
