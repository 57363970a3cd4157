// A hidden form's timer, as the media forms keep one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace korvan {

// Calls tick every interval while started.
class IFormTimer {
 public:
  virtual ~IFormTimer() = default;
  virtual void Start(uint32_t intervalMs, std::function<void()> tick) = 0;
  virtual void Stop() = 0;
};

// A timer of the platform's windows (ticks while messages are pumped).
std::unique_ptr<IFormTimer> WindowTimer();

}  // namespace korvan
