// Waiting in the launcher's screen tests: for a condition, with a deadline.
#pragma once

#include <chrono>
#include <thread>

namespace launcher::test {

// Runs step and checks done until done holds; false after the given time.
template <class Condition, class Step>
bool WaitUntil(Condition done, Step step, std::chrono::seconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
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
