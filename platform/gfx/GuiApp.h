#pragma once
// The process's Qt application object, with its scaling pinned so that a
// skin pixel is a screen pixel.

namespace platform::gfx {

// One canvas or window pixel is one device pixel, at 96 dots per inch,
// whatever the desktop's scale settings say. Takes effect only before the
// application object exists; ensureGuiApplication calls it.
void pinPixelScale();

// Creates the application object when none exists (after pinPixelScale).
// Without a display and without a chosen Qt platform it uses the offscreen
// platform. On X every window, the GL windows too, takes the screen's default
// visual. False when the existing object cannot draw (a console-only one).
bool ensureGuiApplication();

// The device pixels per pixel of the primary screen (1 once pinned).
double devicePixelRatio();

}  // namespace platform::gfx