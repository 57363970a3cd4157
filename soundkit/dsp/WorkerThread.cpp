/*
 * Runs a derived class's Prepare and then Run on one thread, and hands it an auto-reset wake flag
 * kept under a mutex and condition variable. Shutdown raises the stop flag, wakes the thread and
 * joins it.
 */
#include "dsp/WorkerThread.h"

#include <system_error>

namespace vandrel {

WorkerThread::~WorkerThread() { Shutdown(); }

bool WorkerThread::Launch() {
  if (m_thread.joinable()) return false;
  // Cleared before the thread exists, so a relaunch after Shutdown does not see the old stop
  // request.
  m_stop.store(0);
  try {
    m_thread = std::thread([this] {
      Prepare();
      Run();
    });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void WorkerThread::Shutdown() {
  if (!m_thread.joinable()) return;
  m_stop.store(1);
  Wake();
  m_thread.join();
}

void WorkerThread::Wake() {
  {
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    m_woken = true;
  }
  m_wakeCondition.notify_one();
}

void WorkerThread::WaitForWake() {
  std::unique_lock<std::mutex> lock(m_wakeMutex);
  // The predicate also catches a Wake that arrived before this wait began, because the flag stays
  // set until a waiter clears it.
  m_wakeCondition.wait(lock, [this] { return m_woken; });
  m_woken = false;
}

bool WorkerThread::WaitForWake(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(m_wakeMutex);
  if (!m_wakeCondition.wait_for(lock, timeout, [this] { return m_woken; })) return false;
  m_woken = false;
  return true;
}

}  // namespace vandrel
