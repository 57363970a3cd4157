// Base for work on a thread of its own: one thread, one wake event
// (auto-reset) and a stop flag. The thread runs Prepare, then Run; a derived
// Run waits for the wake event, serves its work and returns once the stop
// flag is set. The base holds no queue and no lock.
//
// The thread is made by Launch (nothing runs before). Shutdown sets the stop
// flag, wakes the thread and waits for it to end; a derived class calls it in
// its own destructor so that Run never outlives the derived part. The base
// destructor calls it too, for a worker that never launched or has ended.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace vandrel {

class WorkerThread {
 public:
  WorkerThread() = default;
  virtual ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // First on the new thread. Empty in the base.
  virtual void Prepare() {}
  // The thread body.
  virtual void Run() = 0;
  // A hook for derived classes; the base never calls it.
  virtual void Idle() {}

  // Starts the thread; false when it is already launched or cannot be made.
  bool Launch();
  // Signals the wake event (one waiter, auto-reset).
  void Wake();
  // Sets the stop flag, wakes the thread and waits for it to end.
  void Shutdown();
  bool StopRequested() const { return m_stop.load() != 0; }
  bool IsLaunched() const { return m_thread.joinable(); }

 protected:
  // For Run: blocks until woken; answers false when the wait timed out.
  void WaitForWake();
  bool WaitForWake(std::chrono::milliseconds timeout);

 private:
  std::atomic<int32_t> m_stop{0};
  std::mutex m_wakeMutex;
  std::condition_variable m_wakeCondition;
  bool m_woken = false;
  std::thread m_thread;
};

}  // namespace vandrel
