// An animation record of a display object: how long it runs, when it
// starts (a delay after the start tick) and what it does. Only its progress
// is computed here; the effects come with the animations themselves.
#pragma once

#include <algorithm>
#include <cstdint>

#include "zvac/ZvClock.h"

namespace plivor {

struct CItemAnimation {
  float duration = 0.0f;  // seconds
  int32_t effect = 0;
  float amplitude = 0.0f;
  float delay = 0.0f;  // seconds
  uint32_t startTick = 0;
  int32_t value = 0;
  int32_t offset = 0;

  // clamp(((now - start tick) / 1000 - delay) / duration, 0, 1); a duration
  // of 0 or less is over at once.
  float Progress(uint32_t now) const {
    const float elapsed = static_cast<float>(zvac::ClockDiff(now, startTick)) / 1000.0f - delay;
    if (duration <= 0.0f) return 1.0f;
    return std::clamp(elapsed / duration, 0.0f, 1.0f);
  }
};

}  // namespace plivor
