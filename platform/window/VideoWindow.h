#pragma once
// The window a video of the multimedia commands shows in: a borderless
// window of this layer with a black background, a child of the given window,
// that asks for the picture due every 10 ms while the program pumps its
// messages and shows it at its own size.
#include <cstdint>
#include <memory>

#include "media/VideoOutput.h"

namespace platform::win {

// nullptr when parent is not 0 and names no window of the program (the
// VideoWindowMaker of media/VideoOutput.h).
std::unique_ptr<platform::media::IVideoWindow> MakeVideoWindow(
    int32_t parent, platform::media::PictureSource source);

}  // namespace platform::win
