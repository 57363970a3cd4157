// When the real-time null device pulls: buffer k at start + k buffer
// durations, the first at once (as a device takes its first buffer when it
// starts). A late clock catches up by pulling at once; one that fell more
// than eight buffers behind starts counting afresh from now.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

class PullSchedule {
 public:
  using Clock = std::chrono::steady_clock;

  PullSchedule(int sampleRate, unsigned framesPerPull, Clock::time_point start);

  // Counts one pull done at `now` and answers when the next one is due.
  Clock::time_point NextDue(Clock::time_point now);

 private:
  Clock::time_point Due() const;

  double m_framesPerSecond;
  unsigned m_framesPerPull;
  Clock::time_point m_base;
  uint64_t m_frames = 0;
};

}  // namespace platform
