/*
 * Translates between Qt key codes and the virtual-key codes the window layer uses, plus the
 * Shift/Control/Alt and mouse-button masks. Letters, digits and function keys are computed by
 * offset from the first key of each range; every other key is looked up in kFixed, where several
 * Qt keys may share one code. The reverse lookup takes the first row with a code, so a round trip
 * can give back a different Qt key, such as Key_Tab for Key_Backtab.
 */
#include "window/Keys.h"

#include <Qt>

namespace platform::win {

namespace {

// qtKey and keypad together name the Qt side of a row; vk is the code both directions share.
struct KeyRow {
  int qtKey;
  bool keypad;  // only when the key comes from the keypad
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

}  // namespace

int32_t virtualKeyFromQt(int qtKey, bool keypad) {
  // For example Qt::Key_C gives vk::KeyA + 2; digits reported from the keypad go to the Numpad
  // range instead.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return vk::KeyA + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return (keypad ? vk::Numpad0 : vk::Key0) + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vk::F1 + (qtKey - Qt::Key_F1);
  // A keypad row wins for keypad keys; other keys of the keypad (Enter,
  // the navigation keys with Num Lock off) share the rows of the main block.
  if (keypad)
    for (const KeyRow& r : kFixed)
      if (r.keypad && r.qtKey == qtKey) return r.vk;
  // Without a keypad match, or for main-block keys, only non-keypad rows count: Key_Plus gives 187
  // here but vk::Add from the keypad, and a keypad Enter falls through to vk::Return.
  for (const KeyRow& r : kFixed)
    if (!r.keypad && r.qtKey == qtKey) return r.vk;
  // 0 means the key has no code.
  return 0;
}

bool qtKeyFromVirtualKey(int32_t virtualKey, int& qtKey, bool& keypad) {
  // keypad is reset first; qtKey is left untouched when false is returned.
  keypad = false;
  // The ranges are tested before the table, so a table row whose code lies in one of them is never
  // returned here.
  if (virtualKey >= vk::KeyA && virtualKey < vk::KeyA + 26) {
    qtKey = Qt::Key_A + (virtualKey - vk::KeyA);
    return true;
  }
  if (virtualKey >= vk::Key0 && virtualKey < vk::Key0 + 10) {
    qtKey = Qt::Key_0 + (virtualKey - vk::Key0);
    return true;
  }
  // Keypad digits come back as the plain digit keys with keypad set, mirroring virtualKeyFromQt.
  if (virtualKey >= vk::Numpad0 && virtualKey < vk::Numpad0 + 10) {
    qtKey = Qt::Key_0 + (virtualKey - vk::Numpad0);
    keypad = true;
    return true;
  }
  if (virtualKey >= vk::F1 && virtualKey < vk::F1 + 24) {
    qtKey = Qt::Key_F1 + (virtualKey - vk::F1);
    return true;
  }
  // The first match wins: vk::Decimal gives Key_Period rather than Key_Comma, and 187 gives
  // Key_Equal rather than Key_Plus.
  for (const KeyRow& r : kFixed)
    if (r.vk == virtualKey) {
      qtKey = r.qtKey;
      keypad = r.keypad;
      return true;
    }
  return false;
}

// Other Qt modifiers, such as Meta, are dropped.
int16_t shiftMaskFromQt(uint32_t qtModifiers) {
  int16_t mask = 0;
  if (qtModifiers & Qt::ShiftModifier) mask |= shift::Shift;
  if (qtModifiers & Qt::ControlModifier) mask |= shift::Control;
  if (qtModifiers & Qt::AltModifier) mask |= shift::Alt;
  return mask;
}

int16_t buttonFromQt(uint32_t qtButton) {
  // Only a value equal to one of the three buttons maps; a combination or any other button gives
  // 0.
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

// Unlike buttonFromQt, any combination of the three buttons is kept as a mask.
int16_t buttonsFromQt(uint32_t qtButtons) {
  int16_t mask = 0;
  if (qtButtons & Qt::LeftButton) mask |= button::Left;
  if (qtButtons & Qt::RightButton) mask |= button::Right;
  if (qtButtons & Qt::MiddleButton) mask |= button::Middle;
  return mask;
}

// The inverse of shiftMaskFromQt for the three bits both share.
uint32_t qtModifiersFromShiftMask(int16_t mask) {
  uint32_t m = 0;
  if (mask & shift::Shift) m |= Qt::ShiftModifier;
  if (mask & shift::Control) m |= Qt::ControlModifier;
  if (mask & shift::Alt) m |= Qt::AltModifier;
  return m;
}

}  // namespace platform::win
