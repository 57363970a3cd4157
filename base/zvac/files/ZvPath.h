// Path functions on 8-bit texts. Both "\" and "/" separate folders, so
// names written on either system are taken apart the same way. A null text
// gives an empty result.
#pragma once

#include <string_view>
#include "zvac/texts/ZvString.h"

namespace zvac {

// The text before the last separator, when that separator is not the first
// character; otherwise empty.
ZvString GetPathDirectory(const char* text);
// The text after the last separator (the whole text when there is none).
ZvString GetFileName(const char* text);
// GetFileName without its last "." and what follows, unless the name has no
// "." or ends with it.
ZvString GetFileTitle(const char* text);
// The text after the last "." of the whole text (a "." in a folder name
// counts); empty when there is none or it is the last character.
ZvString GetExtension(const char* text);
// The text without control bytes and without \ / : * ? " < > |.
ZvString MakeValidFileName(const char* text);
// The process's current directory; empty when the system gives none.
ZvString GetWorkingDirectory();

// Whether a name read from a file (a skin, a mix, a scene) stays inside any
// folder it is joined to: not empty, not absolute, no ":" (a drive or a
// stream), no ".." part ("\" counts as a separator).
bool StaysInFolder(std::string_view name);

// The Linux form of a path: "\" becomes "/", and a part that does not
// exist as written is looked up case-insensitively in its folder (the first
// match in byte order). Parts that match nothing stay as written.
ZvString ZvNativePath(const char* text);

}  // namespace zvac
