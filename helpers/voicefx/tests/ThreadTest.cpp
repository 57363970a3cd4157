// The worker thread and the readers-writer lock. Runs in the
// ThreadSanitizer build: the waits here are on states, never on time.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "voicefx/RWLock.h"
#include "voicefx/SourcePlayer.h"
#include "voicefx/Thread.h"

namespace {

// Counts its runs. The destructor joins so that no run outlives the object.
class Counter : public tuvix::Thread {
 public:
  ~Counter() override { Join(); }
  std::atomic<int> runs{0};

 protected:
  void Run() override { runs.fetch_add(1); }
};

TEST(ThreadTest, StartWaitsForThePreviousRunAndJoinIsRepeatable) {
  Counter counter;
  EXPECT_FALSE(counter.Running());
  // Joining a thread that never started returns at once.
  counter.Join();
  // Each Start waits for the previous run, so five starts give five runs.
  for (int i = 0; i < 5; ++i) counter.Start();
  counter.Join();
  counter.Join();
  EXPECT_EQ(counter.runs.load(), 5);
  EXPECT_FALSE(counter.Running());
  counter.Start();  // the destructor joins
}

// Waits (without a clock) until a thread blocks in LockExclusive.
void AwaitWaitingWriter(const tuvix::RWLock& lock) {
  while (lock.WaitingExclusive() == 0) std::this_thread::yield();
}

TEST(RWLockTest, InterleavingsAsATable) {
  // S and X lock, US and UX unlock, TS and TX try. The expected state is the number of sharers, -1
  // while a writer holds the lock, and 0 when free.
  enum Op { S, X, US, UX, TS, TX };
  struct Step {
    Op op;
    bool ok;  // for the Try forms
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int32_t state;
  };
  const Case cases[] = {
      {"sharers share", {{S, true}, {S, true}, {TS, true}}, 3},
      {"sharers keep a writer out", {{S, true}, {TX, false}, {US, true}, {TX, true}}, -1},
      {"a writer keeps everyone out", {{X, true}, {TS, false}, {TX, false}}, -1},
      {"unlocked writer lets sharers in", {{X, true}, {UX, true}, {TS, true}}, 1},
      {"last sharer out frees", {{S, true}, {S, true}, {US, true}, {US, true}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tuvix::RWLock lock;
    for (const Step& s : c.steps) {
      switch (s.op) {
        case S:
          lock.LockShared();
          break;
        case X:
          lock.LockExclusive();
          break;
        case US:
          lock.UnlockShared();
          break;
        case UX:
          lock.UnlockExclusive();
          break;
        case TS:
          EXPECT_EQ(lock.TryLockShared(), s.ok);
          break;
        case TX:
          EXPECT_EQ(lock.TryLockExclusive(), s.ok);
          break;
      }
    }
    EXPECT_EQ(lock.State(), c.state);
  }
}

TEST(RWLockTest, AWaitingWriterGoesBeforeNewSharers) {
  tuvix::RWLock lock;
  lock.LockShared();
  std::atomic<bool> written{false};
  std::thread writer([&] {
    lock.LockExclusive();
    written = true;
    lock.UnlockExclusive();
  });
  AwaitWaitingWriter(lock);
  // Only a sharer holds the lock, yet a new sharer is refused because a writer is waiting.
  EXPECT_FALSE(lock.TryLockShared());
  EXPECT_FALSE(written.load());
  lock.UnlockShared();
  // Blocks until the writer has locked, written and unlocked.
  lock.LockShared();  // after the writer
  EXPECT_TRUE(written.load());
  lock.UnlockShared();
  writer.join();
}

TEST(RWLockTest, WritersExcludeEachOtherUnderLoad) {
  tuvix::RWLock lock;
  int shared = 0;  // guarded by the lock only
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        tuvix::ExclusiveLock hold(lock);
        ++shared;
      }
    });
  for (int i = 0; i < 2000; ++i) {
    lock.LockShared();
    // The reader sees the counter only under the shared lock.
    EXPECT_GE(shared, 0);
    lock.UnlockShared();
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(shared, 8000);
}

// The worker builds the rate reader while another thread keeps reading the
// source; the owner installs it after the join.
TEST(ThreadTest, ReaderBuiltOnAWorkerWhileTheSourcePlays) {
  std::vector<int16_t> voice(44100);
  for (size_t i = 0; i < voice.size(); ++i)
    voice[i] = static_cast<int16_t>((i % 147) * 200 - 14600);
  tuvix::SourcePlayer player;
  player.SetSamples(voice.data(), static_cast<int32_t>(voice.size()));

  class Builder : public tuvix::Thread {
   public:
    explicit Builder(const tuvix::SourcePlayer& p) : player(p) {}
    ~Builder() override { Join(); }
    const tuvix::SourcePlayer& player;
    std::unique_ptr<tuvix::ResampledSource> built;

   protected:
    // Builds from a const reference, so the player is only read while the main thread also reads
    // its samples.
    void Run() override { built = player.BuildReader(); }
  } builder(player);

  tuvix::RWLock lock;
  builder.Start();
  int16_t area[256];
  int32_t read = 0;
  for (int i = 0; i < 20; ++i) {
    lock.LockShared();
    read += static_cast<int32_t>(player.Samples()[static_cast<size_t>(i)] != 0);
    lock.UnlockShared();
  }
  builder.Join();
  // The reader is handed over only after the join, so the worker has finished with it.
  player.InstallReader(std::move(builder.built));
  ASSERT_TRUE(player.HasReader());
  player.SetRate(0.5);
  // At rate 0.5 the installed reader fills all 256 values.
  EXPECT_EQ(player.Read(area, 256), 256);
  EXPECT_GT(read, 0);
}

}  // namespace
