#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio/SoundOutput.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Counts pulls and checks that every pull asks for the promised frame count.
class CountingProducer final : public SoundPullCallback {
 public:
  explicit CountingProducer(unsigned expectFrames) : m_expect(expectFrames) {}
  void PullFrames(int16_t* out, unsigned frames) noexcept override {
    if (frames != m_expect) wrongSize.store(true);
    for (unsigned i = 0; i < frames * 2; ++i) out[i] = 0;
    pulls.fetch_add(1);
  }
  std::atomic<int> pulls{0};
  std::atomic<bool> wrongSize{false};

 private:
  unsigned m_expect;
};

SoundOutputFormat Format(unsigned frames) {
  SoundOutputFormat f;
  f.framesPerPull = frames;
  return f;
}

}  // namespace

TEST(NullSoundOutput, ConsumesBuffersOnTheClockAndStopsCleanly) {
  CountingProducer producer(1024);
  auto stream = OpenNullSoundOutput(Format(1024), producer);
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(stream->IsNullDevice());
  EXPECT_EQ(producer.pulls.load(), 0) << "nothing is pulled before Start";

  for (int round = 0; round < 2; ++round) {
    const int before = producer.pulls.load();
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(stream->Start());
    std::this_thread::sleep_for(300ms);
    const int during = producer.pulls.load() - before;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    stream->Stop();
    const int expected = static_cast<int>(elapsed * 44100 / 1024) + 1;
    // Never faster than the clock; on a loaded machine the thread may wake late,
    // so only a generous lower bound is checked.
    EXPECT_GE(during, expected / 2) << "round " << round;
    EXPECT_LE(during, expected + 1) << "round " << round;

    const int afterStop = producer.pulls.load();
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(producer.pulls.load(), afterStop) << "no pull after Stop returned";
  }
  EXPECT_FALSE(producer.wrongSize.load());
  EXPECT_EQ(stream->FramesPulled(), static_cast<uint64_t>(producer.pulls.load()) * 1024);
}

TEST(NullSoundOutput, ManualClockPullsOnlyWhenAsked) {
  CountingProducer producer(256);
  auto stream = OpenNullSoundOutput(Format(256), producer, NullClock::Manual);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->PullNow(3), 0u) << "not started";
  ASSERT_TRUE(stream->Start());
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(producer.pulls.load(), 0);
  EXPECT_EQ(stream->PullNow(3), 3u);
  EXPECT_EQ(producer.pulls.load(), 3);
  EXPECT_EQ(stream->FramesPulled(), 768u);
}

TEST(NullSoundOutput, SeveralStreamsRunAtOnce) {
  CountingProducer a(512), b(512);
  auto sa = OpenNullSoundOutput(Format(512), a);
  auto sb = OpenNullSoundOutput(Format(512), b);
  ASSERT_TRUE(sa->Start());
  ASSERT_TRUE(sb->Start());
  // Waits with a generous deadline: a loaded machine may wake the clocks late.
  auto waitFor = [](auto done) {
    for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(10ms);
    return done();
  };
  EXPECT_TRUE(waitFor([&] { return a.pulls.load() > 3 && b.pulls.load() > 3; }));
  sa.reset();  // closing one leaves the other running
  const int bBefore = b.pulls.load();
  EXPECT_TRUE(waitFor([&] { return b.pulls.load() > bBefore; }));
}

TEST(SoundOutput, InvalidFormatsOpenNothing) {
  CountingProducer producer(1);
  for (SoundOutputFormat f : {SoundOutputFormat{0, 2, 512}, SoundOutputFormat{44100, 0, 512},
                              SoundOutputFormat{44100, 2, 0}, SoundOutputFormat{44100, 9, 512}}) {
    EXPECT_EQ(OpenSoundOutput(f, producer), nullptr);
    EXPECT_EQ(OpenNullSoundOutput(f, producer), nullptr);
  }
}

TEST(SoundOutput, NullDeviceWhenAskedAndInstalledOpenerWins) {
  ASSERT_STREQ(std::getenv("KORVAN_AUDIO"), "null")
      << "the test environment asks for the null device";
  CountingProducer producer(512);
  auto stream = OpenSoundOutput(Format(512), producer);
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(stream->IsNullDevice());

  int opened = 0;
  auto previous = SetSoundOutputOpener([&](const SoundOutputFormat& f, SoundPullCallback& p) {
    ++opened;
    return OpenNullSoundOutput(f, p, NullClock::Manual);
  });
  auto manual = OpenSoundOutput(Format(512), producer);
  ASSERT_TRUE(manual->Start());
  EXPECT_EQ(manual->PullNow(1), 1u);
  EXPECT_EQ(opened, 1);
  SetSoundOutputOpener(previous);
  auto again = OpenSoundOutput(Format(512), producer);
  ASSERT_TRUE(again->Start());
  EXPECT_EQ(again->PullNow(1), 0u) << "default opener is back: a clocked device";
  EXPECT_EQ(opened, 1);
}
