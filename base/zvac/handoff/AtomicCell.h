// Atomic value cells: one value that one thread writes and other threads read
// without locks, for settings the user interface hands to a sound or clock
// thread (volume, tempo, a loop range, a snapshot pointer).
//
// AtomicCell<T>: T fits a lock-free atomic (numbers, small PODs, pointers).
//   Any number of writers and readers; each Load sees one whole stored value.
//
// LatestValue<T>: any copyable T (a struct of several fields that must be
//   read together). Contract: exactly one writer thread calls Store and
//   exactly one reader thread calls Load. Store and Load never block, never
//   lock and never allocate (T's copy must not allocate either); Load answers
//   the newest complete value stored so far (or the initial one), never a mix
//   of two stores. Triple buffer: the writer fills a free slot and publishes it.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace zvac {

template <class T>
class AtomicCell {
  static_assert(std::is_trivially_copyable_v<T>, "the cell copies values bytewise");
  static_assert(std::atomic<T>::is_always_lock_free, "use LatestValue<T> for larger values");

 public:
  constexpr AtomicCell() noexcept : m_value(T{}) {}
  constexpr explicit AtomicCell(T value) noexcept : m_value(value) {}
  AtomicCell(const AtomicCell&) = delete;
  AtomicCell& operator=(const AtomicCell&) = delete;

  void Store(T value) noexcept { m_value.store(value, std::memory_order_release); }
  T Load() const noexcept { return m_value.load(std::memory_order_acquire); }
  T Exchange(T value) noexcept { return m_value.exchange(value, std::memory_order_acq_rel); }

 private:
  std::atomic<T> m_value;
};

template <class T>
class LatestValue {
 public:
  LatestValue() : LatestValue(T{}) {}
  explicit LatestValue(const T& initial) : m_slots{initial, initial, initial} {}
  LatestValue(const LatestValue&) = delete;
  LatestValue& operator=(const LatestValue&) = delete;

  // Writer only.
  void Store(const T& value) {
    m_slots[m_back] = value;
    // Publish the filled slot; take back whichever slot was waiting there.
    const uint8_t old =
        m_middle.exchange(static_cast<uint8_t>(m_back | kFresh), std::memory_order_acq_rel);
    m_back = old & kIndexMask;
  }

  // Reader only.
  const T& Load() {
    if (m_middle.load(std::memory_order_relaxed) & kFresh) {
      const uint8_t old = m_middle.exchange(m_front, std::memory_order_acq_rel);
      m_front = old & kIndexMask;
    }
    return m_slots[m_front];
  }

 private:
  static constexpr uint8_t kFresh = 0x4;
  static constexpr uint8_t kIndexMask = 0x3;

  T m_slots[3];
  uint8_t m_back = 0;                // the writer's slot
  std::atomic<uint8_t> m_middle{1};  // the slot in passing, with the fresh mark
  uint8_t m_front = 2;               // the reader's slot
};

}  // namespace zvac
