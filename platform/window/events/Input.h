#pragma once
// The mouse and the keyboard outside of window messages: the cursor, the
// state of keys and buttons at this moment, the program-wide pointer, and
// the pump that lets pending window messages run.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::win {

struct Point {
  int32_t x = 0, y = 0;
  friend constexpr bool operator==(const Point&, const Point&) = default;
};

// The cursor in screen pixels.
Point cursorPos();
// Moves the cursor (the pointer jumps there).
void setCursorPos(int32_t x, int32_t y);

// True while the key (a virtual-key code; vk::LButton, vk::RButton and
// vk::MButton for the mouse buttons) is held at this moment. Modifier keys
// and mouse buttons are read from the display; other keys are known from
// the key events of this program's windows, and count as released once the
// program loses the keyboard.
bool isKeyDown(int32_t virtualKey);

// The key's state as the program polls it between messages: the high bit set
// (a negative value) while the key is held now, and bit 0 set when the key
// (or, for the mouse buttons, the button) went down since the last query of
// that key. The query clears that mark.
int16_t asyncKeyState(int32_t virtualKey);

// The pointer shown over every window of the program.
enum class Pointer {
  Default,  // each window shows its own pointer
  Wait,     // the hourglass
  Arrow,
  Blank,   // no pointer visible
  Custom,  // a picture (setAppPointer with a shape)
};

// A pointer picture: rows of characters, '#' black, '-' white, anything
// else transparent; rows shorter than width are transparent at the end.
struct PointerShape {
  int32_t width = 32, height = 32;
  int32_t hotX = 0, hotY = 0;
  std::vector<std::string> rows;
};

void setAppPointer(Pointer pointer);
void setAppPointer(const PointerShape& shape);
Pointer appPointer();

// True while Caps Lock is on (the display's keyboard lock state, read from
// X's keyboard extension); false without an X display.
bool capsLockOn();

// Lets every pending window message run (paint, input, timers), then
// returns; windows destroyed meanwhile are gone afterwards.
void pumpMessages();
// One pass over the messages waiting now, without waiting for more; true
// when it handled any.
bool pumpOnce();
// Waits up to the time for the next window message (input, a window event, a
// timer, a posted call) and lets what came run, as pumpOnce does; returns at
// once when messages wait. Without an application object it only sleeps.
void waitForMessages(int32_t milliseconds);

// Grows by one with every input, pointer-crossing and window shown, hidden,
// placed or restacked event the program receives: a loop that sees it
// unchanged knows nobody touched the program since it last looked.
uint64_t windowEventCount();

}  // namespace platform::win