// Index arithmetic for delay lines whose length is a power of two.
#pragma once

#include <cstdint>

namespace vandrel {

// The slot `back` samples behind `pos` in a ring of mask + 1 samples. Any
// distance, negative or longer than the ring, wraps by masking (never
// through a negative remainder), so the index always lies inside the ring.
constexpr uint32_t RingIndex(int32_t pos, int32_t back, uint32_t mask) {
  return (static_cast<uint32_t>(pos) - static_cast<uint32_t>(back)) & mask;
}

}  // namespace vandrel
