/*
 * Tests sound output: the pull schedule that paces a clocked device, the null device with its
 * real-time and manual clocks, reporting of refused real-time scheduling, format checks, and the
 * installable opener. Producers count their pulls in atomics, because a real-time null stream
 * pulls on its own thread. Assertions wait on conditions rather than measuring time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "audio/PullSchedule.h"
#include "audio/SoundOutput.h"
#include "zvac/ZvException.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Counts pulls and checks that every pull asks for the promised frame count.
class CountingProducer final : public SoundPullCallback {
 public:
  explicit CountingProducer(unsigned expectFrames) : m_expect(expectFrames) {}
  // Runs on the stream's thread under a real-time clock. It only records a wrong size, and the
  // test thread checks the flag at the end. It zeroes two samples per frame.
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

// Waits for a condition with a generous deadline: a loaded machine may wake
// the clock's thread late. Nothing is measured in time.
template <class Done>
bool WaitFor(Done done) {
  // At most 1000 sleeps of 10 ms, about 10 s, before giving up. The condition is checked once more
  // after the loop.
  for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(10ms);
  return done();
}

// Every field other than framesPerPull keeps its default.
SoundOutputFormat Format(unsigned frames) {
  SoundOutputFormat f;
  f.framesPerPull = frames;
  return f;
}

}  // namespace

TEST(PullSchedule, BuffersFallDueOneDurationApartAndALongLagStartsAfresh) {
  using Clock = PullSchedule::Clock;
  using std::chrono::microseconds;
  // 441 frames at 44100 Hz: one buffer every 10 ms.
  const Clock::time_point t0{};
  const auto ms = [&](double m) {
    return t0 +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(m / 1000));
  };
  // 441 / 44100 s = 10 ms per buffer, starting at t0.
  PullSchedule s(44100, 441, t0);
  EXPECT_EQ(s.NextDue(t0), ms(10)) << "the first buffer is taken at once, the second 10 ms on";
  EXPECT_EQ(s.NextDue(ms(10)), ms(20));
  // At 45 ms the due time of 30 ms is already past, so the next two buffers fall due at once. Each
  // further call advances the due time by one buffer, which keeps the total count of buffers
  // intact.
  EXPECT_EQ(s.NextDue(ms(45)), ms(30)) << "late by less than eight buffers: catch up at once";
  EXPECT_EQ(s.NextDue(ms(45)), ms(40));
  EXPECT_EQ(s.NextDue(ms(45)), ms(50)) << "caught up";
  // From 50 ms to 200 ms is 15 buffers behind, more than eight. The schedule drops them and
  // restarts counting from now.
  EXPECT_EQ(s.NextDue(ms(200)), ms(200)) << "more than eight buffers behind: count afresh";
  EXPECT_EQ(s.NextDue(ms(200)), ms(210));
}

TEST(NullSoundOutput, RealTimeClockPullsUntilStopAndRestarts) {
  CountingProducer producer(1024);
  auto stream = OpenNullSoundOutput(Format(1024), producer);
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(stream->IsNullDevice());
  EXPECT_EQ(producer.pulls.load(), 0) << "nothing is pulled before Start";

  for (int round = 0; round < 2; ++round) {
    const int before = producer.pulls.load();
    ASSERT_TRUE(stream->Start());
    EXPECT_TRUE(WaitFor([&] { return producer.pulls.load() > before + 1; })) << "round " << round;
    stream->Stop();  // returns after the last pull
    EXPECT_FALSE(stream->IsStarted());
    // FramesPulled counts from opening, not from the latest Start, so the total over both rounds
    // equals pulls × 1024.
    EXPECT_EQ(stream->FramesPulled(), static_cast<uint64_t>(producer.pulls.load()) * 1024);
  }
  EXPECT_FALSE(producer.wrongSize.load());
}

// A stream's thread asks for real-time scheduling; the system may refuse it
// (no privilege), which is then said once, from the owner's thread, as a
// quiet notice, never by the sound thread itself.
TEST(SoundOutput, ARefusedRealTimeRequestIsSaidOnceAsANotice) {
  // The reporter lambda captures nothing, so what it records is kept in statics.
  static std::vector<zvac::ZvReport> reports;
  static std::vector<std::string> texts;
  const zvac::ZvReporter previous = zvac::ZvSetReporter([](const zvac::ZvReport& report) {
    reports.push_back(report);
    texts.emplace_back(report.text);
  });
  bool granted = false;
  // Asking happens on a thread that is then joined, so no report can have come from that thread
  // afterwards.
  std::thread([&] { granted = AskRealtimeScheduling(); }).join();
  EXPECT_TRUE(reports.empty()) << "the asking thread says nothing";
  const bool told = TellRealtimeRefusal();
  // A second telling says nothing, whatever the first one did.
  EXPECT_FALSE(TellRealtimeRefusal());
  if (granted) {
    EXPECT_FALSE(told);
  }
  if (told) {
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, zvac::zvReportInfo);
    EXPECT_NE(texts[0].find("real-time"), std::string::npos);
  } else {
    EXPECT_TRUE(reports.empty());
  }
  zvac::ZvSetReporter(previous);
}

TEST(NullSoundOutput, ManualClockPullsOnlyWhenAsked) {
  CountingProducer producer(256);
  auto stream = OpenNullSoundOutput(Format(256), producer, NullClock::Manual);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->PullNow(3), 0u) << "not started";
  ASSERT_TRUE(stream->Start());
  EXPECT_EQ(producer.pulls.load(), 0) << "a manual clock has no thread of its own";
  // Each manual pull asks the producer once: 3 × 256 = 768 frames.
  EXPECT_EQ(stream->PullNow(3), 3u);
  EXPECT_EQ(producer.pulls.load(), 3);
  EXPECT_EQ(stream->FramesPulled(), 768u);
  stream->Stop();
  EXPECT_EQ(stream->PullNow(1), 0u) << "stopped";
}

TEST(NullSoundOutput, SeveralStreamsRunAtOnce) {
  CountingProducer a(512), b(512);
  auto sa = OpenNullSoundOutput(Format(512), a);
  auto sb = OpenNullSoundOutput(Format(512), b);
  ASSERT_TRUE(sa->Start());
  ASSERT_TRUE(sb->Start());
  EXPECT_TRUE(WaitFor([&] { return a.pulls.load() > 3 && b.pulls.load() > 3; }));
  // Destroying the first stream stops it; the second must keep pulling afterwards.
  sa.reset();  // closing one leaves the other running
  const int bBefore = b.pulls.load();
  EXPECT_TRUE(WaitFor([&] { return b.pulls.load() > bBefore; }));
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
  // SetSoundOutputOpener returns the opener it replaces, so the test can put it back.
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
  // A real-time null device pulls on its own clock, so PullNow pulls nothing.
  EXPECT_EQ(again->PullNow(1), 0u) << "default opener is back: a clocked device";
  EXPECT_EQ(opened, 1);
}
