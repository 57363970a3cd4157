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

// The arrangement's animation: what every track's flash gets (duration,
// effect, amplitude, delay), the turn of the whole area, the delay added per
// track of the cascade, and the first shown track and the number of tracks
// in view from which the cascade counts.
struct CCascadeRecord {
  float duration = 0.0f;  // seconds
  int32_t effect = 0;
  float amplitude = 0.0f;
  float delay = 0.0f;  // seconds
  uint32_t startTick = 0;
  int32_t turnKind = 0;
  float step = 0.0f;  // seconds per track
  int32_t firstIndex = 0;
  int32_t maxSteps = 0;

  // The record of an entry (variant, style) of the view's animation table.
  // The styles' durations and effects come with the effects themselves:
  // until then every style is over at once.
  static CCascadeRecord Make(int32_t variant, int32_t style, uint32_t now) {
    CCascadeRecord record;
    record.startTick = now;
    record.turnKind = variant;
    return record;
  }
  float Progress(uint32_t now) const {
    CItemAnimation a;
    a.duration = duration;
    a.delay = delay;
    a.startTick = startTick;
    return a.Progress(now);
  }
};

}  // namespace plivor
