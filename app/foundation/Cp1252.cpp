/*
 * Converts text between Windows-1252 bytes and UTF-8. Cp1252ToUtf8 maps each byte to a code point,
 * through kHigh for 0x80..0x9F and as its own value otherwise, then encodes that code point with
 * AppendUtf8. Utf8ToCp1252 decodes each UTF-8 sequence by its lead byte and turns the code point
 * back into a byte with ToByte. It writes '?' for a broken sequence or for a code point that has
 * no byte. The only shared state is the constant table.
 */
#include "foundation/Cp1252.h"

#include <cstdint>

namespace korvan {

namespace {

// Code points of the bytes 0x80..0x9F; the rest of the range equals Latin-1.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

// Writes one to three bytes; its only caller passes byte values or table entries, all below
// 0x10000. For example, 0xE9 gives 0xC3 then 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char ToByte(char32_t cp) {
  // Bytes 0x80..0x9F are left to the table search, because those byte values stand for the table's
  // code points.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    return static_cast<char>(cp);
  }
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == cp) {
      return static_cast<char>(0x80 + i);
    }
  }
  // Anything not found becomes '?', including every code point decoded from a four-byte sequence.
  return '?';
}

} // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  // The reserve is only a guess, since output can reach three bytes per input byte.
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    AppendUtf8(out, b >= 0x80 && b <= 0x9F ? kHigh[b - 0x80] : static_cast<char32_t>(b));
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  // Each input sequence yields exactly one output byte, so the output is never longer than the
  // input.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t len = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      len = 1;
      cp = b;
    } else if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      cp = b & 0x07;
    }
    // A sequence cut off by the end of the text is invalid.
    bool valid = len > 0 && i + len <= text.size();
    for (size_t k = 1; valid && k < len; ++k) {
      const auto n = static_cast<unsigned char>(text[i + k]);
      if ((n & 0xC0) != 0x80) {
        valid = false;
      } else {
        cp = (cp << 6) | (n & 0x3F);
      }
    }
    // On failure only one byte is skipped, so the bytes after it are read again: 0xC3 followed by
    // 'A' gives "?A".
    if (!valid) {
      out += '?';
      ++i;
      continue;
    }
    // For "é" as C3 A9, cp starts at 0x03, becomes (0x03<<6)|0x29 = 0xE9, and ToByte returns that
    // byte.
    out += ToByte(cp);
    i += len;
  }
  return out;
}

} // namespace korvan
