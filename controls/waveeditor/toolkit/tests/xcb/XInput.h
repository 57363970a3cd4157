// Driving windows on the X server from tests: the server's own input
// through xdotool, and pumping the messages until what it caused arrived.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "window/events/Input.h"

namespace waveeditor::test {

// Lets the window messages run until the condition holds (at most about
// five seconds: the X server answers in its own time).
inline bool PumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    platform::win::pumpMessages();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

inline bool Xdotool(const std::string& arguments) {
  return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace waveeditor::test
