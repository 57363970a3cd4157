// The animator's window for the benchmarks: made at a size and shown, with
// the events handled until the display shows it.
#pragma once

#include <benchmark/benchmark.h>

#include "animator/AnimatorView.h"
#include "window/events/Input.h"

inline bool ShowAnimatorWindow(animator::CAnimatorView& view, int width, int height,
                               benchmark::State& state) {
  if (!view.CreateWindow(0, 0, width, height, 0, 0, 1)) {
    state.SkipWithError("no GL window (run under an X server)");
    return false;
  }
  for (int pass = 0; pass < 100000 && !view.GlWindow().isExposed(); ++pass)
    platform::win::pumpMessages();
  return true;
}
