#pragma once
// Picture files (BMP, JPEG and the other formats Qt reads) loaded into
// canvases.
#include <memory>
#include <string_view>

#include "gfx/Canvas.h"

namespace platform::gfx {

// The picture at path (either separator, any letter case); nullptr when
// there is no such file or it is no readable picture.
std::unique_ptr<Canvas> loadPicture(std::string_view path);

}  // namespace platform::gfx