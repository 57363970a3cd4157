#pragma once
// Qt side of the GL layer, for the platform layer itself and its tests. Code
// of the program does not include this header.

class QWindow;

namespace platform::gl {

class GlWindow;

// The platform window that carries the GL surface; nullptr without one.
QWindow* surfaceWindow(GlWindow& window);

}  // namespace platform::gl
