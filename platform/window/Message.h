#pragma once
// Window messages as the system's code handles them: a message number with
// two 32-bit parameters, numbered and packed as the system expects (the
// mouse wheel is 522 with the signed distance in the upper half of wParam).
// The forms layer adds the values its events carry (shift mask, button,
// client position as floating values), so a form need not unpack them.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::win {

namespace msg {
// Never sent by the window layer: code that destroys a window may send it first.
inline constexpr uint32_t Destroy = 0x0002;
inline constexpr uint32_t Move = 0x0003;  // lParam: x, y of the window in its parent
inline constexpr uint32_t Size =
    0x0005;  // wParam: 0 normal, 1 minimised, 2 maximised; lParam: w, h
inline constexpr uint32_t Activate = 0x0006;  // wParam: 1 activated, 0 deactivated
inline constexpr uint32_t SetFocus = 0x0007;
inline constexpr uint32_t KillFocus = 0x0008;
inline constexpr uint32_t Paint = 0x000F;
inline constexpr uint32_t Close = 0x0010;  // swallowed: the window stays open
inline constexpr uint32_t QueryEndSession = 0x0011;
inline constexpr uint32_t ShowWindow = 0x0018;  // wParam: 1 shown, 0 hidden
inline constexpr uint32_t SetCursor = 0x0020;
inline constexpr uint32_t MouseActivate = 0x0021;
// wParam: virtual-key code; lParam bits 16-23: scan code, bit 24: extended
// key, bit 30: repeat, bit 31: released
inline constexpr uint32_t KeyDown = 0x0100;
inline constexpr uint32_t KeyUp = 0x0101;
inline constexpr uint32_t Char = 0x0102;  // wParam: the Windows-1252 character; lParam as KeyDown
inline constexpr uint32_t SysKeyDown = 0x0104;
inline constexpr uint32_t SysKeyUp = 0x0105;
inline constexpr uint32_t SysCommand = 0x0112;  // wParam: sc:: command
inline constexpr uint32_t Timer = 0x0113;       // wParam: the timer's number
inline constexpr uint32_t MouseMove = 0x0200;   // wParam: mouse flags; lParam: client x, y
inline constexpr uint32_t LButtonDown = 0x0201;
inline constexpr uint32_t LButtonUp = 0x0202;
inline constexpr uint32_t LButtonDblClk = 0x0203;  // only to windows that ask for double clicks
inline constexpr uint32_t RButtonDown = 0x0204;
inline constexpr uint32_t RButtonUp = 0x0205;
inline constexpr uint32_t RButtonDblClk = 0x0206;
inline constexpr uint32_t MButtonDown = 0x0207;
inline constexpr uint32_t MButtonUp = 0x0208;
inline constexpr uint32_t MButtonDblClk = 0x0209;
inline constexpr uint32_t MouseWheel =
    0x020A;  // wParam: distance << 16 | mouse flags; lParam: screen x, y
inline constexpr uint32_t CaptureChanged = 0x0215;
inline constexpr uint32_t DropFiles = 0x0233;  // files: the dropped paths; lParam: client x, y
inline constexpr uint32_t User = 0x0400;
}  // namespace msg

// Commands of msg::SysCommand (the low four bits are free).
namespace sc {
inline constexpr int32_t Size = 0xF000, Move = 0xF010, Minimize = 0xF020, Maximize = 0xF030,
                         KeyMenu = 0xF100, Restore = 0xF120;
}

// Flags in wParam of mouse messages.
namespace mk {
inline constexpr int32_t LButton = 0x01, RButton = 0x02, Shift = 0x04, Control = 0x08,
                         MButton = 0x10;
}

// One step of the mouse wheel.
inline constexpr int32_t kWheelDelta = 120;

struct Message {
  uint32_t message = 0;  // 0 after a handler swallowed it
  int32_t wParam = 0;
  int32_t lParam = 0;
  // Added by the forms layer for mouse and key messages.
  int16_t shift = 0;   // Shift 1, Control 2, Alt 4
  int16_t button = 0;  // the pressed or released button; held buttons for moves
  float x = 0, y = 0;  // mouse position in client pixels
  // The dropped files of msg::DropFiles (valid while the message runs).
  const std::vector<std::string>* files = nullptr;
};

// Two 16-bit halves in one 32-bit parameter, as the system packs them.
constexpr int32_t makeParam(int32_t low, int32_t high) {
  return int32_t((uint32_t(high) << 16) | (uint32_t(low) & 0xFFFFu));
}
constexpr int16_t lowWord(int32_t p) { return int16_t(uint32_t(p) & 0xFFFFu); }
constexpr int16_t highWord(int32_t p) { return int16_t(uint32_t(p) >> 16); }

}  // namespace platform::win