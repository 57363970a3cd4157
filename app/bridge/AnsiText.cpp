/*
 * Converts a caller's UTF-8 text to Windows-1252 bytes when constructed, one byte per decoded
 * character, into the inline buffer or, for long texts, a heap buffer. CopyBack turns the buffer
 * back into UTF-8 in the caller's string, and Size gives the character count clamped to the int32
 * range.
 */
#include "bridge/AnsiText.h"

#include <algorithm>
#include <limits>

#include "zvac/texts/ZvCp1252.h"

namespace korvan {

// The buffer is sized from the byte count before decoding, so m_count can never pass text.size()
// and the terminator at m_count always fits.
AnsiText::AnsiText(std::string& text) : m_text(text), m_bytes(m_inline) {
  // A character takes at least one byte of UTF-8, so the text's byte count
  // bounds its character count.
  if (text.size() >= kInline) {
    m_heap = std::make_unique<char[]>(text.size() + 1);
    m_bytes = m_heap.get();
  }
  char32_t cp = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t length = zvac::DecodeUtf8(text, i, cp);
    // A byte that does not decode (length 0) and a character with no Windows-1252 byte both become
    // '?'; an undecodable byte is stepped over alone, so decoding resumes at the next byte.
    const int byte = length == 0 ? -1 : zvac::Cp1252Byte(cp);
    m_bytes[m_count++] = byte < 0 ? '?' : static_cast<char>(byte);
    i += length == 0 ? 1 : length;
  }
  m_bytes[m_count] = '\0';
}

int32_t AnsiText::Size() const {
  return static_cast<int32_t>(std::min<size_t>(m_count, std::numeric_limits<int32_t>::max()));
}

void AnsiText::CopyBack() {
  m_text.clear();
  for (size_t i = 0; i < m_count; ++i) {
    const auto b = static_cast<unsigned char>(m_bytes[i]);
    // Bytes 0x80 to 0x9F go through the table; every other byte is taken as the code point of the
    // same value.
    zvac::AppendUtf8(
        m_text, b >= 0x80 && b <= 0x9F ? zvac::kCp1252HighRow[b - 0x80] : static_cast<char32_t>(b));
  }
}

}  // namespace korvan
