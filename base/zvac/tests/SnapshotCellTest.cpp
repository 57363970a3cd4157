#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "zvac/handoff/SnapshotCell.h"

namespace zvac::test {
namespace {

// A value that counts the living ones and whose fields agree while it lives.
struct Counted {
  explicit Counted(int v) : value(v), check(~v) { ++alive; }
  ~Counted() {
    check = 0;
    --alive;
  }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  int value;
  int check;
  static inline std::atomic<int> alive{0};
};

TEST(SnapshotCell, TheReaderKeepsWhatItHoldsUntilItLetsGo) {
  {
    SnapshotCell<Counted> cell;
    EXPECT_EQ(cell.Acquire(), nullptr);
    cell.Publish(std::make_unique<Counted>(1));
    const Counted* first = cell.Acquire();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value, 1);

    // Replaced twice while the reader holds the first: the first stays, the
    // second (never read) may go.
    cell.Publish(std::make_unique<Counted>(2));
    cell.Publish(std::make_unique<Counted>(3));
    EXPECT_EQ(cell.Live()->value, 3);
    EXPECT_EQ(first->check, ~1);
    EXPECT_EQ(cell.RetiredCount(), 2u);

    // The reader moves on to the newest: everything older is freed.
    EXPECT_EQ(cell.Acquire()->value, 3);
    cell.Reclaim();
    EXPECT_EQ(cell.RetiredCount(), 0u);
    EXPECT_EQ(Counted::alive.load(), 1);

    // None published: the reader gets nothing and the last one is retired;
    // once the reader lets go it is freed.
    cell.Publish(nullptr);
    EXPECT_EQ(cell.Live(), nullptr);
    EXPECT_EQ(cell.RetiredCount(), 1u);
    cell.Release();
    cell.Reclaim();
    EXPECT_EQ(Counted::alive.load(), 0);

    // A reader known to be stopped: all retired values go at once.
    cell.Publish(std::make_unique<Counted>(4));
    cell.Acquire();
    cell.Publish(std::make_unique<Counted>(5));
    EXPECT_EQ(cell.RetiredCount(), 1u);
    cell.ReclaimAll();
    EXPECT_EQ(cell.RetiredCount(), 0u);
    EXPECT_EQ(Counted::alive.load(), 1);
  }
  EXPECT_EQ(Counted::alive.load(), 0) << "the cell frees what it owns";
}

// Runs under both sanitizers: the writer replaces and frees while the reader
// reads; the reader never meets a freed value and sees the numbers rise.
TEST(SnapshotCell, TwoThreadsNeverReadAFreedValue) {
  constexpr int kValues = 20000;
  SnapshotCell<Counted> cell;
  cell.Publish(std::make_unique<Counted>(0));
  std::atomic<bool> done{false};
  std::atomic<int> broken{0};
  std::thread reader([&] {
    int last = 0;
    while (!done.load()) {
      const Counted* c = cell.Acquire();
      if (c == nullptr || c->check != ~c->value || c->value < last) broken.fetch_add(1);
      if (c != nullptr) last = c->value;
    }
    cell.Release();
  });
  for (int i = 1; i <= kValues; ++i) cell.Publish(std::make_unique<Counted>(i));
  done.store(true);
  reader.join();
  EXPECT_EQ(broken.load(), 0);
  cell.Reclaim();
  EXPECT_EQ(cell.RetiredCount(), 0u);
  EXPECT_EQ(Counted::alive.load(), 1);
}

}  // namespace
}  // namespace zvac::test
