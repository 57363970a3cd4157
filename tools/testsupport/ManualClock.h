// The process's millisecond clock (zvac::TimeGetTime), driven by the test
// while the object lives: it stands still until the test moves it.
// Header-only: the test links zvac through the code under test.
#pragma once

#include <cstdint>

#include "zvac/ZvClock.h"

namespace testsupport {

class ManualClock {
 public:
  explicit ManualClock(uint32_t start = 1000) {
    s_now = start;
    m_previous = zvac::SetClockOverride(&Now);
  }
  ~ManualClock() { zvac::SetClockOverride(m_previous); }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  void Advance(uint32_t ms) { s_now += ms; }
  void Set(uint32_t now) { s_now = now; }
  uint32_t Get() const { return s_now; }

 private:
  static uint32_t Now() { return s_now; }
  static inline uint32_t s_now = 0;
  zvac::ClockSource m_previous = nullptr;
};

}  // namespace testsupport
