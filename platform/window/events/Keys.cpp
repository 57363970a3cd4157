/*
 * Translates keys and mouse state between Qt's numbering and the Windows-style codes of Keys.h,
 * and derives set-1 scan codes from X keycodes or virtual-key codes. kFixed is searched in both
 * directions: forward by Qt key (keypad rows first for keypad keys), backward by code, where the
 * first matching row wins. Letters, digits, numpad digits and function keys are computed
 * arithmetically before any table is searched. The modifier and button helpers map single bits one
 * to one, and any flag outside Shift, Control and Alt or the three buttons is dropped.
 */
#include "window/events/Keys.h"

#include <Qt>

namespace platform::win {

namespace {

// One mapping between a Qt key number and a virtual-key code. The same Qt key may appear twice,
// once with keypad set and once without, as Key_Plus does with vk::Add and 187.
struct KeyRow {
  int qtKey;
  bool keypad;  // only when the key comes from the keypad
  // Several rows may share a code, such as Key_Return and Key_Enter. Row order decides which Qt
  // key qtKeyFromVirtualKey returns, so moving a row changes the reverse mapping.
  int32_t vk;
};

// Keys of the letter block and the function keys, then the keypad, then the
// punctuation of the US layout with its shifted characters (a shifted key
// keeps the code of its unshifted key). The first row of a code is the key
// that qtKeyFromVirtualKey gives for it.
constexpr KeyRow kFixed[] = {
    {Qt::Key_Backspace, false, vk::Back},
    {Qt::Key_Tab, false, vk::Tab},
    {Qt::Key_Backtab, false, vk::Tab},
    {Qt::Key_Clear, false, vk::Clear},
    {Qt::Key_Return, false, vk::Return},
    {Qt::Key_Enter, false, vk::Return},
    {Qt::Key_Shift, false, vk::Shift},
    {Qt::Key_Control, false, vk::Control},
    {Qt::Key_Alt, false, vk::Menu},
    {Qt::Key_AltGr, false, vk::Menu},
    {Qt::Key_Pause, false, vk::Pause},
    {Qt::Key_CapsLock, false, vk::Capital},
    {Qt::Key_Escape, false, vk::Escape},
    {Qt::Key_Space, false, vk::Space},
    {Qt::Key_PageUp, false, vk::PageUp},
    {Qt::Key_PageDown, false, vk::PageDown},
    {Qt::Key_End, false, vk::End},
    {Qt::Key_Home, false, vk::Home},
    {Qt::Key_Left, false, vk::Left},
    {Qt::Key_Up, false, vk::Up},
    {Qt::Key_Right, false, vk::Right},
    {Qt::Key_Down, false, vk::Down},
    {Qt::Key_Select, false, vk::Select},
    {Qt::Key_Printer, false, vk::Print},
    {Qt::Key_Execute, false, vk::Execute},
    {Qt::Key_Print, false, vk::Snapshot},
    {Qt::Key_SysReq, false, vk::Snapshot},
    {Qt::Key_Insert, false, vk::Insert},
    {Qt::Key_Delete, false, vk::Delete},
    {Qt::Key_Help, false, vk::Help},
    {Qt::Key_Cancel, false, vk::Cancel},
    {Qt::Key_Meta, false, vk::LWin},
    {Qt::Key_Super_L, false, vk::LWin},
    {Qt::Key_Menu, false, vk::Apps},
    {Qt::Key_NumLock, false, vk::Numlock},
    {Qt::Key_ScrollLock, false, vk::Scroll},
    // keypad operators (the digits are computed below)
    {Qt::Key_Asterisk, true, vk::Multiply},
    {Qt::Key_Plus, true, vk::Add},
    {Qt::Key_Minus, true, vk::Subtract},
    {Qt::Key_Period, true, vk::Decimal},
    {Qt::Key_Comma, true, vk::Decimal},
    {Qt::Key_Slash, true, vk::Divide},
    // punctuation
    {Qt::Key_Semicolon, false, 186},
    {Qt::Key_Colon, false, 186},
    {Qt::Key_Equal, false, 187},
    {Qt::Key_Plus, false, 187},
    {Qt::Key_Comma, false, 188},
    {Qt::Key_Less, false, 188},
    {Qt::Key_Minus, false, 189},
    {Qt::Key_Underscore, false, 189},
    {Qt::Key_Period, false, 190},
    {Qt::Key_Greater, false, 190},
    {Qt::Key_Slash, false, 191},
    {Qt::Key_Question, false, 191},
    {Qt::Key_QuoteLeft, false, 192},
    {Qt::Key_AsciiTilde, false, 192},
    {Qt::Key_BracketLeft, false, 219},
    {Qt::Key_BraceLeft, false, 219},
    {Qt::Key_Backslash, false, 220},
    {Qt::Key_Bar, false, 220},
    {Qt::Key_BracketRight, false, 221},
    {Qt::Key_BraceRight, false, 221},
    {Qt::Key_Apostrophe, false, 222},
    {Qt::Key_QuoteDbl, false, 222},
    // the German letters of the same keys
    {Qt::Key_Udiaeresis, false, 186},
    {Qt::Key_Odiaeresis, false, 192},
    {Qt::Key_ssharp, false, 219},
    {Qt::Key_Adiaeresis, false, 222},
    // shifted digits keep the digit's code
    {Qt::Key_Exclam, false, 49},
    {Qt::Key_At, false, 50},
    {Qt::Key_NumberSign, false, 51},
    {Qt::Key_Dollar, false, 52},
    {Qt::Key_Percent, false, 53},
    {Qt::Key_AsciiCircum, false, 54},
    {Qt::Key_Ampersand, false, 55},
    {Qt::Key_Asterisk, false, 56},
    {Qt::Key_ParenLeft, false, 57},
    {Qt::Key_ParenRight, false, 48},
};

// Display key numbers (X keycodes) beyond the main block and their set-1
// codes.
struct ScanRow {
  // An X keycode outside the main block, 9 to 96, that scanCodeFromKeycode cannot compute.
  uint32_t keycode;
  int32_t scan;
  // Set when the key is reported with the E0 prefix.
  bool extended;
};
// Searched linearly by scanCodeFromKeycode; a keycode missing here yields 0.
constexpr ScanRow kExtendedScan[] = {
    {104, 0x1C, true},  {105, 0x1D, true}, {106, 0x35, true}, {107, 0x37, true}, {108, 0x38, true},
    {110, 0x47, true},  {111, 0x48, true}, {112, 0x49, true}, {113, 0x4B, true}, {114, 0x4D, true},
    {115, 0x4F, true},  {116, 0x50, true}, {117, 0x51, true}, {118, 0x52, true}, {119, 0x53, true},
    {127, 0x45, false}, {133, 0x5B, true}, {134, 0x5C, true}, {135, 0x5D, true},
};

// Virtual-key codes of the US layout and their set-1 codes (letters, digits
// and F1 to F12 are computed).
struct VkScanRow {
  // One US-layout virtual-key code with its set-1 code, used when the program makes a key itself.
  int32_t vk;
  int32_t scan;
  bool extended;
};
// Left and right variants share a scan code and differ only in extended, so vk::LControl gives
// 0x1D and vk::RControl gives 0x1D extended. The generic vk::Control, vk::Shift and vk::Menu get
// the left key's code.
constexpr VkScanRow kVkScan[] = {
    {vk::Escape, 0x01, false},
    {189, 0x0C, false},
    {187, 0x0D, false},
    {vk::Back, 0x0E, false},
    {vk::Tab, 0x0F, false},
    {219, 0x1A, false},
    {221, 0x1B, false},
    {vk::Return, 0x1C, false},
    {vk::Control, 0x1D, false},
    {vk::LControl, 0x1D, false},
    {vk::RControl, 0x1D, true},
    {186, 0x27, false},
    {222, 0x28, false},
    {192, 0x29, false},
    {vk::Shift, 0x2A, false},
    {vk::LShift, 0x2A, false},
    {220, 0x2B, false},
    {188, 0x33, false},
    {190, 0x34, false},
    {191, 0x35, false},
    {vk::RShift, 0x36, false},
    {vk::Multiply, 0x37, false},
    {vk::Menu, 0x38, false},
    {vk::LMenu, 0x38, false},
    {vk::RMenu, 0x38, true},
    {vk::Space, 0x39, false},
    {vk::Capital, 0x3A, false},
    {vk::Numlock, 0x45, false},
    {vk::Scroll, 0x46, false},
    {vk::Subtract, 0x4A, false},
    {vk::Add, 0x4E, false},
    {vk::Decimal, 0x53, false},
    {vk::Divide, 0x35, true},
    {vk::Home, 0x47, true},
    {vk::Up, 0x48, true},
    {vk::PageUp, 0x49, true},
    {vk::Left, 0x4B, true},
    {vk::Right, 0x4D, true},
    {vk::End, 0x4F, true},
    {vk::Down, 0x50, true},
    {vk::PageDown, 0x51, true},
    {vk::Insert, 0x52, true},
    {vk::Delete, 0x53, true},
    {vk::LWin, 0x5B, true},
    {vk::Apps, 0x5D, true},
    {vk::Numpad0 + 7, 0x47, false},
    {vk::Numpad0 + 8, 0x48, false},
    {vk::Numpad0 + 9, 0x49, false},
    {vk::Numpad0 + 4, 0x4B, false},
    {vk::Numpad0 + 5, 0x4C, false},
    {vk::Numpad0 + 6, 0x4D, false},
    {vk::Numpad0 + 1, 0x4F, false},
    {vk::Numpad0 + 2, 0x50, false},
    {vk::Numpad0 + 3, 0x51, false},
    {vk::Numpad0, 0x52, false},
};

}  // namespace

// The out-parameter is cleared first, so callers get false for every key the tables do not mark,
// including unknown ones.
int32_t scanCodeFromKeycode(uint32_t keycode, bool& extended) {
  extended = false;
  // The main block: the keyboard's own numbers, 8 below the display's.
  if (keycode >= 9 && keycode <= 96) return int32_t(keycode - 8) & 0x7F;
  for (const ScanRow& r : kExtendedScan)
    if (r.keycode == keycode) {
      extended = r.extended;
      return r.scan;
    }
  // 0 means no scan code; extended stays false.
  return 0;
}

// Letters, digits and F1 to F12 are computed here; every other code falls through to kVkScan.
// Anything not found returns 0 with extended false.
int32_t scanCodeFromVirtualKey(int32_t virtualKey, bool& extended) {
  extended = false;
  // Rows of the letter block, left to right.
  static constexpr char kLetters[] = "QWERTYUIOPASDFGHJKLZXCVBNM";
  static constexpr int32_t kLetterScan[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                            0x19, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                                            0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};
  // Virtual-key codes of letters equal their uppercase ASCII value, so char(virtualKey) can be
  // compared with kLetters. vk::KeyA + 16, which is 'Q', is found at index 0 and gives 0x10.
  if (virtualKey >= vk::KeyA && virtualKey < vk::KeyA + 26)
    for (int i = 0; i < 26; ++i)
      if (kLetters[i] == char(virtualKey)) return kLetterScan[i];
  // The digit row starts at scan 2 for '1', so '5' (53) gives 53 - 48 + 1 = 6. '0' comes after '9'
  // on the keyboard and gets 0x0B.
  if (virtualKey >= vk::Key0 + 1 && virtualKey <= vk::Key0 + 9) return virtualKey - vk::Key0 + 1;
  if (virtualKey == vk::Key0) return 0x0B;
  // F1 to F10 are contiguous from 0x3B, so F10 gives 0x44. F11 and F12 are not contiguous with
  // them and are special-cased.
  if (virtualKey >= vk::F1 && virtualKey < vk::F1 + 10) return 0x3B + (virtualKey - vk::F1);
  if (virtualKey == vk::F1 + 10) return 0x57;
  if (virtualKey == vk::F1 + 11) return 0x58;
  for (const VkScanRow& r : kVkScan)
    if (r.vk == virtualKey) {
      extended = r.extended;
      return r.scan;
    }
  return 0;
}

// Letters and F1 to F24 map by offset. Digits go to the Numpad codes when keypad is set, so a
// keypad Qt::Key_7 gives vk::Numpad0 + 7. Any other key falls back to the table, and 0 means no
// code.
int32_t virtualKeyFromQt(int qtKey, bool keypad) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return vk::KeyA + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return (keypad ? vk::Numpad0 : vk::Key0) + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vk::F1 + (qtKey - Qt::Key_F1);
  // A keypad row wins for keypad keys; other keys of the keypad (Enter,
  // the navigation keys with Num Lock off) share the rows of the main block.
  if (keypad)
    for (const KeyRow& r : kFixed)
      if (r.keypad && r.qtKey == qtKey) return r.vk;
  // Without keypad set, or when no keypad row matches, only main-block rows are considered. An
  // unshifted Qt::Key_Asterisk therefore gives 56, the code of '8', while a keypad
  // Qt::Key_Asterisk gives vk::Multiply.
  for (const KeyRow& r : kFixed)
    if (!r.keypad && r.qtKey == qtKey) return r.vk;
  return 0;
}

