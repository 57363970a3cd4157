#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>

// Guards changes of a sound object's placements: an auto-reset event that
// starts signalled, and a flag that tells readers a change is under way.
// Take waits without time-out; Give may come from another thread.
class EventLock {
public:
  void Take() {
    std::unique_lock<std::mutex> hold(mutex_);
    signalled_.wait(hold, [this] { return free_; });
    free_ = false;
    taken_.store(true, std::memory_order_release);
  }
  void Give() {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      taken_.store(false, std::memory_order_release);
      free_ = true;
    }
    signalled_.notify_one();
  }
  bool IsTaken() const { return taken_.load(std::memory_order_acquire); }

private:
  std::mutex mutex_;
  std::condition_variable signalled_;
  bool free_ = true;
  std::atomic<bool> taken_{false};
};
