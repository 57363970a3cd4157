// A readers-writer lock that favours writers: a waiting exclusive locker
// keeps new sharers out. The Try forms never wait (for a thread that must
// not block).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace tuvix {

class RWLock {
 public:
  void LockExclusive();
  bool TryLockExclusive();
  void UnlockExclusive();
  void LockShared();
  bool TryLockShared();
  void UnlockShared();

  // 0 free, -1 held exclusively, n > 0 held by n sharers.
  int32_t State() const;
  int32_t WaitingExclusive() const;

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_sharedWake;
  std::condition_variable m_exclusiveWake;
  int32_t m_waitingExclusive = 0;
  int32_t m_state = 0;
};

// Holds a lock's exclusive side for a scope.
class ExclusiveLock {
 public:
  explicit ExclusiveLock(RWLock& lock) : m_lock(lock) { m_lock.LockExclusive(); }
  ~ExclusiveLock() { m_lock.UnlockExclusive(); }
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;

 private:
  RWLock& m_lock;
};

}  // namespace tuvix
