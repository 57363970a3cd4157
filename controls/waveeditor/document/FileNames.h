// File-name helpers of the control: extensions and a character comparison
// that folds letter case and Western European accents (Windows-1252 bytes).
#pragma once

#include <string>
#include <string_view>

namespace waveeditor {

// The text after the last "." of the path; empty when there is none or the
// path ends with it ("take.w2v" -> "w2v").
std::string FileExtension(const char* path);
// The name from its last "." on, at most four characters; empty without a
// "." ("song.mp3" -> ".mp3", "x.mpeg3" -> ".mpe").
std::string DottedExtension(std::string_view name);
// -1, 0 or 1. "A", "a" and "á" are equal; "ä", "æ", "ö", "ü" sort just after
// their base letter.
int FoldedCompare(unsigned char a, unsigned char b);

}  // namespace waveeditor
