// Texts of the document file. In memory a text is UTF-8; on disk it is
// Windows-1252, so files written on the old platform read the same.
//
// A text that Windows-1252 cannot hold (a file path in Cyrillic, say) is
// written as its UTF-8 bytes instead of losing characters. The reader tells
// the two apart: bytes that form valid UTF-8 with at least one multi-byte
// sequence are UTF-8, anything else is Windows-1252. The writer keeps that
// rule unambiguous by also writing UTF-8 whenever the Windows-1252 bytes of a
// text would themselves read as UTF-8, so every text survives a round trip.
#pragma once

#include <string>
#include <string_view>

namespace quillet {

// The bytes to write for an in-memory text (null: the empty text).
std::string DocTextToFile(const char* text);
// The same bytes appended to out, without a string of their own.
void AppendDocTextToFile(std::string& out, const char* text);
// The in-memory text of bytes read from a file.
std::string DocTextFromFile(std::string_view bytes);

}  // namespace quillet
