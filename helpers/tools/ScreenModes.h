// The tools library's screen modes. The display itself is never switched: a
// mode change here keeps the mode the program asked for, as a held mode
// object whose release gives the display back, so the program's record of
// the mode and the routines' answers stay as they are, and the user's desktop
// is left alone.
#pragma once

#include <cstdint>

namespace zvtool {

class ScreenModes {
 public:
  struct Mode {
    int32_t width = 0, height = 0, bitsPerPixel = 0;
    bool operator==(const Mode&) const = default;
  };

  // 0 with the mode held; -4 for a mode no display has (a width or height
  // below 1, a depth other than 8, 16, 24 or 32 bits), which releases it.
  int32_t SetMode(int32_t width, int32_t height, int32_t bitsPerPixel);
  // The same as SetMode.
  int32_t SetMode98(int32_t width, int32_t height, int32_t bitsPerPixel);
  // Without a held mode: SetMode, and 1 whatever it answered. With one: 0, or
  // -4 for a mode no display has (the held one stays).
  int32_t ChangeMode(int32_t width, int32_t height, int32_t bitsPerPixel);
  // 1 when a mode was held and is given back, else 0.
  int32_t ExitMode();

  bool Held() const { return m_held; }
  Mode Current() const { return m_mode; }

 private:
  bool m_held = false;
  Mode m_mode;
};

ScreenModes& ProcessScreenModes();

}  // namespace zvtool
