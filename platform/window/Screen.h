#pragma once
// The screen as the forms layer reports it. Changing the display mode is
// virtual: the program's own record of the mode changes, the display never.
#include <cstdint>
#include <memory>

#include "gfx/Types.h"

namespace platform::gfx {
class Canvas;
}

namespace platform::win {

struct ScreenInfo {
  int32_t width = 0, height = 0;  // pixels of the primary screen
  int32_t bitsPerPixel = 0;       // colour depth
  int32_t planes = 1;
};

// The primary screen; a screen of 1024 x 768 at 24 bits when there is none.
ScreenInfo screenInfo();

// The part of the primary screen that a maximised window covers (without
// task bars and docks), in screen pixels; the whole screen of screenInfo
// when there is none.
platform::gfx::Rect workArea();

// The image of the primary screen as it shows now; nullptr without a
// screen to read.
std::unique_ptr<platform::gfx::Canvas> grabScreen();
// The image of a rectangle of the primary screen (its pixels count from the
// rectangle's top left); nullptr without a screen to read.
std::unique_ptr<platform::gfx::Canvas> grabScreen(const platform::gfx::Rect& area);

}  // namespace platform::win