// Ranges are checked before the table, so a code such as 56 returns Qt::Key_8 and never the
// Asterisk row. keypad is cleared up front and is set only for numpad digits or a keypad table
// row.
bool qtKeyFromVirtualKey(int32_t virtualKey, int& qtKey, bool& keypad) {
  keypad = false;
  if (virtualKey >= vk::KeyA && virtualKey < vk::KeyA + 26) {
    qtKey = Qt::Key_A + (virtualKey - vk::KeyA);
    return true;
  }
  if (virtualKey >= vk::Key0 && virtualKey < vk::Key0 + 10) {
    qtKey = Qt::Key_0 + (virtualKey - vk::Key0);
    return true;
  }
  // Numpad digits come back as ordinary Qt digit keys with keypad set. The caller must add
  // Qt::KeypadModifier to tell them apart from the digit row.
  if (virtualKey >= vk::Numpad0 && virtualKey < vk::Numpad0 + 10) {
    qtKey = Qt::Key_0 + (virtualKey - vk::Numpad0);
    keypad = true;
    return true;
  }
  if (virtualKey >= vk::F1 && virtualKey < vk::F1 + 24) {
    qtKey = Qt::Key_F1 + (virtualKey - vk::F1);
    return true;
  }
  // The first row with the code wins, so vk::Tab gives Key_Tab rather than Key_Backtab, and
  // vk::LWin gives Key_Meta.
  for (const KeyRow& r : kFixed)
    if (r.vk == virtualKey) {
      qtKey = r.qtKey;
      keypad = r.keypad;
      return true;
    }
  return false;
}

