// A value the caller's thread and a sound feeder share without a lock: every
// access is one relaxed atomic load or store, so a setter lands whole at the
// feeder's next sample. Copies read the value as it is at that moment.
#pragma once

#include <atomic>

namespace wendrak {

template <class T>
class Shared {
 public:
  constexpr Shared(T value = T{}) noexcept : m_value(value) {}
  Shared(const Shared& other) noexcept : m_value(other.Get()) {}
  Shared& operator=(const Shared& other) noexcept {
    Set(other.Get());
    return *this;
  }
  Shared& operator=(T value) noexcept {
    Set(value);
    return *this;
  }
  operator T() const noexcept { return Get(); }
  T Get() const noexcept { return m_value.load(std::memory_order_relaxed); }
  void Set(T value) noexcept { m_value.store(value, std::memory_order_relaxed); }
  T Exchange(T value) noexcept { return m_value.exchange(value, std::memory_order_acq_rel); }

 private:
  std::atomic<T> m_value;
};

}  // namespace wendrak
