// The one table from platform keys to virtual-key codes and shift masks.
#include <gtest/gtest.h>

#include <Qt>

#include "window/events/Keys.h"

namespace {

// One row of the table: a Qt key, whether it came from the keypad, and the virtual-key code
// expected for it (0 when the key has none).
struct KeyCase {
  int qtKey;
  bool keypad;
  int32_t vk;
};

TEST(Keys, PlatformKeysGiveTheirVirtualKeyCodes) {
  // Worked codes: main digits are 48..57 and keypad digits 96..105, so keypad 5 is 96 + 5 = 101.
  // F1..F24 run on from 112, so F16 is 112 + 15 = 127. Keypad period and comma share 110. Keypad
  // Enter gives 13 like Return, and keypad Home keeps 36. A shifted symbol gives the code of the
  // key that types it on the US layout: ! gives 49, the 1 key.
  const KeyCase cases[] = {
      // letters and digits of the main block
      {Qt::Key_A, false, 65},
      {Qt::Key_M, false, 77},
      {Qt::Key_Z, false, 90},
      {Qt::Key_0, false, 48},
      {Qt::Key_5, false, 53},
      {Qt::Key_9, false, 57},
      // function keys
      {Qt::Key_F1, false, 112},
      {Qt::Key_F10, false, 121},
      {Qt::Key_F16, false, 127},
      {Qt::Key_F24, false, 135},
      // arrows and the navigation block
      {Qt::Key_Left, false, 37},
      {Qt::Key_Up, false, 38},
      {Qt::Key_Right, false, 39},
      {Qt::Key_Down, false, 40},
      {Qt::Key_PageUp, false, 33},
      {Qt::Key_PageDown, false, 34},
      {Qt::Key_End, false, 35},
      {Qt::Key_Home, false, 36},
      {Qt::Key_Insert, false, 45},
      {Qt::Key_Delete, false, 46},
      // keypad: digits, operators, and keys it shares with the main block
      {Qt::Key_0, true, 96},
      {Qt::Key_5, true, 101},
      {Qt::Key_9, true, 105},
      {Qt::Key_Asterisk, true, 106},
      {Qt::Key_Plus, true, 107},
      {Qt::Key_Minus, true, 109},
      {Qt::Key_Period, true, 110},
      {Qt::Key_Comma, true, 110},
      {Qt::Key_Slash, true, 111},
      {Qt::Key_Enter, true, 13},
      {Qt::Key_Home, true, 36},
      {Qt::Key_NumLock, false, 144},
      // modifiers and locks
      {Qt::Key_Shift, false, 16},
      {Qt::Key_Control, false, 17},
      {Qt::Key_Alt, false, 18},
      {Qt::Key_AltGr, false, 18},
      {Qt::Key_CapsLock, false, 20},
      {Qt::Key_ScrollLock, false, 145},
      // control keys
      {Qt::Key_Backspace, false, 8},
      {Qt::Key_Tab, false, 9},
      {Qt::Key_Backtab, false, 9},
      {Qt::Key_Return, false, 13},
      {Qt::Key_Escape, false, 27},
      {Qt::Key_Space, false, 32},
      {Qt::Key_Pause, false, 19},
      {Qt::Key_Print, false, 44},
      {Qt::Key_Help, false, 47},
      // punctuation keeps the code of its key, shifted or not
      {Qt::Key_Plus, false, 187},
      {Qt::Key_Minus, false, 189},
      {Qt::Key_Exclam, false, 49},
      {Qt::Key_ParenRight, false, 48},
      {Qt::Key_Question, false, 191},
      // keys without a code
      {Qt::Key_VolumeUp, false, 0},
      {Qt::Key_Eacute, false, 0},
      {Qt::Key_unknown, false, 0},
  };
  // The key is streamed in hex, so a failing row shows which Qt key it was.
  for (const KeyCase& c : cases)
    EXPECT_EQ(platform::win::virtualKeyFromQt(c.qtKey, c.keypad), c.vk)
        << std::hex << c.qtKey << " keypad " << c.keypad;
}

TEST(Keys, EveryCodeWithAKeyMapsBackToItself) {
  int found = 0;
  // Round trip over all codes 1..255 that have a key. Some codes are shared by two keys (110, 13,
  // 9, 18). For these, the key the reverse lookup returns must still map back to that same code.
  for (int32_t vk = 1; vk < 256; ++vk) {
    int qtKey = 0;
    bool keypad = false;
    if (!platform::win::qtKeyFromVirtualKey(vk, qtKey, keypad)) continue;
    ++found;
    EXPECT_EQ(platform::win::virtualKeyFromQt(qtKey, keypad), vk) << vk;
  }
  // More than 100 codes must have a key, so an empty or short reverse table fails here rather than
  // passing the loop vacuously.
  EXPECT_GT(found, 100);
  int qtKey = 0;
  bool keypad = false;
  // Codes 0 and 255 have no key, and the lookup reports false for them.
  EXPECT_FALSE(platform::win::qtKeyFromVirtualKey(0, qtKey, keypad));
  EXPECT_FALSE(platform::win::qtKeyFromVirtualKey(255, qtKey, keypad));
}

TEST(Keys, ModifiersGiveTheShiftMask) {
  // Mask bits: Shift 1, Control 2, Alt 4, so all three give 7. Meta and the keypad flag add
  // nothing.
  EXPECT_EQ(platform::win::shiftMaskFromQt(0), 0);
  EXPECT_EQ(platform::win::shiftMaskFromQt(Qt::ShiftModifier), 1);
  EXPECT_EQ(platform::win::shiftMaskFromQt(Qt::ControlModifier), 2);
  EXPECT_EQ(platform::win::shiftMaskFromQt(Qt::AltModifier), 4);
  EXPECT_EQ(
      platform::win::shiftMaskFromQt(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
  EXPECT_EQ(platform::win::shiftMaskFromQt(Qt::MetaModifier | Qt::KeypadModifier), 0);
  // Every mask 0..7 survives the trip to Qt modifiers and back unchanged.
  for (int16_t mask = 0; mask < 8; ++mask)
    EXPECT_EQ(platform::win::shiftMaskFromQt(platform::win::qtModifiersFromShiftMask(mask)), mask);
}

}  // namespace
