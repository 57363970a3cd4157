// Conversion between Windows-1252 (the program's 8-bit text files) and UTF-8
// (texts in memory).
#pragma once

#include <string>
#include <string_view>

namespace korvan {

// Every byte maps to one character. The five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the
// same number, so any byte sequence survives a round trip unchanged.
std::string Cp1252ToUtf8(std::string_view bytes);

// Characters that Windows-1252 cannot hold become "?"; invalid UTF-8 bytes
// become "?" as well.
std::string Utf8ToCp1252(std::string_view text);

}  // namespace korvan
