// The own window of a shaped button: a borderless child window of its scene
// window with a drawing of its own, cut to the outline of the button's
// picture. The scene window makes it and tells it where its presses go.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::gfx {
class Surface;
}  // namespace platform::gfx
namespace platform::win {
class Window;
struct Message;
}  // namespace platform::win

namespace korvan {

class ShapeBox {
 public:
  // Hidden, in the window parentHandle (0: none) at (left, top).
  ShapeBox(int32_t parentHandle, int32_t left, int32_t top, int32_t width, int32_t height);
  ~ShapeBox();
  ShapeBox(const ShapeBox&) = delete;
  ShapeBox& operator=(const ShapeBox&) = delete;

  // Mouse presses and releases on the window, in its client pixels.
  using MouseHandler = std::function<void(int16_t button, int16_t shift, float x, float y)>;
  MouseHandler onMouseDown, onMouseUp;
  void Form_MouseDown(int16_t button, int16_t shift, float x, float y);
  void Form_MouseUp(int16_t button, int16_t shift, float x, float y);

  platform::gfx::Surface& Surface() { return *m_surface; }
  int32_t Handle() const;
  void Place(int32_t left, int32_t top, int32_t width, int32_t height);
  void SetParent(int32_t parentHandle);
  void Show();
  void Hide();
  bool IsShown() const { return m_shown; }

 private:
  int32_t Procedure(platform::win::Message& message);

  std::unique_ptr<platform::gfx::Surface> m_surface;
  std::unique_ptr<platform::win::Window> m_window;
  bool m_shown = false;
};

}  // namespace korvan
