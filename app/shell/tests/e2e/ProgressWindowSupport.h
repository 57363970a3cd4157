// The exports' progress window on the screen of the installed program: how
// far its bar is filled, and where its Cancel button lies.
#pragma once

#include <memory>
#include <string>

#include "E2eSupport.h"
#include "gfx/Canvas.h"
#include "window/Screen.h"

namespace mainscreen {

// The progress window (292 by 95, centred, 8 pixels above the middle) and
// its bar (204 wide at 44, 32, filled in orange) and Cancel button.
struct ProgressWindow {
  int left = 0, top = 0;
  ProgressWindow() {
    const platform::win::ScreenInfo screen = platform::win::screenInfo();
    left = (screen.width - 292) / 2;
    top = (screen.height - 95) / 2 - 8;
  }
  // The bar's filled part, 0 to 204 pixels; -1 without the window's frame
  // (its light face around the bar).
  int Filled() const {
    std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen();
    if (!shot) return -1;
    const platform::gfx::Colour face = shot->pixel(left + 10, top + 40);
    if (platform::gfx::redOf(face) < 0xA0 || platform::gfx::blueOf(face) < 0xA0) return -1;
    int filled = 0;
    for (int x = left + 40; x < left + 252; ++x)
      filled += korvan::test::ColourNear(shot->pixel(x, top + 39),
                                         platform::gfx::rgb(0xFF, 0xAF, 0x04), 40);
    return filled;
  }
  std::string Cancel() const { return std::to_string(left + 146) + " " + std::to_string(top + 68); }
};

}  // namespace mainscreen
