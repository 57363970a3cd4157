#pragma once
// Keys as the system's code sees them: Windows virtual-key codes and the
// shift mask of the forms layer (Shift 1, Control 2, Alt 4). The one table
// that maps the platform's keys to these codes lives in Keys.cpp.
#include <cstdint>

namespace platform::win {

namespace vk {
inline constexpr int32_t LButton = 1, RButton = 2, Cancel = 3, MButton = 4;
inline constexpr int32_t Back = 8, Tab = 9, Clear = 12, Return = 13;
inline constexpr int32_t Shift = 16, Control = 17, Menu = 18, Pause = 19, Capital = 20;
inline constexpr int32_t Escape = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36;
inline constexpr int32_t Left = 37, Up = 38, Right = 39, Down = 40;
inline constexpr int32_t Select = 41, Print = 42, Execute = 43, Snapshot = 44, Insert = 45,
                         Delete = 46, Help = 47;
inline constexpr int32_t Key0 = 48, KeyA = 65;
inline constexpr int32_t LWin = 91, Apps = 93;
inline constexpr int32_t Numpad0 = 96, Multiply = 106, Add = 107, Separator = 108, Subtract = 109,
                         Decimal = 110, Divide = 111;
inline constexpr int32_t F1 = 112;
inline constexpr int32_t Numlock = 144, Scroll = 145;
inline constexpr int32_t LShift = 160, RShift = 161, LControl = 162, RControl = 163, LMenu = 164,
                         RMenu = 165;
}  // namespace vk

// Shift mask bits of key and mouse events.
namespace shift {
inline constexpr int16_t Shift = 1, Control = 2, Alt = 4;
}

// Mouse buttons as key and mouse events report them.
namespace button {
inline constexpr int16_t Left = 1, Right = 2, Middle = 4;
}

// The virtual-key code of a platform key (a Qt key number); keypad tells that
// the key came from the numeric keypad. 0 when the key has no code: such keys
// are never reported as key messages.
int32_t virtualKeyFromQt(int qtKey, bool keypad);

// A platform key that gives this virtual-key code (the first in the table),
// with keypad set for keypad keys; false when no key gives it.
bool qtKeyFromVirtualKey(int32_t virtualKey, int& qtKey, bool& keypad);

// The shift mask of platform modifier flags (Qt::KeyboardModifiers as bits).
int16_t shiftMaskFromQt(uint32_t qtModifiers);
// The button of a platform mouse button (a Qt::MouseButton); 0 for buttons the
// system does not know. The buttons of a mask of held platform buttons.
int16_t buttonFromQt(uint32_t qtButton);
int16_t buttonsFromQt(uint32_t qtButtons);
uint32_t qtModifiersFromShiftMask(int16_t mask);

// The scan code of a key as the system's keyboard reports it (set 1, 7
// bits) and whether it is an extended key (the E0 prefix: the navigation
// block, the right Ctrl and Alt, keypad Enter and slash, the Windows keys).
// From the display's key number (an X keycode: the main block is the
// keycode - 8, the rest comes from a table); 0 for keys without one.
int32_t scanCodeFromKeycode(uint32_t keycode, bool& extended);
// From a virtual-key code, for keys the program makes itself (US layout).
int32_t scanCodeFromVirtualKey(int32_t virtualKey, bool& extended);

}  // namespace platform::win