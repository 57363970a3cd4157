#include "foundation/windows/ScreenModes.h"

namespace korvan {

int32_t VirtualScreenModes::AScreenMode(int32_t width, int32_t height, int32_t bitsPerPixel) {
  m_kept = true;
  m_mode = Mode{width, height, bitsPerPixel};
  return 0;
}

int32_t VirtualScreenModes::AScreenMode98(int32_t width, int32_t height, int32_t bitsPerPixel) {
  return AScreenMode(width, height, bitsPerPixel);
}

int32_t VirtualScreenModes::AScreenChange(int32_t width, int32_t height, int32_t bitsPerPixel) {
  if (!m_kept) {
    AScreenMode(width, height, bitsPerPixel);
    return 1;
  }
  m_mode = Mode{width, height, bitsPerPixel};
  return 0;
}

int32_t VirtualScreenModes::AScreenExit() {
  if (!m_kept) {
    return 0;
  }
  m_kept = false;
  m_mode = Mode{};
  return 1;
}

IScreenModes& ScreenModes() {
  static VirtualScreenModes modes;
  return modes;
}

}  // namespace korvan
