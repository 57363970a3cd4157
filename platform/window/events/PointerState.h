#pragma once
// Inside the window layer: readings of the pointer that ask the display (where
// the pointer is, which buttons it holds, which window lies under a point)
// kept between the events that may change them. Every question costs a round
// trip to the X server; a loop that asks on every pass keeps the program and
// the server busy while nothing happens. A reading holds until a pointer,
// window-geometry or visibility event reaches the program, the program moves
// the pointer itself, or kPointerRefresh has passed (the pointer may move over
// other programs' windows without telling this one).
#include <chrono>
#include <cstdint>
#include <utility>

namespace platform::win::detail {

inline constexpr std::chrono::milliseconds kPointerRefresh{100};

// Counts the events that may change a pointer reading (and the other input);
// grows by one with each.
uint64_t pointerEpoch();
// A change made by the program itself (the pointer moved, a window placed).
void notePointerChange();
// Installs the program-wide watch of those events (once; needs the
// application object).
void ensurePointerWatch();

// One reading, taken anew when it is older than the last change or than
// kPointerRefresh; Key tells readings of different questions apart (a point).
template <class Value, class Key = int>
class PointerReading {
 public:
  template <class Read>
  Value Get(const Key& key, Read&& read) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    if (!m_valid || !(m_key == key) || m_epoch != pointerEpoch() || now - m_at >= kPointerRefresh) {
      ensurePointerWatch();
      m_epoch = pointerEpoch();
      m_value = std::forward<Read>(read)();
      m_key = key;
      m_at = now;
      m_valid = true;
    }
    return m_value;
  }

 private:
  bool m_valid = false;
  Key m_key{};
  uint64_t m_epoch = 0;
  std::chrono::steady_clock::time_point m_at;
  Value m_value{};
};

}  // namespace platform::win::detail
