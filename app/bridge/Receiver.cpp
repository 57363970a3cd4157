/*
 * Owns the hidden key window, which Load or Handle creates on first need, and ends full screen at
 * most once each time fullScreenInUse is set; Unload clears that flag before destroying the
 * window.
 */
#include "bridge/Receiver.h"

#include <utility>

#include "foundation/forms/Forms.h"
#include "window/Message.h"
#include "window/Window.h"

namespace korvan {

namespace win = platform::win;

Receiver::Receiver(std::function<void()> end) : m_end(std::move(end)) {}

Receiver::~Receiver() = default;

void Receiver::Load() {
  if (m_window) return;
  win::Window::Options options;
  options.taskbar = false;
  m_window = std::make_unique<win::Window>(options);
  m_window->setTitle("Receiver");
  m_window->setGeometry(0, 0, 4800 / kTwipsPerPixel, 3600 / kTwipsPerPixel);
  m_window->setProcedure([this](win::Message& message) {
    if (message.message == win::msg::KeyDown || message.message == win::msg::KeyUp) KeyEvent();
    return 0;
  });
}

void Receiver::Unload() {
  fullScreenInUse = false;
  m_window.reset();
}

int32_t Receiver::Handle() {
  Load();
  return m_window->handle();
}

void Receiver::KeyEvent() {
  // The flag is cleared before m_end runs, so the key up after a key down, or a key arriving
  // during m_end, finds it false and does nothing.
  if (!fullScreenInUse) return;
  fullScreenInUse = false;
  if (m_end) m_end();
}

}  // namespace korvan
