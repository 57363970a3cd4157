// TuvixDSP: a recorded voice played in a loop through one of eight voice
// effects, and saved through it with the effect's decaying tail. Bound by
// routine name; every routine returns normally (failures go to the reporter).
#pragma once

#include <cstdint>

#include "zvac/Export.h"

namespace tuvix {

// The effect numbers.
enum FX : int32_t {
  None = 0,
  RoboVoice = 1,
  HiQ = 2,
  Phone = 3,
  Gramophone = 4,
  BigChoir = 5,
  Zeus = 6,
  DanceHall = 7,
  Megaphone = 8,
};

}  // namespace tuvix

extern "C" {
// 0-8; any other value does nothing.
KORVAN_EXPORT void SelectFX(int32_t fx);
KORVAN_EXPORT void LoadWAV(const char* fileName);
KORVAN_EXPORT void SaveWAV(const char* fileName);
KORVAN_EXPORT void StopSound();
KORVAN_EXPORT void StartSound();
KORVAN_EXPORT void ReleaseModule();
}
