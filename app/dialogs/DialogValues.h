// The values the file-dialog commands pass around: texts and whole numbers
// that arrive as the caller gave them (a text, a number).
#pragma once

#include <any>
#include <cstdint>
#include <string>

namespace korvan {

// A text as it stands, a number as its decimal text; empty for anything else.
std::string DialogText(const std::any& value);
// A number rounded half to even, a text read as a number (0 when it is
// none); values beyond 32 bits are clamped.
int32_t DialogInt(const std::any& value);

}  // namespace korvan
