#pragma once
// File names as the skin writes them ("\" separators, any letter case)
// turned into names of files that exist here.
#include <optional>
#include <string>
#include <string_view>

namespace platform::gfx {

// Equal apart from the letter case of A to Z.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Every "\" becomes "/".
std::string nativePath(std::string_view path);

// The existing regular file that path names: the path as written, else
// each part matched without regard to letter case in its folder. Nothing
// when no such file exists.
std::optional<std::string> findFile(std::string_view path);

}  // namespace platform::gfx