/*
 * Schedules real-time null-device pulls by counting frames since a base time and turning that
 * count into a due time.
 */
#include "audio/PullSchedule.h"

namespace platform {

PullSchedule::PullSchedule(int sampleRate, unsigned framesPerPull, Clock::time_point start)
    : m_framesPerSecond(sampleRate), m_framesPerPull(framesPerPull), m_base(start) {}

PullSchedule::Clock::time_point PullSchedule::Due() const {
  // The due time is base plus frames ÷ rate seconds, e.g. 960 frames at 48000 Hz is 20 ms after
  // base.
  return m_base + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                      static_cast<double>(m_frames) / m_framesPerSecond));
}

PullSchedule::Clock::time_point PullSchedule::NextDue(Clock::time_point now) {
  m_frames += m_framesPerPull;
  const Clock::time_point due = Due();
  const std::chrono::duration<double> lagLimit(8.0 * m_framesPerPull / m_framesPerSecond);
  if (now > due && now - due > lagLimit) {
    m_base = now;
    m_frames = 0;
    return now;
  }
  return due;
}

}  // namespace platform
