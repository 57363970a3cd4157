#pragma once
// Data dragged onto a window of the program from outside (files from a file
// manager, a text) and the effect the window answers with. A window takes
// part only while it has a drop handler; it then sees every drag-over and the
// drop, and nothing is accepted unless the handler answers an effect.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::win {

// The data object of a drag: a file list, a text, or both.
struct DataObject {
  // Format numbers as the system names them.
  static constexpr int16_t kText = 1, kFiles = 15;

  std::vector<std::string> files;  // local paths
  std::string text;
  bool hasText = false;

  // True when the data holds that format.
  bool GetFormat(int16_t format) const {
    return format == kFiles ? !files.empty() : format == kText && hasText;
  }
};

// Effects: what the source allows and what the target does.
namespace dropeffect {
inline constexpr int32_t None = 0, Copy = 1, Move = 2, Link = 4;
}
// Stages of a drag over a window.
namespace dragstate {
inline constexpr int16_t Enter = 0, Leave = 1, Over = 2;
}

struct DropEvent {
  bool drop = false;                // false: a drag-over
  int16_t state = dragstate::Over;  // of a drag-over
  DataObject data;
  // In: the effects the source allows. Out: the effect taken; None refuses.
  int32_t effect = dropeffect::None;
  int16_t button = 0;  // buttons held: 1 left, 2 right, 4 middle
  int16_t shift = 0;   // Shift 1, Control 2, Alt 4
  float x = 0, y = 0;  // client pixels
};

using DropHandler = std::function<void(DropEvent&)>;

}  // namespace platform::win
