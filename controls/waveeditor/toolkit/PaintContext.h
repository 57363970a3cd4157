// Where a widget paints: the target surface, the offset from the painting
// widget's coordinates to the target's, and the clip rectangle (in the
// painting widget's coordinates). A window's context also holds the window
// itself, whose present target stands for its device context.
#pragma once

#include <string>
#include <vector>

#include "waveeditor/toolkit/Geometry.h"

namespace platform::win {
class Window;
}

namespace waveeditor {

class CSurface;

// What a drag carries: a list the drag's source fills.
using CDragData = std::vector<std::string>;

struct CPaintContext {
  platform::win::Window* window = nullptr;
  CSurface* target = nullptr;
  CPoint origin;
  CRect clip;
  // Set only while the painting widget is the current drop target.
  CDragData* dragData = nullptr;
};

}  // namespace waveeditor
