// The index of an animator resource file as text: one line a picture, in
// index order: name, width x height x bits, position of the name.
#pragma once

#include <string>

namespace korvan::animgen {

// False (and why) when the file cannot be read or its index walk fails.
bool ListResources(const std::string& path, std::string& listing, std::string& error);

}  // namespace korvan::animgen
