#pragma once
// Hash tables keyed by address, for handle checks (is this address one of
// ours?) and for records kept per object. Open addressing with linear
// probing: a lookup reads one or two neighbouring slots instead of following
// list nodes, and an entry costs no allocation of its own. Erasing moves the
// later entries of its probe run back into the gap, so no tombstones are left
// and lookups stay short however often entries come and go. A lookup compares
// addresses only, never follows them.
//
// CAddressTable<T>: a set of distinct non-null addresses; with Owning it owns
// what it holds (std::unique_ptr slots) and erasing destroys the object once
// the table is consistent again. CAddressMap<V>: a value per address.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "zvac/ZvException.h"

namespace zvac {

// The open-addressing core: slots of type Slot, whose key address KeyOf
// reads (null marks an empty slot; a default Slot is empty).
template <class Slot, class KeyOf>
class CAddressSlots {
 public:
  std::size_t Size() const { return m_size; }

  Slot* Find(const void* address) {
    if (m_size == 0 || !address) return nullptr;
    for (std::size_t i = Home(address);; i = (i + 1) & m_mask) {
      const void* held = KeyOf()(m_slots[i]);
      if (!held) return nullptr;
      if (held == address) return &m_slots[i];
    }
  }
  const Slot* Find(const void* address) const {
    return const_cast<CAddressSlots*>(this)->Find(address);
  }

  // Enters the slot (its key not null) unless its key is there already;
  // answers the slot that holds the key and whether it was entered (else
  // entry is left as it was).
  std::pair<Slot*, bool> Put(Slot& entry) {
    const void* key = KeyOf()(entry);
    if ((m_size + 1) * 4 > m_slots.size() * 3) Grow();
    std::size_t i = Home(key);
    for (; KeyOf()(m_slots[i]); i = (i + 1) & m_mask)
      if (KeyOf()(m_slots[i]) == key) return {&m_slots[i], false};
    m_slots[i] = std::move(entry);
    ++m_size;
    return {&m_slots[i], true};
  }

  // Takes the slot of that address out; an empty slot when it is not there.
  Slot Take(const void* address) {
    if (m_size == 0 || !address) return Slot();
    std::size_t hole = Home(address);
    for (;; hole = (hole + 1) & m_mask) {
      const void* held = KeyOf()(m_slots[hole]);
      if (!held) return Slot();
      if (held == address) break;
    }
    Slot taken = std::move(m_slots[hole]);
    m_slots[hole] = Slot();
    --m_size;
    // Later entries of the run whose home lies at or before the hole (going
    // round) move back into it, so every entry stays reachable from its home.
    for (std::size_t j = (hole + 1) & m_mask; KeyOf()(m_slots[j]); j = (j + 1) & m_mask) {
      const std::size_t home = Home(KeyOf()(m_slots[j]));
      if (((j - home) & m_mask) >= ((j - hole) & m_mask)) {
        m_slots[hole] = std::move(m_slots[j]);
        m_slots[j] = Slot();
        hole = j;
      }
    }
    return taken;
  }

  // Visits every occupied slot in no particular order; f must not change
  // the table.
  template <class F>
  void ForEach(F&& f) const {
    for (const Slot& s : m_slots)
      if (KeyOf()(s)) f(s);
  }

  // Empties the table, keeping its room. Slots that own something are
  // destroyed after the table is empty, in case a destructor looks here;
  // plain slots are emptied where they stand, allocating nothing.
  void Clear() {
    if constexpr (std::is_trivially_destructible_v<Slot>) {
      std::fill(m_slots.begin(), m_slots.end(), Slot());
      m_size = 0;
    } else {
      std::vector<Slot> emptied(m_slots.size());
      emptied.swap(m_slots);
      m_size = 0;
      emptied.clear();
    }
  }

 private:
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
      if (!KeyOf()(s)) continue;
      std::size_t i = Home(KeyOf()(s));
      while (KeyOf()(m_slots[i])) i = (i + 1) & m_mask;
      m_slots[i] = std::move(s);
    }
  }

  std::vector<Slot> m_slots;  // empty: no room yet; else a power of two
  std::size_t m_size = 0;
  std::size_t m_mask = 0;
  unsigned m_shift = 64;
};

template <class T, bool Owning = false>
class CAddressTable {
 public:
  using Slot = std::conditional_t<Owning, std::unique_ptr<T>, T*>;

  std::size_t Size() const { return m_slots.Size(); }
  bool Empty() const { return m_slots.Size() == 0; }

  // The entry at that address, or null.
  T* Find(const void* address) const {
    const Slot* s = m_slots.Find(address);
    return s ? Raw(*s) : nullptr;
  }
  bool Contains(const void* address) const { return m_slots.Find(address) != nullptr; }

  // Enters an entry (null is refused); false, leaving the table as it was,
  // when that address is already there (an owning table then leaves the
  // object with the caller's unique_ptr: nothing is destroyed).
  bool Insert(T* entry) requires(!Owning) { return entry && m_slots.Put(entry).second; }
  bool Insert(std::unique_ptr<T>&& entry) requires(Owning) {
    return entry && m_slots.Put(entry).second;
  }

  // Removes the entry at that address (an owning table destroys it); false
  // when it is not there.
  bool Erase(const void* address) { return Raw(m_slots.Take(address)) != nullptr; }
  // Removes the entry at that address and hands it over; empty when it is
  // not there.
  Slot Take(const void* address) { return m_slots.Take(address); }

  // Visits every entry, in no particular order; f must not change the table.
  template <class F>
  void ForEach(F&& f) const {
    m_slots.ForEach([&](const Slot& s) { f(Raw(s)); });
  }

  // The entries in address order.
  std::vector<T*> Sorted() const {
    std::vector<T*> list;
    list.reserve(Size());
    ForEach([&](T* held) { list.push_back(held); });
    std::sort(list.begin(), list.end(), std::less<T*>());
    return list;
  }

  // Removes every entry (an owning table destroys them); the room stays.
  void Clear() { m_slots.Clear(); }

 private:
  static T* Raw(const Slot& s) {
    if constexpr (Owning)
      return s.get();
    else
      return s;
  }
  struct KeyOf {
    const void* operator()(const Slot& s) const { return Raw(s); }
  };

  CAddressSlots<Slot, KeyOf> m_slots;
};

template <class V>
class CAddressMap {
 public:
  std::size_t Size() const { return m_slots.Size(); }

  // The value kept for that address, or null.
  V* Find(const void* address) {
    Entry* e = m_slots.Find(address);
    return e ? &e->value : nullptr;
  }
  const V* Find(const void* address) const {
    const Entry* e = m_slots.Find(address);
    return e ? &e->value : nullptr;
  }
  // The value for a non-null address, entered as V{} when new.
  V& operator[](const void* address) {
    if (!address) throw CZvMessageException("An address table keeps nothing for a null address");
    Entry entry{address, V{}};
    return m_slots.Put(entry).first->value;
  }
  bool Erase(const void* address) { return m_slots.Take(address).key != nullptr; }
  // Visits every address with its value, in no particular order.
  template <class F>
  void ForEach(F&& f) const {
    m_slots.ForEach([&](const Entry& e) { f(e.key, e.value); });
  }
  void Clear() { m_slots.Clear(); }

 private:
  struct Entry {
    const void* key = nullptr;
    V value{};
  };
  struct KeyOf {
    const void* operator()(const Entry& e) const { return e.key; }
  };

  CAddressSlots<Entry, KeyOf> m_slots;
};

}  // namespace zvac
