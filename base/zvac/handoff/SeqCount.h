// A write count for data that one thread changes in place while other threads
// copy it (a sequence count): the writer makes the count odd, writes, and makes
// it even again; a reader keeps its copy only when the count was even and the
// same before and after the copy. Neither side blocks, locks or allocates.
//
// The count lives in a 32-bit cell of memory that others share (a block
// handed between libraries by address); Cell is that cell's type (a 32-bit
// word, or a float slot of a float block holding the word's bits). The data
// cells are atomics too: the writer stores them with release and readers load
// them with acquire, which orders them against the count without fences
// (fences are not seen by the thread sanitizer).
//
// Writer:   SeqCount<float> count(&block[n]);
//           { SeqCount<float>::Writing w(count); ...store the data... }
// Reader:   const uint32_t seen = count.ReadBegin();
//           if (SeqCount<float>::Busy(seen)) return;   // a write is under way
//           ...copy the data...
//           if (!count.ReadValid(seen)) return;         // changed meanwhile
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <type_traits>

namespace zvac {

template <class Cell>
class SeqCount {
  static_assert(sizeof(Cell) == sizeof(uint32_t) && std::is_trivially_copyable_v<Cell>,
                "the count is a 32-bit cell");

 public:
  explicit SeqCount(Cell* cell) noexcept : m_cell(cell) {}

  // ---- the one writer
  // The odd count is seen before any data stored after it with release.
  void BeginWrite() noexcept {
    Store(Load(std::memory_order_relaxed) + 1u, std::memory_order_relaxed);
  }
  void EndWrite() noexcept {
    Store(Load(std::memory_order_relaxed) + 1u, std::memory_order_release);
  }

  // A write from construction to destruction.
  class Writing {
   public:
    explicit Writing(SeqCount& count) noexcept : m_count(count) { m_count.BeginWrite(); }
    ~Writing() { m_count.EndWrite(); }
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;

   private:
    SeqCount& m_count;
  };

  // ---- readers
  uint32_t ReadBegin() const noexcept { return Load(std::memory_order_acquire); }
  static bool Busy(uint32_t seen) noexcept { return (seen & 1u) != 0; }
  // True when no write began or ended since ReadBegin answered `seen` (the
  // data loaded with acquire in between come before this load).
  bool ReadValid(uint32_t seen) const noexcept { return Load(std::memory_order_relaxed) == seen; }

 private:
  uint32_t Load(std::memory_order order) const noexcept {
    return std::bit_cast<uint32_t>(std::atomic_ref<Cell>(*m_cell).load(order));
  }
  void Store(uint32_t word, std::memory_order order) noexcept {
    std::atomic_ref<Cell>(*m_cell).store(std::bit_cast<Cell>(word), order);
  }

  Cell* m_cell;
};

}  // namespace zvac
