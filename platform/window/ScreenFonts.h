#pragma once
// The fonts the screen can show.
#include <string>
#include <vector>

namespace platform::win {

// The family name of every installed screen font, each once, in the order the
// platform lists them; empty without a platform that can draw.
std::vector<std::string> screenFontFamilies();

// Makes the fonts of a font file usable by the program (not by others) and
// gives the family name of its first font; empty when the file holds none.
std::string addFontFile(const std::string& path);

}  // namespace platform::win