/*
 * Tests three hand-off primitives between threads: SpscQueue, a bounded queue with one pushing
 * thread and one popping thread; AtomicCell and LatestValue, which hold one value that is replaced
 * whole; and SeqCount, a change count kept in the first word of a float block. The single-thread
 * tests pin down capacity, wrap-around and which value a read gets. The two-thread tests push
 * 20000 values through each primitive and check that nothing arrives out of order, older than
 * before or torn.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "zvac/handoff/AtomicCell.h"
#include "zvac/handoff/SeqCount.h"
#include "zvac/handoff/SpscQueue.h"

namespace zvac {

// With capacity 3, each round pushes 4 values and pops 4, so over 4 rounds the read and write
// positions pass the ring's end several times.
TEST(SpscQueue, KeepsOrderRefusesWhenFullAndWrapsAround) {
  SpscQueue<int> q(3);
  EXPECT_EQ(q.Capacity(), 3u);
  EXPECT_TRUE(q.Empty());
  EXPECT_FALSE(q.TryPop().has_value());
  for (int round = 0; round < 4; ++round) {  // the ring wraps several times
    EXPECT_TRUE(q.TryPush(round * 10 + 1));
    EXPECT_TRUE(q.TryPush(round * 10 + 2));
    EXPECT_TRUE(q.TryPush(round * 10 + 3));
    EXPECT_FALSE(q.TryPush(99)) << "full: refused, nothing overwritten";
    EXPECT_EQ(q.TryPop(), round * 10 + 1);
    EXPECT_TRUE(q.TryPush(round * 10 + 4));
    for (int k = 2; k <= 4; ++k) EXPECT_EQ(q.TryPop(), round * 10 + k);
    EXPECT_TRUE(q.Empty());
  }
}

// Pushing and popping move the item, so a move-only type that owns memory passes through.
TEST(SpscQueue, MovesItemsThatOwnMemory) {
  SpscQueue<std::unique_ptr<std::string>> q(2);
  EXPECT_TRUE(q.TryPush(std::make_unique<std::string>("tempo")));
  std::optional<std::unique_ptr<std::string>> item = q.TryPop();
  ASSERT_TRUE(item.has_value());
  EXPECT_EQ(**item, "tempo");
}

// A capacity of 0 becomes 1: one push succeeds and the next is refused.
TEST(SpscQueue, ZeroCapacityStillHoldsOne) {
  SpscQueue<int> q(0);
  EXPECT_EQ(q.Capacity(), 1u);
  EXPECT_TRUE(q.TryPush(7));
  EXPECT_FALSE(q.TryPush(8));
}

// Runs under ThreadSanitizer too: a producer and a consumer thread hand over
// every number once, in order.
TEST(SpscQueue, TwoThreadsHandOverEveryItemInOrder) {
  constexpr int kCount = 20000;
  SpscQueue<int> q(64);
  // The producer retries a refused push after yielding, and the consumer does the same on an empty
  // pop, so all 20000 values pass through the 64 slots.
  std::thread producer([&] {
    for (int i = 0; i < kCount;)
      if (q.TryPush(i))
        ++i;
      else
        std::this_thread::yield();
  });
  int expected = 0;
  bool inOrder = true;
  while (expected < kCount) {
    if (std::optional<int> v = q.TryPop()) {
      inOrder = inOrder && *v == expected;
      ++expected;
    } else {
      std::this_thread::yield();
    }
  }
  producer.join();
  EXPECT_TRUE(inOrder);
  EXPECT_TRUE(q.Empty());
}

TEST(AtomicCell, StoresLoadsAndExchanges) {
  AtomicCell<double> volume(0.5);
  EXPECT_EQ(volume.Load(), 0.5);
  volume.Store(0.25);
  EXPECT_EQ(volume.Exchange(1.0), 0.25);
  EXPECT_EQ(volume.Load(), 1.0);
  AtomicCell<int*> pointer;
  EXPECT_EQ(pointer.Load(), nullptr);
}

struct LoopRange {
  int64_t start = 0;
  int64_t end = 0;
  int64_t check = 0;  // start + end, so a torn read shows
};

// A Load returns the newest Store; loading again with nothing new gives the same value, and stores
// that no Load saw are skipped.
TEST(LatestValue, TheReaderSeesTheNewestWholeValue) {
  LatestValue<LoopRange> cell(LoopRange{1, 2, 3});
  EXPECT_EQ(cell.Load().end, 2);
  EXPECT_EQ(cell.Load().end, 2) << "nothing new: the same value again";
  cell.Store({4, 5, 9});
  cell.Store({6, 7, 13});
  EXPECT_EQ(cell.Load().start, 6) << "only the newest counts";
  cell.Store({8, 9, 17});
  EXPECT_EQ(cell.Load().check, 17);
}

// Runs under ThreadSanitizer too: the reader never sees a mix of two stores
// and never goes back in time.
TEST(LatestValue, TwoThreadsNeverSeeATornOrOlderValue) {
  constexpr int64_t kStores = 20000;
  LatestValue<LoopRange> cell;
  std::thread writer([&] {
    for (int64_t i = 1; i <= kStores; ++i) cell.Store({i, 2 * i, 3 * i});
  });
  int64_t last = 0;
  bool whole = true, forward = true;
  // The reader stops once it has seen the last store, start 20000. A value is whole only if end
  // and check equal 2 and 3 times start, and start must never fall below the previous load.
  while (last < kStores) {
    const LoopRange& r = cell.Load();
    whole = whole && r.end == 2 * r.start && r.check == 3 * r.start;
    forward = forward && r.start >= last;
    last = r.start;
  }
  writer.join();
  EXPECT_TRUE(whole);
  EXPECT_TRUE(forward);
}

// ReadValid stays true for a count from ReadBegin only while no write has begun since; a Writing
// guard makes ReadBegin show a write under way until the guard ends.
TEST(SeqCount, AReaderKeepsOnlyACopyNoWriteTouched) {
  float block[4] = {};  // [0] the count, as in a float block shared by address
  SeqCount<float> count(&block[0]);
  uint32_t seen = count.ReadBegin();
  EXPECT_FALSE(SeqCount<float>::Busy(seen));
  EXPECT_TRUE(count.ReadValid(seen));
  {
    SeqCount<float>::Writing write(count);
    EXPECT_TRUE(SeqCount<float>::Busy(count.ReadBegin()));  // under way
    EXPECT_FALSE(count.ReadValid(seen));
  }
  EXPECT_FALSE(count.ReadValid(seen));  // a write came and went
  seen = count.ReadBegin();
  EXPECT_FALSE(SeqCount<float>::Busy(seen));
  EXPECT_TRUE(count.ReadValid(seen));
  // Counts past the float range's special patterns keep counting.
  uint32_t word = 0x7F7FFFFEu;
  std::memcpy(&block[0], &word, sizeof word);
  for (int i = 0; i < 4; ++i) SeqCount<float>::Writing write(count);
  std::memcpy(&word, &block[0], sizeof word);
  EXPECT_EQ(word, 0x7F800006u);
}

// Runs under ThreadSanitizer too: every copy a reader keeps is whole.
TEST(SeqCount, TwoThreadsNeverKeepATornCopy) {
  constexpr int kWrites = 20000;
  float block[3] = {};  // the count, then two cells always written equal
  std::atomic<bool> done{false};
  std::thread writer([&] {
    SeqCount<float> count(&block[0]);
    for (int i = 1; i <= kWrites; ++i) {
      SeqCount<float>::Writing write(count);
      std::atomic_ref<float>(block[1]).store(float(i), std::memory_order_release);
      std::atomic_ref<float>(block[2]).store(float(i), std::memory_order_release);
    }
    done = true;
  });
  const SeqCount<float> count(&block[0]);
  bool whole = true;
  int kept = 0;
  // A copy is kept only if no write was under way at ReadBegin and ReadValid still holds after
  // both cells are read. Since the writer always stores equal values, a kept pair that differs
  // would be torn. The loop runs until the writer is done and at least one copy was kept.
  while (!done || kept == 0) {
    const uint32_t seen = count.ReadBegin();
    if (SeqCount<float>::Busy(seen)) continue;
    const float a = std::atomic_ref<float>(block[1]).load(std::memory_order_acquire);
    const float b = std::atomic_ref<float>(block[2]).load(std::memory_order_acquire);
    if (!count.ReadValid(seen)) continue;
    whole = whole && a == b;
    ++kept;
  }
  writer.join();
  EXPECT_TRUE(whole);
  EXPECT_GT(kept, 0);
}

}  // namespace zvac
