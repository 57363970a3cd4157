/*
 * Implements the writer-favouring lock with one mutex guarding a state count (-1 exclusive, 0
 * free, n sharers) and a count of waiting exclusive lockers, while sharers and exclusive lockers
 * sleep on separate condition variables.
 */
#include "voicefx/RWLock.h"

namespace tuvix {

void RWLock::LockExclusive() {
  std::unique_lock<std::mutex> hold(m_mutex);
  // Counting itself as waiting before it blocks keeps new sharers out of LockShared and
  // TryLockShared until it has got through.
  ++m_waitingExclusive;
  m_exclusiveWake.wait(hold, [this] { return m_state == 0; });
  m_state = -1;
  --m_waitingExclusive;
}

bool RWLock::TryLockExclusive() {
  std::lock_guard<std::mutex> hold(m_mutex);
  if (m_state != 0) return false;
  m_state = -1;
  return true;
}

void RWLock::UnlockExclusive() {
  std::lock_guard<std::mutex> hold(m_mutex);
  m_state = 0;
  // Waiting exclusive lockers are woken one at a time, ahead of any sharer.
  if (m_waitingExclusive > 0)
    m_exclusiveWake.notify_one();
  else
    m_sharedWake.notify_all();
}

void RWLock::LockShared() {
  std::unique_lock<std::mutex> hold(m_mutex);
  m_sharedWake.wait(hold, [this] { return m_state >= 0 && m_waitingExclusive == 0; });
  ++m_state;
}

bool RWLock::TryLockShared() {
  std::lock_guard<std::mutex> hold(m_mutex);
  if (m_state < 0 || m_waitingExclusive > 0) return false;
  ++m_state;
  return true;
}

void RWLock::UnlockShared() {
  std::lock_guard<std::mutex> hold(m_mutex);
  if (m_state > 0 && --m_state == 0) {
    if (m_waitingExclusive > 0)
      m_exclusiveWake.notify_one();
    else
      m_sharedWake.notify_all();
  }
}

int32_t RWLock::State() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  return m_state;
}

int32_t RWLock::WaitingExclusive() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  return m_waitingExclusive;
}

}  // namespace tuvix
