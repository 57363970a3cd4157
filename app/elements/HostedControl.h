// A component on a host form, made by its library's entry points (bound by
// name from the program's library folder): the object by class id, its window
// inside the form's window, its events connected to the form. The form calls
// it late-bound by method name. A missing library, entry or object leaves the
// control empty: that is reported once, when the form makes it, and every
// call then fails alone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "component/Component.h"

namespace korvan {

// The library of a control and the names of its entry points.
struct ControlLibrary {
  const char* library;         // bound as "lib<library>.so"
  const char* classId;         // the class the form makes
  const char* getClassObject;  // (class id, object out) -> result
  const char* createWindow;    // (object, host window, width, height) -> window handle
  const char* connect;         // (object, handler, context) -> cookie
  const char* release;         // (object)
};

class HostedControl {
 public:
  using Variant = platform::component::Variant;
  using Handler = std::function<void(int32_t eventId, const std::vector<Variant>& arguments)>;

  HostedControl() = default;
  ~HostedControl();
  HostedControl(const HostedControl&) = delete;
  HostedControl& operator=(const HostedControl&) = delete;

  // Makes the control and its window (at (0, 0) of the host window, of the
  // given size) and connects its events to handler; false when there is no
  // control (reported).
  bool Create(const ControlLibrary& library, int32_t hostWindow, int32_t width, int32_t height,
              Handler handler);
  // Lets the control go (its window with it).
  void Release();

  // A method by name; kFail without a control.
  platform::component::HResult Call(std::string_view method, std::vector<Variant> arguments,
                                    Variant* result = nullptr);
  bool Exists() const { return m_object != nullptr; }
  // The control's window; 0 without one.
  int32_t hWnd() const { return m_window; }
  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }
  platform::component::IDispatch* Object() const { return m_object; }

 private:
  static void Deliver(void* context, int32_t eventId, const Variant* arguments, int32_t count);

  platform::component::IDispatch* m_object = nullptr;
  void (*m_release)(platform::component::IDispatch*) = nullptr;
  Handler m_handler;
  int32_t m_window = 0;
  int32_t m_width = 0, m_height = 0;
};

}  // namespace korvan
