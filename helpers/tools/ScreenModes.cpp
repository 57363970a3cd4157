/*
 * Records a requested display mode without touching the display. SetMode validates the mode and
 * then holds or releases it, ChangeMode replaces only a held mode, and ExitMode releases it.
 */
#include "tools/ScreenModes.h"

namespace zvtool {
namespace {

bool Possible(int32_t width, int32_t height, int32_t bits) {
  return width > 0 && height > 0 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
}

}  // namespace

int32_t ScreenModes::SetMode(int32_t width, int32_t height, int32_t bitsPerPixel) {
  if (!Possible(width, height, bitsPerPixel)) {
    m_held = false;
    m_mode = {};
    return -4;
  }
  m_held = true;
  m_mode = {width, height, bitsPerPixel};
  return 0;
}

int32_t ScreenModes::SetMode98(int32_t width, int32_t height, int32_t bitsPerPixel) {
  return SetMode(width, height, bitsPerPixel);
}

int32_t ScreenModes::ChangeMode(int32_t width, int32_t height, int32_t bitsPerPixel) {
  if (!m_held) {
    // The answer is 1 here even when SetMode refused the mode and nothing is held.
    SetMode(width, height, bitsPerPixel);
    return 1;
  }
  if (!Possible(width, height, bitsPerPixel)) return -4;
  m_mode = {width, height, bitsPerPixel};
  return 0;
}

int32_t ScreenModes::ExitMode() {
  if (!m_held) return 0;
  m_held = false;
  m_mode = {};
  return 1;
}

ScreenModes& ProcessScreenModes() {
  static ScreenModes modes;
  return modes;
}

}  // namespace zvtool
