/*
 * Answers the millisecond clock. A set override answers every reading; otherwise steady-clock
 * milliseconds are cut to 32 bits, wrapping about every 49.7 days.
 */
#include "zvac/ZvClock.h"

#include <atomic>
#include <chrono>

namespace zvac {

namespace {
std::atomic<ClockSource> g_override{nullptr};
}  // namespace

uint32_t TimeGetTime() {
  if (const ClockSource source = g_override.load(std::memory_order_acquire)) return source();
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

ClockSource SetClockOverride(ClockSource source) {
  // The exchange returns the previous override so that a test can restore it.
  return g_override.exchange(source, std::memory_order_acq_rel);
}

}  // namespace zvac
