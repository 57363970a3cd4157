/*
 * Runs Prepare then Run on a worker thread, with a stop flag and a wake flag under a mutex and
 * condition variable.
 */
#include "dsp/WorkerThread.h"

#include <system_error>

WorkerThread::~WorkerThread() { Shutdown(); }

bool WorkerThread::Launch() {
  // Fails if a thread already runs or cannot be created.
  if (thread_.joinable()) return false;
  stop_.store(0);
  try {
    thread_ = std::thread([this] {
      Prepare();
      Run();
    });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void WorkerThread::Shutdown() {
  if (!thread_.joinable()) return;
  // Set before Wake, so a waiting worker wakes to see it.
  stop_.store(1);
  Wake();
  thread_.join();
}

void WorkerThread::Wake() {
  {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    woken_ = true;
  }
  wakeCondition_.notify_one();
}

void WorkerThread::WaitForWake() {
  std::unique_lock<std::mutex> lock(wakeMutex_);
  wakeCondition_.wait(lock, [this] { return woken_; });
  woken_ = false;
}

bool WorkerThread::WaitForWake(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(wakeMutex_);
  if (!wakeCondition_.wait_for(lock, timeout, [this] { return woken_; })) return false;
  woken_ = false;
  return true;
}
