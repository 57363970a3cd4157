#pragma once
// Where a video opened by the multimedia commands shows its pictures: a
// window of the program's window layer made for it. The window asks for the
// picture due now, at its own size, while the program pumps its messages.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::media {

// Writes the picture due now at width x height (rows of width * 4 bytes,
// blue, green, red, unused) into pixels; false when no new picture is due.
using PictureSource =
    std::function<bool(int32_t width, int32_t height, std::vector<uint8_t>& pixels)>;

class IVideoWindow {
 public:
  virtual ~IVideoWindow() = default;
  // Position in the parent's client area (the screen for a top-level
  // window) and size; shows the window.
  virtual void Place(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
};

// Makes the window of a video: a child of `parent`, a window of the program
// (0: a top-level window). nullptr when parent names no window of the program.
using VideoWindowMaker =
    std::function<std::unique_ptr<IVideoWindow>(int32_t parent, PictureSource source)>;

}  // namespace platform::media
