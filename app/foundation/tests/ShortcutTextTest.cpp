// Shortcut texts turned into key registrations with the scene windows.
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/ShortcutText.h"
#include "foundation/tests/Fakes.h"

#include <gtest/gtest.h>

namespace korvan {
namespace {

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
  std::vector<Name> names = {
      {"LButton", 1},   {"RButton", 2},    {"Cancel", 3},   {"MButton", 4},     {"Back", 8},
      {"Tab", 9},       {"Clear", 12},     {"Return", 13},  {"Shift", 16},      {"Control", 17},
      {"Menu", 18},     {"Pause", 19},     {"Capital", 20}, {"Escape", 27},     {"Space", 32},
      {"PageUp", 33},   {"PageDown", 34},  {"End", 35},     {"Home", 36},       {"Left", 37},
      {"Up", 38},       {"Right", 39},     {"Down", 40},    {"Select", 41},     {"Print", 42},
      {"Execute", 43},  {"Snapshot", 44},  {"Insert", 45},  {"Delete", 46},     {"Help", 47},
      {"Numlock", 144}, {"Multiply", 106}, {"Add", 107},    {"Separator", 108}, {"Subtract", 109},
      {"Decimal", 110}, {"Divide", 111},
  };
  for (char c = 'A'; c <= 'Z'; ++c) names.push_back({std::string(1, c), c});
  for (char c = '0'; c <= '9'; ++c) names.push_back({std::string(1, c), c});
  for (int i = 0; i <= 9; ++i) names.push_back({"Numpad" + std::to_string(i), int16_t(96 + i)});
  for (int i = 1; i <= 16; ++i) names.push_back({"F" + std::to_string(i), int16_t(111 + i)});
  ASSERT_EQ(names.size(), 99u);
  for (const Name& n : names) {
    EXPECT_EQ(KeyNameCode(n.name), n.code) << n.name;
    EXPECT_EQ(KeyNameCode(FoldCase(n.name)), n.code) << n.name;
  }
  for (const char* other : {"", "Enter", "F0", "F17", "F01", "Numpad10", "Numpad", "AB", " A",
                            "Page Up", "Alt", "Ctrl", "Esc", "NumLock ", "a+"})
    EXPECT_EQ(KeyNameCode(other), 0) << '"' << other << '"';
}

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
  for (const auto& c : cases) {
    const ShortcutKey k = ParseShortcutText(c.text);
    EXPECT_EQ(k, (ShortcutKey{c.key, c.mask})) << c.text;
  }
}

TEST(ShortcutText, EveryRowIsRegisteredWithItsSceneAlsoWithKeyCodeZero) {
  RQInterface bridge;
  ShortcutEngine engine;
  EXPECT_EQ(bridge.SetShorcut(2, 7, "Play", "A+Shift"), 0);  // before the engine: nothing
  bridge.SetAppMaster(&engine);
  bridge.SetShorcut(2, 7, "Play", "A+Shift");
  bridge.SetShorcut(3, 8, "Odd", "Enter");
  EXPECT_EQ(engine.calls,
            (std::vector<std::string>{"SetShortcut 2 7 Play 65 1", "SetShortcut 3 8 Odd 0 0"}));
}

}  // namespace
}  // namespace korvan
