// Waiting in the launcher's screen tests: for a condition, with a deadline.
#pragma once

#include <chrono>
#include <thread>

namespace launcher::test {

// Runs step and checks done until done holds; false after 30 seconds.
template <class Condition, class Step>
bool WaitUntil(Condition done, Step step) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace launcher::test
