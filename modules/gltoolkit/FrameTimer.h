// Seconds per frame, measured over a ring of the last n millisecond clock
// readings (the mean over n - 1 frames).
#pragma once

#include <cstdint>
#include <vector>

namespace plivor {

class CFrameTimer {
 public:
  explicit CFrameTimer(int32_t n = 10) { Reset(n); }

  // A ring of n entries, all the clock now, position 0; false for n < 2 (one
  // entry measures nothing), and the timer then measures 0.
  bool Reset(int32_t n);
  // Takes the clock into the next entry; the frame time is the time from the
  // oldest entry to it over n - 1 frames, in seconds.
  float Measure();
  float NextFrame() { return Measure(); }
  float GetFrameTime() const { return m_frameTime; }

 private:
  std::vector<uint32_t> m_ring;
  int32_t m_position = 0;
  float m_frameTime = 0;
};

}  // namespace plivor