// Only Shift, Control and Alt have bits; Meta and Keypad flags are ignored.
int16_t shiftMaskFromQt(uint32_t qtModifiers) {
  int16_t mask = 0;
  if (qtModifiers & Qt::ShiftModifier) mask |= shift::Shift;
  if (qtModifiers & Qt::ControlModifier) mask |= shift::Control;
  if (qtModifiers & Qt::AltModifier) mask |= shift::Alt;
  return mask;
}

// Any single button other than left, right or middle, and a combined value, gives 0.
int16_t buttonFromQt(uint32_t qtButton) {
  switch (qtButton) {
    case Qt::LeftButton:
      return button::Left;
    case Qt::RightButton:
      return button::Right;
    case Qt::MiddleButton:
      return button::Middle;
    default:
      return 0;
  }
}

// Buttons outside the three known ones are dropped from the mask.
int16_t buttonsFromQt(uint32_t qtButtons) {
  int16_t mask = 0;
  if (qtButtons & Qt::LeftButton) mask |= button::Left;
  if (qtButtons & Qt::RightButton) mask |= button::Right;
  if (qtButtons & Qt::MiddleButton) mask |= button::Middle;
  return mask;
}

// The inverse of shiftMaskFromQt, so a round trip keeps exactly the three modifier bits.
uint32_t qtModifiersFromShiftMask(int16_t mask) {
  uint32_t m = 0;
  if (mask & shift::Shift) m |= Qt::ShiftModifier;
  if (mask & shift::Control) m |= Qt::ControlModifier;
  if (mask & shift::Alt) m |= Qt::AltModifier;
  return m;
}

}  // namespace platform::win
