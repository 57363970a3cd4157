// A snapshot cell: an owned, immutable value (a render snapshot) that one
// writer thread replaces whole and one reader thread (a sound thread) reads
// for as long as it needs. A replaced value is kept until the reader has
// let go of it, then freed on the writer's thread.
//
// Contract: exactly one writer thread calls Publish, Live, Reclaim,
// ReclaimAll and RetiredCount; exactly one reader thread calls Acquire and
// Release. The reader never blocks, never locks and never frees or allocates:
// freeing is the writer's work. What Acquire answers stays valid until the
// reader's next Acquire or Release.
//
// How: each published value carries a rising number. The reader announces
// the number it holds; before it looks at the newest value it announces 0
// (holding everything), so a value it may be about to read is never freed.
// The writer frees retired values numbered below the one announced. All
// steps are sequentially consistent.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zvac {

template <class T>
class SnapshotCell {
 public:
  SnapshotCell() = default;
  SnapshotCell(const SnapshotCell&) = delete;
  SnapshotCell& operator=(const SnapshotCell&) = delete;

  // ---- the writer
  // `value` (null: none) is what the reader's next Acquire answers; the one it
  // replaces is retired. Frees what the reader has let go of.
  void Publish(std::unique_ptr<T> value) {
    std::unique_ptr<Node> node;
    if (value) node = std::make_unique<Node>(Node{m_nextNumber++, std::move(value)});
    m_current.store(node.get());
    if (m_live) m_retired.push_back(std::move(m_live));
    m_live = std::move(node);
    Reclaim();
  }
  // The value published last, or null.
  T* Live() const { return m_live ? m_live->value.get() : nullptr; }
  // Frees the retired values the reader no longer holds.
  void Reclaim() {
    const uint64_t held = m_held.load();
    std::erase_if(m_retired, [held](const std::unique_ptr<Node>& n) { return n->number < held; });
  }
  // Frees every retired value. Only while the reader is known not to run (its
  // thread stopped or joined, or this very thread): it then holds nothing until
  // its next Acquire.
  void ReclaimAll() {
    m_held.store(kNothing);
    m_retired.clear();
  }
  size_t RetiredCount() const { return m_retired.size(); }

  // ---- the reader
  // The value published last (null: none), held until the next Acquire or
  // Release.
  T* Acquire() {
    for (;;) {
      m_held.store(kEverything);
      Node* node = m_current.load();
      m_held.store(node ? node->number : kNothing);
      if (m_current.load() == node) return node ? node->value.get() : nullptr;
    }
  }
  // Holds nothing any more.
  void Release() { m_held.store(kNothing); }

 private:
  struct Node {
    uint64_t number;
    std::unique_ptr<T> value;
  };
  static constexpr uint64_t kEverything = 0;
  static constexpr uint64_t kNothing = UINT64_MAX;

  // Writer only.
  std::unique_ptr<Node> m_live;
  std::vector<std::unique_ptr<Node>> m_retired;
  uint64_t m_nextNumber = 1;
  // Shared.
  std::atomic<Node*> m_current{nullptr};
  std::atomic<uint64_t> m_held{kNothing};
};

}  // namespace zvac
