// The key receiver of the full-screen 3D view: a hidden top-level window
// ("Receiver", not in the task bar, at 0,0 with 320 x 240 pixels) whose
// handle the animator gets as its key window. The animator sends it a key
// when full screen is to end; key down and key up run one routine, which
// ends full screen at the first of them and finds it ended at the others,
// so one keystroke ends it once. Which key arrived is not looked at.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::win {
class Window;
}

namespace korvan {

class Receiver {
 public:
  // end: what ends full screen (run once per time full screen began).
  explicit Receiver(std::function<void()> end);
  ~Receiver();
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;

  // Creates the hidden window, once.
  void Load();
  // Destroys the window (the engine holds its handle no longer).
  void Unload();
  // The window's handle, created first when needed.
  int32_t Handle();

  // The routine of every key event: the first after full screen began ends it.
  void KeyEvent();

  bool fullScreenInUse = false;  // the next key ends full screen

 private:
  std::function<void()> m_end;
  std::unique_ptr<platform::win::Window> m_window;
};

}  // namespace korvan
