// The forms language's collection: items in order, numbered from 1, each
// optionally filed under a text key. Keys are unique and compared without
// regard to letter case; adding under a taken key fails and leaves the list
// unchanged, so the first item filed under a name keeps it.
#pragma once

#include "foundation/Forms.h"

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
    std::optional<std::string> key; // as given when added
  };

  // Appends an item without a key.
  void Add(T item) { entries_.push_back(Entry{std::move(item), std::nullopt}); }

  // Appends an item under `key`; false (and nothing added) when the key is taken.
  bool Add(T item, std::string_view key) {
    std::string folded = FoldCase(key);
    if (index_.count(folded) != 0) {
      return false;
    }
    index_.emplace(std::move(folded), entries_.size());
    entries_.push_back(Entry{std::move(item), std::string(key)});
    return true;
  }

  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }

  // Item by position 1..Count; nullptr outside.
  T* At(int32_t index) {
    return index >= 1 && index <= Count() ? &entries_[static_cast<size_t>(index - 1)].item : nullptr;
  }
  const T* At(int32_t index) const {
    return index >= 1 && index <= Count() ? &entries_[static_cast<size_t>(index - 1)].item : nullptr;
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
    const auto it = index_.find(FoldCase(key));
    return it == index_.end() ? 0 : static_cast<int32_t>(it->second + 1);
  }

  // The key the item at `index` was filed under, when it has one.
  std::optional<std::string> KeyAt(int32_t index) const {
    if (index < 1 || index > Count()) {
      return std::nullopt;
    }
    return entries_[static_cast<size_t>(index - 1)].key;
  }

  // Removes by position; false when the position names no item.
  bool Remove(int32_t index) {
    if (index < 1 || index > Count()) {
      return false;
    }
    const size_t pos = static_cast<size_t>(index - 1);
    if (entries_[pos].key) {
      index_.erase(FoldCase(*entries_[pos].key));
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
    for (auto& [k, p] : index_) {
      if (p > pos) {
        --p;
      }
    }
    return true;
  }

  // Removes by key; false when no item has it.
  bool Remove(std::string_view key) { return Remove(IndexOf(key)); }

  void Clear() {
    entries_.clear();
    index_.clear();
  }

  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> index_; // folded key -> position
};

} // namespace korvan
