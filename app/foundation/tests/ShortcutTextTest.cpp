// Shortcut texts turned into key registrations with the scene windows.
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/ShortcutText.h"
#include "foundation/tests/Fakes.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace korvan {
namespace {

// The engine records each SetShortcut as one string, with the numbers in decimal, so a test can
// compare the whole sequence of registrations.
class ShortcutEngine : public test::FakeSkinEngine {
 public:
  void SetShortcut(int32_t sceneIndex, int32_t elementindex, const std::string& message,
                   int16_t key, int16_t shift) override {
    calls.push_back("SetShortcut " + std::to_string(sceneIndex) + " " +
                    std::to_string(elementindex) + " " + message + " " + std::to_string(key) + " " +
                    std::to_string(shift));
  }
};

TEST(ShortcutText, EveryKeyNameOfTheTableAndNothingElse) {
  struct Name {
    std::string name;
    int16_t code;
  };
  // The whole table, every name written out: the named keys in alphabetical
  // order, then the digits, the letters, the number pad and the function keys.
  const Name names[] = {
      {"Add", 107},       {"Back", 8},      {"Cancel", 3},    {"Capital", 20},  {"Clear", 12},
      {"Control", 17},    {"Decimal", 110}, {"Delete", 46},   {"Divide", 111},  {"Down", 40},
      {"End", 35},        {"Escape", 27},   {"Execute", 43},  {"Help", 47},     {"Home", 36},
      {"Insert", 45},     {"LButton", 1},   {"Left", 37},     {"MButton", 4},   {"Menu", 18},
      {"Multiply", 106},  {"Numlock", 144}, {"PageDown", 34}, {"PageUp", 33},   {"Pause", 19},
      {"Print", 42},      {"RButton", 2},   {"Return", 13},   {"Right", 39},    {"Select", 41},
      {"Separator", 108}, {"Shift", 16},    {"Snapshot", 44}, {"Space", 32},    {"Subtract", 109},
      {"Tab", 9},         {"Up", 38},       {"0", 48},        {"1", 49},        {"2", 50},
      {"3", 51},          {"4", 52},        {"5", 53},        {"6", 54},        {"7", 55},
      {"8", 56},          {"9", 57},        {"A", 65},        {"B", 66},        {"C", 67},
      {"D", 68},          {"E", 69},        {"F", 70},        {"G", 71},        {"H", 72},
      {"I", 73},          {"J", 74},        {"K", 75},        {"L", 76},        {"M", 77},
      {"N", 78},          {"O", 79},        {"P", 80},        {"Q", 81},        {"R", 82},
      {"S", 83},          {"T", 84},        {"U", 85},        {"V", 86},        {"W", 87},
      {"X", 88},          {"Y", 89},        {"Z", 90},        {"Numpad0", 96},  {"Numpad1", 97},
      {"Numpad2", 98},    {"Numpad3", 99},  {"Numpad4", 100}, {"Numpad5", 101}, {"Numpad6", 102},
      {"Numpad7", 103},   {"Numpad8", 104}, {"Numpad9", 105}, {"F1", 112},      {"F2", 113},
      {"F3", 114},        {"F4", 115},      {"F5", 116},      {"F6", 117},      {"F7", 118},
      {"F8", 119},        {"F9", 120},      {"F10", 121},     {"F11", 122},     {"F12", 123},
      {"F13", 124},       {"F14", 125},     {"F15", 126},     {"F16", 127}};
  // The count guards the list itself, so that a row dropped or doubled while editing the table is
  // caught.
  ASSERT_EQ(std::size(names), 99u);
  for (const Name& n : names) {
    EXPECT_EQ(KeyNameCode(n.name), n.code) << n.name;
    // The folded spelling must give the same code, so the lookup does not depend on letter case.
    EXPECT_EQ(KeyNameCode(FoldCase(n.name)), n.code) << n.name;
  }
  // Near misses all give 0: abbreviations, F0 and F17 outside F1 to F16, the padded F01, Numpad10,
  // names with blanks, and a key followed by a plus.
  for (const char* other : {"", "Enter", "F0", "F17", "F01", "Numpad10", "Numpad", "AB", " A",
                            "Page Up", "Alt", "Ctrl", "Esc", "NumLock ", "a+"})
    EXPECT_EQ(KeyNameCode(other), 0) << '"' << other << '"';
}

// The text before the first '+' names the key and the words after it set bits: Shift 1, Control 2,
// Alt 4, so "F10+Control ALT" gives key 121 and mask 2|4=6.
TEST(ShortcutText, KeyFirstThenModifierWordsAfterThePlus) {
  const struct {
    const char* text;
    int16_t key, mask;
  } cases[] = {
      {"A+Shift", 65, 1},
      {"a+shift", 65, 1},
      {"F10+Control ALT", 121, 6},
      {"Shift", 16, 0},
      {"Menu", 18, 0},
      {"Numpad5", 101, 0},
      {"F16", 127, 0},
      {"Numlock", 144, 0},
      {"A+", 65, 0},
      {"+Shift", 0, 1},
      {"Enter", 0, 0},
      {"F1 +Shift", 0, 1},
      {"Z+shiftcontrol", 90, 3},
      {"Z+Control+Shift+Shift", 90, 3},
      {"Delete+alt", 46, 4},
      {"", 0, 0},
  };
  // Modifier words are found even when run together or repeated, and a repeat sets no extra bit:
  // "Z+Control+Shift+Shift" gives 1|2=3. "F1 +Shift" keeps mask 1 but has key 0, because "F1 "
  // with its blank is not a name.
  for (const auto& c : cases) {
    const ShortcutKey k = ParseShortcutText(c.text);
    EXPECT_EQ(k, (ShortcutKey{c.key, c.mask})) << c.text;
  }
}

TEST(ShortcutText, EveryRowIsRegisteredWithItsSceneAlsoWithKeyCodeZero) {
  RQInterface bridge;
  ShortcutEngine engine;
  // With no app master set, SetShorcut answers 0 and registers nothing.
  EXPECT_EQ(bridge.SetShorcut(2, 7, "Play", "A+Shift"), 0);  // before the engine: nothing
  bridge.SetAppMaster(&engine);
  bridge.SetShorcut(2, 7, "Play", "A+Shift");
  // "Enter" is no key name, yet the row is still passed on with key 0 and mask 0.
  bridge.SetShorcut(3, 8, "Odd", "Enter");
  EXPECT_EQ(engine.calls,
            (std::vector<std::string>{"SetShortcut 2 7 Play 65 1", "SetShortcut 3 8 Odd 0 0"}));
}

}  // namespace
}  // namespace korvan
