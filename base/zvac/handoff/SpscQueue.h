// SpscQueue: the hand-off of changes from one producer thread (mostly the user
// interface) to one consumer thread (mostly a sound or clock thread).
//
// Contract:
// - Exactly one thread calls TryPush and exactly one thread calls TryPop
//   (they may be the same thread). Anything else is a data race.
// - Capacity is fixed at construction; nothing allocates afterwards. TryPush
//   answers false when the queue is full and leaves the queue unchanged, so the
//   producer decides what to do (retry later, drop, coalesce).
// - TryPush and TryPop never block, never lock and never allocate; they are
//   safe on a real-time thread as long as T's move does not allocate.
// - An item pushed happens-before the pop that returns it: everything the
//   producer wrote before TryPush is visible to the consumer after TryPop.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace zvac {

template <class T>
class SpscQueue {
  static_assert(std::is_nothrow_move_constructible_v<T>, "items move without throwing");
  static_assert(std::is_default_constructible_v<T>, "slots are made up front");

 public:
  // Room for `capacity` items (at least 1).
  explicit SpscQueue(size_t capacity)
      : m_size(capacity + 1 > 1 ? capacity + 1 : 2), m_slots(std::make_unique<T[]>(m_size)) {}
  SpscQueue(const SpscQueue&) = delete;
  SpscQueue& operator=(const SpscQueue&) = delete;

  size_t Capacity() const { return m_size - 1; }

  // Producer only.
  bool TryPush(T item) {
    const size_t tail = m_tail.load(std::memory_order_relaxed);
    const size_t next = Next(tail);
    if (next == m_head.load(std::memory_order_acquire)) return false;  // full
    m_slots[tail] = std::move(item);
    m_tail.store(next, std::memory_order_release);
    return true;
  }

  // Consumer only. Answers the oldest item, or nothing when empty.
  std::optional<T> TryPop() {
    const size_t head = m_head.load(std::memory_order_relaxed);
    if (head == m_tail.load(std::memory_order_acquire)) return std::nullopt;  // empty
    std::optional<T> item(std::move(m_slots[head]));
    m_head.store(Next(head), std::memory_order_release);
    return item;
  }

  // Either side; a snapshot that may be stale by the time it is read.
  bool Empty() const {
    return m_head.load(std::memory_order_acquire) == m_tail.load(std::memory_order_acquire);
  }

 private:
  size_t Next(size_t i) const { return i + 1 == m_size ? 0 : i + 1; }

  const size_t m_size;
  std::unique_ptr<T[]> m_slots;
  // Apart, so producer and consumer do not share a cache line.
  alignas(64) std::atomic<size_t> m_head{0};  // next to pop, written by the consumer
  alignas(64) std::atomic<size_t> m_tail{0};  // next to fill, written by the producer
};

}  // namespace zvac
