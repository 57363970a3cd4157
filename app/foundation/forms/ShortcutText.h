// Shortcut texts of element descriptions ("A+Shift", "F10+Control ALT") turned
// into a virtual-key code and a shift mask. The key comes first and the
// modifiers after the first "+".
#pragma once

#include <cstdint>
#include <string_view>

namespace korvan {

struct ShortcutKey {
  int16_t key = 0;   // virtual-key code; 0 for an empty or unknown key name
  int16_t mask = 0;  // Shift 1, Control 2, Alt 4
  bool operator==(const ShortcutKey&) const = default;
};

// The code of one of the 99 key names (letter case ignored, compared as a
// whole); 0 for any other text.
int16_t KeyNameCode(std::string_view name);

ShortcutKey ParseShortcutText(std::string_view keystring);

}  // namespace korvan
