// The intro window: a borderless top-most window over the whole screen,
// without a task-bar entry, hidden until the intro shows it, whose canvas
// keeps what is drawn into it. Caption "ZorvoIntro".
#pragma once

#include <cstdint>

#include "gfx/Surface.h"
#include "window/Window.h"

namespace korvan {

class Introform {
 public:
  static constexpr const char* kCaption = "ZorvoIntro";

  Introform();
  Introform(const Introform&) = delete;
  Introform& operator=(const Introform&) = delete;

  int32_t hWnd() const { return m_window.handle(); }
  platform::gfx::Surface& Surface() { return m_surface; }
  platform::win::Window& Window() { return m_window; }

 private:
  platform::gfx::Surface m_surface;  // the kept drawing
  platform::win::Window m_window;    // destroyed before the surface
};

}  // namespace korvan
