// What the end-to-end tests of the installed program share: waiting for a
// condition while the test's own windows are pumped, synthetic input through
// the test's X server, and colours compared within a tolerance.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "window/events/Input.h"

namespace korvan::test {

// Waits until the condition holds, pumping the test's own windows; false
// when the deadline passes first.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    platform::win::pumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Moves the pointer, clicks and types through xdotool on the test's X server.
inline bool XInput(const std::string& arguments) {
  return std::system(("xdotool " + arguments).c_str()) == 0;
}

// Each channel of an RGB colour within the tolerance of the expected one.
inline bool ColourNear(uint32_t colour, uint32_t expected, int tolerance) {
  for (int shift : {0, 8, 16}) {
    const int a = int((colour >> shift) & 0xFF), b = int((expected >> shift) & 0xFF);
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

}  // namespace korvan::test
