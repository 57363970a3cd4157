// One edge of the resize frame: a borderless white window without a task-bar
// entry, one pixel wide or high, that keeps its drawing.
#pragma once

#include <cstdint>

#include "gfx/Surface.h"
#include "window/Window.h"

namespace korvan {

class RQFrameForm {
 public:
  static constexpr platform::gfx::Colour kWhite = 0xFFFFFF;

  RQFrameForm();
  RQFrameForm(const RQFrameForm&) = delete;
  RQFrameForm& operator=(const RQFrameForm&) = delete;

  int32_t hWnd() const { return m_window.handle(); }
  platform::win::Window& Window() { return m_window; }
  // Position and size in twips.
  int32_t Left() const;
  int32_t Top() const;
  int32_t Width() const;
  int32_t Height() const;
  void Move(int32_t left, int32_t top, int32_t width, int32_t height);
  void SetLeft(int32_t left);
  void SetTop(int32_t top);
  void SetWidth(int32_t width);
  void SetHeight(int32_t height);
  // Places the edge in pixels at the top of the window order without
  // activating it.
  void PlaceOnTop(int32_t x, int32_t y, int32_t width, int32_t height);
  bool Visible() const { return m_window.isVisible(); }
  void SetVisible(bool visible);

 private:
  platform::gfx::Surface m_surface;
  platform::win::Window m_window;  // destroyed before the surface
};

}  // namespace korvan
