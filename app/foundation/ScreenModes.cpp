/*
 * Records the requested screen mode in memory and never changes the display. ScreenModes hands out
 * one function-local static VirtualScreenModes, so every caller shares the same kept_ and mode_.
 */
#include "foundation/ScreenModes.h"

namespace korvan {

int32_t VirtualScreenModes::AScreenMode(int32_t width, int32_t height, int32_t bitsPerPixel) {
  kept_ = true;
  mode_ = Mode{width, height, bitsPerPixel};
  return 0;
}

int32_t VirtualScreenModes::AScreenMode98(int32_t width, int32_t height, int32_t bitsPerPixel) {
  return AScreenMode(width, height, bitsPerPixel);
}

// Returns 1 when no mode was kept yet and this call keeps one, and 0 when it replaces a kept mode.
int32_t VirtualScreenModes::AScreenChange(int32_t width, int32_t height, int32_t bitsPerPixel) {
  if (!kept_) {
    AScreenMode(width, height, bitsPerPixel);
    return 1;
  }
  mode_ = Mode{width, height, bitsPerPixel};
  return 0;
}

int32_t VirtualScreenModes::AScreenExit() {
  if (!kept_) {
    return 0;
  }
  kept_ = false;
  mode_ = Mode{};
  return 1;
}

IScreenModes& ScreenModes() {
  static VirtualScreenModes modes;
  return modes;
}

} // namespace korvan
