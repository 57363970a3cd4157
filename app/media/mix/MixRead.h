// How reading a mix file went.
#pragma once

namespace korvan {

enum class MixRead {
  Nothing,  // no path: nothing was read
  Loaded,
  Missing,  // no file of that name
  Failed,   // not a readable mix file, or the engine refused it
};

}  // namespace korvan
