/*
 * Tests the WorkerThread life cycle with a worker that counts its wake-ups. Nothing runs before
 * Launch, Prepare precedes Run, and each Wake lets Run count one job. Shutdown stops the thread so
 * that it can be launched again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "dsp/WorkerThread.h"

namespace vandrel {

using namespace std::chrono_literals;

namespace {

class CountingWorker final : public WorkerThread {
 public:
  ~CountingWorker() override { Shutdown(); }
  // prepared is true only if Prepare ran before Run had started, which checks their order.
  void Prepare() override { prepared.store(!ran.load()); }
  void Run() override {
    ran.store(true);
    for (;;) {
      WaitForWake();
      if (StopRequested()) return;
      jobs.fetch_add(1);
    }
  }
  std::atomic<bool> prepared{false};
  std::atomic<bool> ran{false};
  std::atomic<int> jobs{0};
};

bool WaitUntil(const std::function<bool()>& done) {
  // Polls once per millisecond for about two seconds, then answers the condition's final value.
  for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(1ms);
  return done();
}

}  // namespace

TEST(WorkerThread, NothingRunsBeforeLaunch) {
  CountingWorker worker;
  worker.Wake();
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(worker.ran.load());
  EXPECT_FALSE(worker.IsLaunched());
}

TEST(WorkerThread, PreparesRunsServesWakesAndStops) {
  CountingWorker worker;
  ASSERT_TRUE(worker.Launch());
  EXPECT_FALSE(worker.Launch()) << "one thread per worker";
  ASSERT_TRUE(WaitUntil([&] { return worker.ran.load(); }));
  EXPECT_TRUE(worker.prepared.load()) << "Prepare runs before Run";
  for (int i = 1; i <= 3; ++i) {
    worker.Wake();
    ASSERT_TRUE(WaitUntil([&] { return worker.jobs.load() == i; })) << i;
  }
  worker.Shutdown();
  EXPECT_FALSE(worker.IsLaunched());
  EXPECT_TRUE(worker.StopRequested());

  ASSERT_TRUE(worker.Launch()) << "a stopped worker can be launched again";
  // Relaunching clears the stop flag. The job count continues from 3 to 4 because the counter
  // lives in the worker object.
  EXPECT_FALSE(worker.StopRequested());
  worker.Wake();
  ASSERT_TRUE(WaitUntil([&] { return worker.jobs.load() == 4; }));
}

}  // namespace vandrel
