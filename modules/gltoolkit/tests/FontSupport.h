// Bitmap font files for the toolkit's tests, built byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plivor::test {

inline void Put16(std::string& s, int32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

// A font file of the given height whose glyphs have these widths; every
// coverage byte is `coverage`.
inline std::string FontBytes(int32_t height, const std::vector<int32_t>& widths,
                             uint8_t coverage = 255) {
  std::string s;
  Put16(s, height);
  for (int32_t w : widths) {
    Put16(s, w);
    if (w > 0 && height > 0)
      s.append(static_cast<size_t>(w) * static_cast<size_t>(height), static_cast<char>(coverage));
  }
  return s;
}

inline const uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}
inline int32_t Size(const std::string& s) { return static_cast<int32_t>(s.size()); }

}  // namespace plivor::test
