// A form's window messages turned into the form's event handlers: presses
// and releases of any mouse button, moves, keys, resizing, deactivation and
// the loss of the focus. A form answers the events it has handlers for
// (members named Form_MouseDown, Form_MouseUp, Form_MouseMove, Form_KeyDown,
// Form_KeyUp, Form_Resize, Form_Deactivate, Form_LostFocus); the others pass
// unanswered.
#pragma once

#include <cstdint>

#include "window/Message.h"

namespace korvan {

// The answer is 0, as the forms' procedures give for every message.
template <class Form>
int32_t DispatchFormMessage(platform::win::Message& m, Form& form) {
  namespace msg = platform::win::msg;
  switch (m.message) {
    case msg::LButtonDown:
    case msg::RButtonDown:
    case msg::MButtonDown:
      if constexpr (requires { form.Form_MouseDown(m.button, m.shift, m.x, m.y); })
        form.Form_MouseDown(m.button, m.shift, m.x, m.y);
      break;
    case msg::LButtonUp:
    case msg::RButtonUp:
    case msg::MButtonUp:
      if constexpr (requires { form.Form_MouseUp(m.button, m.shift, m.x, m.y); })
        form.Form_MouseUp(m.button, m.shift, m.x, m.y);
      break;
    case msg::MouseMove:
      if constexpr (requires { form.Form_MouseMove(m.button, m.shift, m.x, m.y); })
        form.Form_MouseMove(m.button, m.shift, m.x, m.y);
      break;
    case msg::KeyDown:
      if constexpr (requires { form.Form_KeyDown(int16_t(m.wParam), m.shift); })
        form.Form_KeyDown(int16_t(m.wParam), m.shift);
      break;
    case msg::KeyUp:
      if constexpr (requires { form.Form_KeyUp(int16_t(m.wParam), m.shift); })
        form.Form_KeyUp(int16_t(m.wParam), m.shift);
      break;
    case msg::Size:
      if constexpr (requires { form.Form_Resize(); }) form.Form_Resize();
      break;
    case msg::Activate:
      if constexpr (requires { form.Form_Deactivate(); })
        if (m.wParam == 0) form.Form_Deactivate();
      break;
    case msg::KillFocus:
      if constexpr (requires { form.Form_LostFocus(); }) form.Form_LostFocus();
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace korvan
