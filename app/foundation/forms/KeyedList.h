// The forms language's collection: items in order, numbered from 1, each
// optionally filed under a text key. Keys are unique and compared without
// regard to letter case; adding under a taken key fails and leaves the list
// unchanged, so the first item filed under a name keeps it.
#pragma once

#include "foundation/forms/Forms.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korvan {

template <class T>
class KeyedList {
 public:
  struct Entry {
    T item;
    std::optional<std::string> key;  // as given when added
  };

  // Appends an item without a key.
  void Add(T item) { m_entries.push_back(Entry{std::move(item), std::nullopt}); }

  // Appends an item under `key`; false (and nothing added) when the key is taken.
  bool Add(T item, std::string_view key) {
    std::string folded = FoldCase(key);
    if (m_index.count(folded) != 0) {
      return false;
    }
    m_index.emplace(std::move(folded), m_entries.size());
    m_entries.push_back(Entry{std::move(item), std::string(key)});
    return true;
  }

  int32_t Count() const { return static_cast<int32_t>(m_entries.size()); }
  bool Empty() const { return m_entries.empty(); }

  // Item by position 1..Count; nullptr outside.
  T* At(int32_t index) {
    return index >= 1 && index <= Count() ? &m_entries[static_cast<size_t>(index - 1)].item
                                          : nullptr;
  }
  const T* At(int32_t index) const {
    return index >= 1 && index <= Count() ? &m_entries[static_cast<size_t>(index - 1)].item
                                          : nullptr;
  }

  // Item by key; nullptr when no item has it.
  T* Find(std::string_view key) {
    const int32_t i = IndexOf(key);
    return i == 0 ? nullptr : At(i);
  }
  const T* Find(std::string_view key) const {
    const int32_t i = IndexOf(key);
    return i == 0 ? nullptr : At(i);
  }

  bool Contains(std::string_view key) const { return IndexOf(key) != 0; }

  // Position 1..Count of the item filed under `key`; 0 when none.
  int32_t IndexOf(std::string_view key) const {
    const auto it = m_index.find(FoldCase(key));
    return it == m_index.end() ? 0 : static_cast<int32_t>(it->second + 1);
  }

  // The key the item at `index` was filed under, when it has one.
  std::optional<std::string> KeyAt(int32_t index) const {
    if (index < 1 || index > Count()) {
      return std::nullopt;
    }
    return m_entries[static_cast<size_t>(index - 1)].key;
  }

  // Removes by position; false when the position names no item.
  bool Remove(int32_t index) {
    if (index < 1 || index > Count()) {
      return false;
    }
    const size_t pos = static_cast<size_t>(index - 1);
    if (m_entries[pos].key) {
      m_index.erase(FoldCase(*m_entries[pos].key));
    }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(pos));
    for (auto& [k, p] : m_index) {
      if (p > pos) {
        --p;
      }
    }
    return true;
  }

  // Removes by key; false when no item has it.
  bool Remove(std::string_view key) { return Remove(IndexOf(key)); }

  void Clear() {
    m_entries.clear();
    m_index.clear();
  }

  auto begin() { return m_entries.begin(); }
  auto end() { return m_entries.end(); }
  auto begin() const { return m_entries.begin(); }
  auto end() const { return m_entries.end(); }

 private:
  std::vector<Entry> m_entries;
  std::unordered_map<std::string, size_t> m_index;  // folded key -> position
};

}  // namespace korvan
