#pragma once
// CAddressTable: a hash set of distinct non-null addresses, for the
// document's handle checks (is this address one of ours?). Open addressing
// with linear probing: a lookup reads one or two neighbouring slots instead
// of following list nodes, and an entry costs no allocation of its own.
// Erasing moves the later entries of its probe run back into the gap, so no
// tombstones are left and lookups stay short however often entries come and
// go. A lookup compares addresses only, never follows them.
//
// With Owning, the table owns what it holds (std::unique_ptr slots): erasing
// an entry destroys the object, after the table is consistent again.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace quillet {

template <class T, bool Owning = false>
class CAddressTable {
 public:
  using Slot = std::conditional_t<Owning, std::unique_ptr<T>, T*>;

  std::size_t Size() const { return m_size; }
  bool Empty() const { return m_size == 0; }

  // The entry at that address, or null.
  T* Find(const void* address) const {
    if (m_size == 0 || !address) return nullptr;
    for (std::size_t i = Home(address);; i = (i + 1) & m_mask) {
      T* held = Raw(m_slots[i]);
      if (!held) return nullptr;
      if (held == address) return held;
    }
  }
  bool Contains(const void* address) const { return Find(address) != nullptr; }

  // Enters an entry (null is refused); false, leaving the table as it was,
  // when that address is already there (an owning table then leaves the
  // object with the caller's unique_ptr: nothing is destroyed).
  bool Insert(T* entry) requires(!Owning) { return Put(entry); }
  bool Insert(std::unique_ptr<T>&& entry) requires(Owning) { return Put(entry); }

  // Removes the entry at that address (an owning table destroys it); false
  // when it is not there.
  bool Erase(const void* address) {
    Slot taken = Take(address);
    return Raw(taken) != nullptr;
  }

  // Removes the entry at that address and hands it over; empty when it is
  // not there.
  Slot Take(const void* address) {
    if (m_size == 0 || !address) return Slot();
    std::size_t hole = Home(address);
    for (;; hole = (hole + 1) & m_mask) {
      T* held = Raw(m_slots[hole]);
      if (!held) return Slot();
      if (held == address) break;
    }
    Slot taken = std::move(m_slots[hole]);
    m_slots[hole] = Slot();
    --m_size;
    // Later entries of the run whose home lies at or before the hole (going
    // round) move back into it, so every entry stays reachable from its home.
    for (std::size_t j = (hole + 1) & m_mask; Raw(m_slots[j]); j = (j + 1) & m_mask) {
      const std::size_t home = Home(Raw(m_slots[j]));
      if (((j - home) & m_mask) >= ((j - hole) & m_mask)) {
        m_slots[hole] = std::move(m_slots[j]);
        m_slots[j] = Slot();
        hole = j;
      }
    }
    return taken;
  }

  // Visits every entry, in no particular order; f must not change the table.
  template <class F>
  void ForEach(F&& f) const {
    for (const Slot& s : m_slots)
      if (T* held = Raw(s)) f(held);
  }

  // The entries in address order.
  std::vector<T*> Sorted() const {
    std::vector<T*> list;
    list.reserve(m_size);
    ForEach([&](T* held) { list.push_back(held); });
    std::sort(list.begin(), list.end(), std::less<T*>());
    return list;
  }

  // Removes every entry (an owning table destroys them); the room stays.
  void Clear() {
    std::vector<Slot> slots(m_slots.size());
    slots.swap(m_slots);
    m_size = 0;
    // Destroyed after the table is empty, in case a destructor looks here.
    slots.clear();
  }

 private:
  bool Put(Slot& entry) {
    T* added = Raw(entry);
    if (!added) return false;
    if ((m_size + 1) * 4 > m_slots.size() * 3) Grow();
    std::size_t i = Home(added);
    for (; Raw(m_slots[i]); i = (i + 1) & m_mask)
      if (Raw(m_slots[i]) == added) return false;
    m_slots[i] = std::move(entry);
    ++m_size;
    return true;
  }
  static T* Raw(const Slot& s) {
    if constexpr (Owning)
      return s.get();
    else
      return s;
  }
  // Fibonacci hashing: the multiplication spreads the address bits (the low
  // ones are zero by alignment) into the high bits, which pick the slot.
  std::size_t Home(const void* address) const {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> m_shift);
  }
  void Grow() {
    const std::size_t capacity = m_slots.empty() ? 8 : m_slots.size() * 2;
    std::vector<Slot> old(capacity);
    old.swap(m_slots);
    m_mask = capacity - 1;
    m_shift = 64;
    for (std::size_t c = capacity; c > 1; c >>= 1) --m_shift;
    for (Slot& s : old) {
      if (!Raw(s)) continue;
      std::size_t i = Home(Raw(s));
      while (Raw(m_slots[i])) i = (i + 1) & m_mask;
      m_slots[i] = std::move(s);
    }
  }

  std::vector<Slot> m_slots;  // empty: no room yet; else a power of two
  std::size_t m_size = 0;
  std::size_t m_mask = 0;
  unsigned m_shift = 64;
};

}  // namespace quillet
