#pragma once
// Records the facade and the arranger display module hand each other by
// address in a module setting. They belong to the caller and are read or
// filled only during the call.

#include <cstdint>
#include <vector>

namespace quillet {

// An arrange object and the track object it lies on (document handles).
struct ArrangerObjectPair {
  void* object = nullptr;
  void* track = nullptr;
};

// GUID_ArrangerDropRequest: the caller gives a point of the module's window;
// the module fills in the track under it, the time there and the objects of
// that track around that time.
struct ArrangerDropRequest {
  int32_t x = 0;  // window pixels
  int32_t y = 0;
  void* target = nullptr;  // the track's arrange object; null: no track there
  double position = 0.0;   // beats
  std::vector<ArrangerObjectPair> replace;
};

}  // namespace quillet
