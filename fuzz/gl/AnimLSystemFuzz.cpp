// Grows an L-system shape from arbitrary text: the first byte gives the
// depth (1 to 20), the rest is the description. Every face must name
// vertices that exist, and no description may grow without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "animator/objects/LSystemShape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t depth = 1 + data[0] % 20;
  const std::string description(reinterpret_cast<const char*>(data) + 1, size - 1);
  animator::CLSystemShape shape;
  shape.Generate(description, depth);
  if (shape.Faces().size() > animator::CLSystemShape::kFaceLimit + 4096) std::abort();
  for (const animator::CLSystemFace& f : shape.Faces())
    for (int32_t i : f.index)
      if (i < 0 || static_cast<size_t>(i) >= shape.Vertices().size()) std::abort();
  return 0;
}
