// One persistence scope: its string of entries (key "#°_#" value "%°_%")
// with an index of the entries' keys in folded letter case, so that a lookup
// or a change costs the same however large the scope is. The index is made
// in one pass at the first lookup after the string was replaced. A changed
// entry goes to the end; the old one stays in the string, unseen, until the
// string is asked for whole or the unseen part outgrows the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

class ScopeEntries {
 public:
  // The scope becomes the string as it stands (also a damaged one).
  void Assign(std::string_view text);
  // The scope string, as assigned and changed, byte for byte.
  const std::string& Text() const;
  // The value of the first entry whose key (letter case ignored) and
  // separator start it; nothing when there is none. The value ends at the
  // entry's terminator, or at the end of a last entry without one.
  std::optional<std::string> Find(const std::string& key) const;
  // Every entry of the key goes, a damaged last entry is closed, and
  // key, separator, value and terminator are appended.
  void Replace(const std::string& key, const std::string& value);

 private:
  // An entry: [start, end) of the text, its value [valueStart, valueEnd).
  // Offsets are 32-bit; a larger scope is searched as a whole string.
  struct Span {
    uint32_t start = 0;
    uint32_t valueStart = 0;
    uint32_t valueEnd = 0;
    uint32_t end = 0;
    uint32_t hash = 0;       // of the folded key
    int32_t next = -1;       // the next entry of the same key
    int32_t chainLast = -1;  // in the first entry of a key: the key's last
    bool keyed = false;      // it has a separator, so a key
    bool live = true;
  };

  bool Indexed() const;
  void Build() const;
  void AddSpans(size_t from) const;
  void Compact() const;
  // The slot that holds the key's first entry, or the free slot for it.
  size_t Slot(std::string_view folded, uint32_t hash) const;
  void Grow() const;
  void Bury(int32_t index);
  void Unchain(int32_t index);
  std::string FoldedKey(const Span& span) const;

  mutable std::string m_text;  // the live entries and, unseen, replaced ones
  mutable std::vector<Span> m_spans;
  // Open addressing by key hash: the first entry of each key; -1 free, -2 a
  // key that went.
  mutable std::vector<int32_t> m_slots;
  mutable size_t m_slotsUsed = 0;  // keys and gone keys
  mutable bool m_built = false;
  mutable size_t m_deadBytes = 0;
};

}  // namespace korvan
