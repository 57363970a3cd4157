#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace vandrel {

// Guards changes of a sound object's placements: an auto-reset event that
// starts signalled, and a flag that tells readers a change is under way.
// Take waits without time-out; Give may come from another thread.
class EventLock {
 public:
  void Take() {
    std::unique_lock<std::mutex> hold(m_mutex);
    m_signalled.wait(hold, [this] { return m_free; });
    m_free = false;
    m_taken.store(true, std::memory_order_release);
  }
  void Give() {
    {
      std::lock_guard<std::mutex> hold(m_mutex);
      m_taken.store(false, std::memory_order_release);
      m_free = true;
    }
    m_signalled.notify_one();
  }
  bool IsTaken() const { return m_taken.load(std::memory_order_acquire); }

 private:
  std::mutex m_mutex;
  std::condition_variable m_signalled;
  bool m_free = true;
  std::atomic<bool> m_taken{false};
};

}  // namespace vandrel
