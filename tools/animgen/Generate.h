// Writes the animator's bundled content: into the resource folder
// textures.erf with every described picture and one .3ds file a described
// mesh; into the sample library folder the mini mixes. Needs a
// QGuiApplication (the offscreen platform will do).
#pragma once

#include <string>

namespace korvan::animgen {

// With a preview folder, every picture is also saved there as a PNG.
bool GenerateContent(const std::string& folder, const std::string& library, std::string& error,
                     const std::string& previewFolder = {});

}  // namespace korvan::animgen
