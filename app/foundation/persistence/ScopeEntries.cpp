#include "foundation/persistence/ScopeEntries.h"

#include <algorithm>

#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"

namespace korvan {

namespace {

constexpr std::string_view kSeparator = RQPersistanceMaster2::kKeySeparator;
constexpr std::string_view kTerminator = RQPersistanceMaster2::kEntryTerminator;

// A key holding a mark's first letter could match across the marks, so it
// is looked up in the whole string as it stands; any other key by the index.
bool IndexedKey(const std::string& key) { return key.find_first_of("#%") == std::string::npos; }

// In the whole string: an entry starts with the key (letter case ignored)
// and its separator, and ends after the next terminator or at the end.
std::optional<std::string> FindInText(const std::string& scope, const std::string& key) {
  const std::string folded = FoldCase(scope);
  const std::string probe = FoldCase(key) + std::string(kSeparator);
  size_t start = 0;
  while (start < folded.size()) {
    if (folded.compare(start, probe.size(), probe) == 0) {
      const size_t valueStart = start + probe.size();
      const size_t valueEnd = std::min(folded.find(kTerminator, valueStart), folded.size());
      return scope.substr(valueStart, valueEnd - valueStart);
    }
    const size_t end = folded.find(kTerminator, start);
    if (end == std::string::npos) break;
    start = end + kTerminator.size();
  }
  return std::nullopt;
}

// The scope without the entries of the key, as FindInText finds them.
std::string WithoutKey(const std::string& scope, const std::string& key) {
  const std::string folded = FoldCase(scope);
  const std::string probe = FoldCase(key) + std::string(kSeparator);
  std::string kept;
  size_t start = 0;
  while (start < scope.size()) {
    const size_t end = folded.find(kTerminator, start);
    const size_t next = end == std::string::npos ? scope.size() : end + kTerminator.size();
    if (folded.compare(start, probe.size(), probe) != 0) kept.append(scope, start, next - start);
    start = next;
  }
  return kept;
}

// Appends terminators until the entries end exactly at the end. A damaged
// last entry may lack its terminator or end in part of one, which a first
// terminator appended would complete early; a second one then closes what
// is left (the terminator overlaps itself only by its "%").
void CloseLastEntry(std::string& scope) {
  for (;;) {
    size_t pos = 0;
    while (pos < scope.size()) {
      const size_t end = scope.find(kTerminator, pos);
      if (end == std::string::npos) break;
      pos = end + kTerminator.size();
    }
    if (pos >= scope.size()) return;
    scope += kTerminator;
  }
}

constexpr int32_t kFree = -1;
constexpr int32_t kGone = -2;
// Offsets stay below this; a scope that grows past it is searched whole.
constexpr size_t kMostIndexed = 0x7FFFFFFF;

uint32_t HashOf(std::string_view folded) {
  uint32_t hash = 2166136261u;
  for (const char c : folded) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

}  // namespace

void ScopeEntries::Assign(std::string_view text) {
  m_text.assign(text);
  m_spans.clear();
  m_slots.clear();
  m_slotsUsed = 0;
  m_built = false;
  m_deadBytes = 0;
}

const std::string& ScopeEntries::Text() const {
  if (m_deadBytes > 0) Compact();
  return m_text;
}

bool ScopeEntries::Indexed() const { return m_text.size() < kMostIndexed; }

void ScopeEntries::Build() const {
  if (m_built) return;
  m_spans.clear();
  m_deadBytes = 0;
  // Room for every entry at once: one count of the terminators.
  size_t entries = 1;
  for (size_t at = m_text.find(kTerminator); at != std::string::npos;
       at = m_text.find(kTerminator, at + kTerminator.size()))
    ++entries;
  m_spans.reserve(entries);
  size_t slots = 16;
  while (slots < 2 * entries) slots *= 2;
  m_slots.assign(slots, kFree);
  m_slotsUsed = 0;
  AddSpans(0);
  m_built = true;
}

std::string ScopeEntries::FoldedKey(const Span& span) const {
  return FoldCase(std::string_view(m_text).substr(
      span.start, span.valueStart - kSeparator.size() - span.start));
}

size_t ScopeEntries::Slot(std::string_view folded, uint32_t hash) const {
  const size_t mask = m_slots.size() - 1;
  size_t free = m_slots.size();
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const int32_t index = m_slots[at];
    if (index == kFree) return free < m_slots.size() ? free : at;
    if (index == kGone) {
      if (free == m_slots.size()) free = at;
      continue;
    }
    const Span& span = m_spans[size_t(index)];
    if (span.hash == hash && FoldedKey(span) == folded) return at;
  }
}

// Twice the slots when half are taken, the keys placed again.
void ScopeEntries::Grow() const {
  if (2 * (m_slotsUsed + 1) <= m_slots.size()) return;
  std::vector<int32_t> heads;
  for (const int32_t index : m_slots)
    if (index >= 0) heads.push_back(index);
  size_t slots = m_slots.size();
  while (slots < 4 * (heads.size() + 1)) slots *= 2;
  m_slots.assign(slots, kFree);
  const size_t mask = slots - 1;
  for (const int32_t index : heads) {
    size_t at = m_spans[size_t(index)].hash & mask;
    while (m_slots[at] != kFree) at = (at + 1) & mask;
    m_slots[at] = index;
  }
  m_slotsUsed = heads.size();
}

// Takes the text from `from` (where an entry starts) apart into entries.
void ScopeEntries::AddSpans(size_t from) const {
  const std::string_view text(m_text);
  size_t start = from;
  while (start < text.size()) {
    const size_t end = text.find(kTerminator, start);
    const size_t valueEnd = end == std::string_view::npos ? text.size() : end;
    Span span;
    span.start = uint32_t(start);
    span.valueEnd = uint32_t(valueEnd);
    span.end = uint32_t(end == std::string_view::npos ? text.size() : end + kTerminator.size());
    span.valueStart = span.valueEnd;
    const size_t separator = text.substr(start, valueEnd - start).find(kSeparator);
    const auto index = static_cast<int32_t>(m_spans.size());
    if (separator != std::string_view::npos) {
      span.keyed = true;
      span.valueStart = uint32_t(start + separator + kSeparator.size());
      const std::string folded = FoldCase(text.substr(start, separator));
      span.hash = HashOf(folded);
      Grow();
      const size_t at = Slot(folded, span.hash);
      if (m_slots[at] >= 0) {
        Span& first = m_spans[size_t(m_slots[at])];
        m_spans[size_t(first.chainLast)].next = index;
        first.chainLast = index;
      } else {
        if (m_slots[at] == kFree) ++m_slotsUsed;
        m_slots[at] = index;
        span.chainLast = index;
      }
    }
    m_spans.push_back(span);
    start = span.end;
  }
}

// The text of the live entries only; the index is made again when next needed.
void ScopeEntries::Compact() const {
  std::string live;
  live.reserve(m_text.size() - std::min(m_deadBytes, m_text.size()));
  for (const Span& span : m_spans)
    if (span.live) live.append(m_text, span.start, span.end - span.start);
  m_text = std::move(live);
  m_spans.clear();
  m_slots.clear();
  m_slotsUsed = 0;
  m_built = false;
  m_deadBytes = 0;
}

void ScopeEntries::Bury(int32_t index) {
  Span& span = m_spans[size_t(index)];
  span.live = false;
  m_deadBytes += span.end - span.start;
}

// Takes the entry (one with a key) out of its key's chain.
void ScopeEntries::Unchain(int32_t index) {
  const Span& span = m_spans[size_t(index)];
  const size_t at = Slot(FoldedKey(span), span.hash);
  const int32_t first = m_slots[at];
  if (first < 0) return;
  if (first == index) {
    const int32_t next = span.next;
    if (next == -1) {
      m_slots[at] = kGone;
    } else {
      m_spans[size_t(next)].chainLast = span.chainLast;
      m_slots[at] = next;
    }
    return;
  }
  int32_t before = first;
  while (m_spans[size_t(before)].next != -1 && m_spans[size_t(before)].next != index)
    before = m_spans[size_t(before)].next;
  m_spans[size_t(before)].next = span.next;
  if (m_spans[size_t(first)].chainLast == index) m_spans[size_t(first)].chainLast = before;
}

std::optional<std::string> ScopeEntries::Find(const std::string& key) const {
  if (!IndexedKey(key) || !Indexed()) return FindInText(Text(), key);
  Build();
  const std::string folded = FoldCase(key);
  const int32_t first = m_slots[Slot(folded, HashOf(folded))];
  if (first < 0) return std::nullopt;
  const Span& span = m_spans[size_t(first)];
  return m_text.substr(span.valueStart, span.valueEnd - span.valueStart);
}

void ScopeEntries::Replace(const std::string& key, const std::string& value) {
  const std::string added = key + std::string(kSeparator) + value + std::string(kTerminator);
  if (!IndexedKey(key) || m_text.size() + 2 * added.size() + 8 >= kMostIndexed) {
    std::string scope = WithoutKey(Text(), key);
    CloseLastEntry(scope);
    Assign(scope + added);
    return;
  }
  Build();
  const std::string folded = FoldCase(key);
  if (const size_t at = Slot(folded, HashOf(folded)); m_slots[at] >= 0) {
    for (int32_t index = m_slots[at]; index != -1; index = m_spans[size_t(index)].next) Bury(index);
    m_slots[at] = kGone;
  }
  // Only the last entry can lack its terminator (it ends the text): it is
  // closed and goes to the end again.
  int64_t last = static_cast<int64_t>(m_spans.size()) - 1;
  while (last >= 0 && !m_spans[size_t(last)].live) --last;
  if (last >= 0 && m_spans[size_t(last)].end == m_spans[size_t(last)].valueEnd) {
    const Span span = m_spans[size_t(last)];
    std::string closed = m_text.substr(span.start, span.end - span.start);
    if (span.keyed) Unchain(int32_t(last));
    Bury(int32_t(last));
    CloseLastEntry(closed);
    const size_t from = m_text.size();
    m_text += closed;
    AddSpans(from);
  }
  const size_t from = m_text.size();
  m_text += added;
  AddSpans(from);
  // Replaced entries are dropped once they outweigh the rest.
  if (m_deadBytes > m_text.size() / 2) Compact();
}

}  // namespace korvan
