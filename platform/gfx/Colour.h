#pragma once
// Colour texts of the skin ("&H" followed by hexadecimal digits of
// red + 256 * green + 65536 * blue, i.e. BBGGRR) turned into colour values.
// The one place where such texts become colours.
#include <optional>
#include <string_view>

#include "gfx/Types.h"

namespace platform::gfx {

// "&HBBGGRR" (also "&h", "0x" and a trailing "&"), or a plain decimal number.
// Only the low 24 bits count. Empty or unreadable text gives nothing.
std::optional<Colour> colourFromText(std::string_view text);

}  // namespace platform::gfx