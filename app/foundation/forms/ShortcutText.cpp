/*
 * Turns a shortcut text into a key code and a modifier mask and hands both to the application
 * master. ParseShortcutText splits the text at its first "+", sets one mask bit for each modifier
 * name found in the part after it, and resolves the part before it through KeyNameCode.
 * KeyNameCode tries a single letter or digit first, then the name table, then the "Numpad" and "F"
 * number forms. SetShorcut only forwards the result when appMaster is set.
 */
#include "foundation/forms/ShortcutText.h"

#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"

#include <string>

namespace korvan {

namespace {

struct KeyName {
  const char* name;
  int16_t code;
};

constexpr KeyName kNames[] = {
    {"LButton", 1},   {"RButton", 2},    {"Cancel", 3},   {"MButton", 4},     {"Back", 8},
    {"Tab", 9},       {"Clear", 12},     {"Return", 13},  {"Shift", 16},      {"Control", 17},
    {"Menu", 18},     {"Pause", 19},     {"Capital", 20}, {"Escape", 27},     {"Space", 32},
    {"PageUp", 33},   {"PageDown", 34},  {"End", 35},     {"Home", 36},       {"Left", 37},
    {"Up", 38},       {"Right", 39},     {"Down", 40},    {"Select", 41},     {"Print", 42},
    {"Execute", 43},  {"Snapshot", 44},  {"Insert", 45},  {"Delete", 46},     {"Help", 47},
    {"Numlock", 144}, {"Multiply", 106}, {"Add", 107},    {"Separator", 108}, {"Subtract", 109},
    {"Decimal", 110}, {"Divide", 111},
};

// The number after a prefix when the rest is exactly one or two digits from
// first to last; -1 otherwise.
int32_t NumberAfter(std::string_view name, std::string_view prefix, int32_t first, int32_t last) {
  // The name must be the prefix (letter case ignored) followed by one or two more characters, so
  // "F" alone and "F100" both give -1.
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 2 ||
      !EqualsText(name.substr(0, prefix.size()), prefix)) {
    return -1;
  }
  const std::string_view digits = name.substr(prefix.size());
  if (digits.size() == 2 && digits[0] == '0') {
    return -1;  // "F01" is no key name
  }
  int32_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') {
      return -1;
    }
    n = n * 10 + (c - '0');
  }
  // Out-of-range numbers are refused too: "F17" gives -1 and "F16" gives 16.
  return n >= first && n <= last ? n : -1;
}

}  // namespace

int16_t KeyNameCode(std::string_view name) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'A' && c <= 'Z') return c;
    // A lowercase letter gives the same code as its uppercase letter, so "a" and "A" name the same
    // key.
    if (c >= 'a' && c <= 'z') return static_cast<int16_t>(c - 'a' + 'A');
    if (c >= '0' && c <= '9') return c;
  }
  // Because single characters are handled above, the table is only reached by longer names or by
  // one-character names that are not letters or digits.
  for (const KeyName& k : kNames) {
    if (EqualsText(name, k.name)) {
      return k.code;
    }
  }
  // "Numpad3" gives 96 + 3 = 99, and "F10" on the next line gives 111 + 10 = 121.
  if (const int32_t n = NumberAfter(name, "Numpad", 0, 9); n >= 0)
    return static_cast<int16_t>(96 + n);
  if (const int32_t n = NumberAfter(name, "F", 1, 16); n >= 0) return static_cast<int16_t>(111 + n);
  return 0;
}

ShortcutKey ParseShortcutText(std::string_view keystring) {
  const size_t plus = keystring.find('+');
  const std::string_view keyName =
      plus == std::string_view::npos ? keystring : keystring.substr(0, plus);
  const std::string_view modifiers =
      plus == std::string_view::npos ? std::string_view{} : keystring.substr(plus + 1);
  ShortcutKey k;
  // Each modifier is found anywhere in the text after the "+". "F10+Control ALT" gives mask 2 | 4
  // = 6 and key 121. In "Shift+A" the key part is "Shift", so the key is 16 and the mask is 0.
  if (InStrText(modifiers, "Shift") > 0) k.mask |= 1;
  if (InStrText(modifiers, "Control") > 0) k.mask |= 2;
  if (InStrText(modifiers, "ALT") > 0) k.mask |= 4;
  k.key = KeyNameCode(keyName);
  return k;
}

int32_t RQInterface::SetShorcut(int32_t sceneIndex, int32_t elementindex,
                                const std::string& message, const std::string& keystring) {
  const ShortcutKey k = ParseShortcutText(keystring);
  // Registered also with key code 0: no key event carries code 0 (keys
  // without a code are never reported), so such a row can never fire.
  if (appMaster != nullptr) {
    appMaster->SetShortcut(sceneIndex, elementindex, message, k.key, k.mask);
  }
  // The result is 0 in every case, whether or not the shortcut was registered.
  return 0;
}

}  // namespace korvan
