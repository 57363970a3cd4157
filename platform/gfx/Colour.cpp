/*
 * Parses a colour written in decimal, as &H hex (optionally ending in &) or as 0x hex, after
 * trimming white space, and keeps its low 24 bits. digits accepts at most 16 digits of its base
 * with no sign or separators, so every accepted value fits in uint64_t before masking.
 */
#include "gfx/Colour.h"

#include <cctype>
#include <cstdint>

namespace platform::gfx {

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::optional<uint64_t> digits(std::string_view s, int base) {
  // An empty or over-long digit string is refused; for example, a bare "&H" leaves nothing and
  // gives nullopt.
  if (s.empty() || s.size() > 16) return std::nullopt;
  uint64_t value = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * uint64_t(base) + uint64_t(d);
  }
  return value;
}

}  // namespace

std::optional<Colour> colourFromText(std::string_view text) {
  std::string_view s = trimmed(text);
  std::optional<uint64_t> value;
  if (s.size() >= 2 && (s[0] == '&' || s[0] == '0') &&
      (s[1] == 'H' || s[1] == 'h' || s[1] == 'x' || s[1] == 'X')) {
    // The prefix letters must match: & goes only with H, and 0 only with x.
    if ((s[0] == '&') != (s[1] == 'H' || s[1] == 'h')) return std::nullopt;  // "&x", "0h"
    s.remove_prefix(2);
    if (!s.empty() && s.back() == '&') s.remove_suffix(1);  // "&HFF&", the long-type suffix
    value = digits(s, 16);
  } else {
    value = digits(s, 10);
  }
  if (!value) return std::nullopt;
  // For example, "&H1FF0000" gives 0x1FF0000, which masks to 0xFF0000.
  return Colour(*value & 0xFFFFFFu);
}

}  // namespace platform::gfx
