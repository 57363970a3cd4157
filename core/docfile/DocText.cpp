/*
 * AppendDocTextToFile decodes the text one code point at a time into single Windows-1252 bytes,
 * cutting out back to its old length whenever it must write the UTF-8 bytes instead;
 * DocTextFromFile converts only bytes that are neither ASCII nor valid UTF-8.
 */
#include "docfile/DocText.h"

#include "zvac/texts/ZvCp1252.h"

namespace quillet {

namespace {

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string DocTextToFile(const char* text) {
  std::string out;
  AppendDocTextToFile(out, text);
  return out;
}

void AppendDocTextToFile(std::string& out, const char* text) {
  std::string_view s = text ? std::string_view(text) : std::string_view();
  const std::size_t start = out.size();
  // ASCII is alike in both encodings, and bytes that are not valid UTF-8 cannot be decoded, so
  // both go out unchanged.
  if (IsAscii(s) || !zvac::IsValidUtf8(s)) {
    out.append(s);
    return;
  }
  char32_t cp = 0;
  for (size_t i = 0; i < s.size();) {
    i += zvac::DecodeUtf8(s, i, cp);
    int byte = zvac::Cp1252Byte(cp);
    if (byte < 0) {
      out.resize(start);
      out.append(s);
      return;
    }
    out += static_cast<char>(byte);
  }
  // Bytes that would read back as UTF-8 are written as UTF-8 instead.
  if (zvac::IsValidUtf8(std::string_view(out).substr(start))) {
    out.resize(start);
    out.append(s);
  }
}

std::string DocTextFromFile(std::string_view bytes) {
  if (IsAscii(bytes) || zvac::IsValidUtf8(bytes)) return std::string(bytes);
  return zvac::Cp1252ToUtf8(bytes);
}

}  // namespace quillet
