// How the font checks of the element bridge measure a font, and the choice of
// the fallback font.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace korvan {

class RQInterface;

// Measures a text in a font (size in points) into width and height in pixels.
using FontMeasure =
    std::function<void(const std::string& text, int32_t& width, int32_t& height,
                       const std::string& fontName, int32_t fontSize, bool bold, bool italic)>;
// Replaces the measuring form (tests); an empty function restores it.
void SetFontMeasure(FontMeasure measure);

// The free font the program ships for the fallback font.
inline constexpr const char* kBundledFallbackFont = "DejaVu Sans";

// Sets the bridge's fallback font NotSchrift: "Arial" when it passes
// CheckFont, else the bundled font (its file is made usable first when
// fontFile names one). Unchanged when neither passes.
void ChooseFallbackFont(RQInterface& bridge, const std::string& fontFile = {});

}  // namespace korvan
