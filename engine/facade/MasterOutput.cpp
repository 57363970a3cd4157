// The master output's volume and levels as the mixer screen sets and reads
// them.
#include <algorithm>
#include <array>
#include <atomic>

#include "arrangement/RoutineGuard.h"
#include "facade/FacadeState.h"
#include "interfaces/ZvGuids.h"

using namespace vandrel;
using quillet::UNIPARAM;

// Volume 0 .. 1 as the document's master volume; -1 outside that range.
int32_t SetMasterVolume(double volume) {
  if (!IsReady() || !(volume >= 0.0 && volume <= 1.0)) return -1;
  return Guarded<int32_t>(-1, [&] {
    Target().SetArrangerParam(quillet::GUID_MasterVolume, UNIPARAM::FromDouble(volume));
    return 0;
  });
}

// The master levels the engine writes, times 75, at most 100.
int32_t GetMasterVolume(double* left, double* right) {
  if (!IsReady() || !Facade().tracks) return -1;
  return Guarded<int32_t>(-1, [&] {
    // The engine's sound thread writes these cells.
    auto& levels = const_cast<std::array<float, 2>&>(Facade().tracks->MasterLevels());
    const auto scaled = [](float& cell) {
      const float v = std::atomic_ref<float>(cell).load(std::memory_order_relaxed);
      return std::min(100.0, static_cast<double>(v) * 75.0);
    };
    if (left) *left = scaled(levels[0]);
    if (right) *right = scaled(levels[1]);
    return 0;
  });
}
