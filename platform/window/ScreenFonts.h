#pragma once
// The fonts the screen can show.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::win {

// The family name of every installed screen font, each once, in the order the
// platform lists them; empty without a platform that can draw.
std::vector<std::string> screenFontFamilies();

// Makes the fonts of a font file usable by the program (not by others) and
// gives the family name of its first font; empty when the file holds none.
std::string addFontFile(const std::string& path);

// A font file made usable by this program alone, as the system's
// font-resource call does for one process: the number to remove it by (-1
// when the file holds no font), how many fonts (families) it brought, and the
// family of the first.
struct ProgramFont {
  int32_t id = -1;
  int32_t fonts = 0;
  std::string family;
};
ProgramFont addProgramFont(const std::string& path);
// Takes the fonts of addProgramFont back; false for an unknown number.
bool removeProgramFont(int32_t id);

}  // namespace platform::win