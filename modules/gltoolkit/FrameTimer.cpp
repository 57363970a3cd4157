/*
 * Averages frame time over a ring of millisecond clock readings. Reset fills every slot with the
 * current time; each Measure overwrites the next slot and divides the span back to the oldest
 * reading by n - 1.
 */
#include "gltoolkit/FrameTimer.h"

#include <cstddef>

#include "zvac/ZvClock.h"

namespace plivor {

bool CFrameTimer::Reset(int32_t n) {
  m_position = 0;
  m_frameTime = 0;
  if (n < 2) {
    m_ring.clear();
    return false;
  }
  m_ring.assign(static_cast<size_t>(n), zvac::TimeGetTime());
  return true;
}

float CFrameTimer::Measure() {
  const int32_t n = static_cast<int32_t>(m_ring.size());
  if (n < 2) return m_frameTime;
  m_position = (m_position + 1) % n;
  m_ring[static_cast<size_t>(m_position)] = zvac::TimeGetTime();
  // After the advance, the slot after the newest one holds the oldest reading. For example, n = 10
  // with 450 ms across the ring gives 0.05 s.
  const uint32_t oldest = m_ring[static_cast<size_t>((m_position + 1) % n)];
  const int32_t span = zvac::ClockDiff(m_ring[static_cast<size_t>(m_position)], oldest);
  m_frameTime = static_cast<float>(span) / static_cast<float>(n - 1) * 0.001f;
  return m_frameTime;
}

}  // namespace plivor
