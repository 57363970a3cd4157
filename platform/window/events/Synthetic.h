#pragma once
// Input that the program makes itself: delivered at once to a window as the
// platform's own events would be, through the same routing (key preview,
// subclasses, the wheel passed on to parents).
#include <cstdint>

#include "window/DragDrop.h"

namespace platform::win {

// A key press or release at the window (the window should hold the focus
// for the key to go where a typed key would), with the character it types
// on the US layout (letters, digits, space, Return, Backspace, Tab, Escape)
// and its scan code. False when the window or the key is unknown.
bool sendKey(int32_t window, int32_t virtualKey, int16_t shift, bool down, bool autoRepeat = false);
// The same key at the control of the window that holds the window's focus
// (a text box), or at the window itself when none does: as typed while the
// window is active.
bool sendKeyToFocus(int32_t window, int32_t virtualKey, int16_t shift, bool down);

// A mouse message (msg::LButtonDown ... msg::MButtonDblClk, msg::MouseMove)
// at client position (x, y) of the window; a double click arrives as the
// platform's second press (msg::*ButtonDblClk where the window asks for them).
bool sendMouse(int32_t window, uint32_t message, float x, float y, int16_t shift = 0);

// The wheel turned by delta (120 per notch, negative towards the user) with
// the cursor at client position (x, y) of the window.
bool sendWheel(int32_t window, int32_t delta, float x = 0, float y = 0, int16_t shift = 0);

// Data dragged from outside onto client position (x, y) of the window: it
// enters and moves once. The effect the window takes (None when it refuses),
// within the allowed effects.
int32_t sendDragOver(int32_t window, const DataObject& data, float x, float y, int32_t allowed,
                     int16_t shift = 0);
// The same data dropped there; the effect the window takes.
int32_t sendDrop(int32_t window, const DataObject& data, float x, float y, int32_t allowed,
                 int16_t shift = 0);

}  // namespace platform::win