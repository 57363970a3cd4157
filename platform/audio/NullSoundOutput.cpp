// The null device: consumes frames on a clock and discards them.
#include <atomic>
#include <chrono>
#include <semaphore>
#include <system_error>
#include <thread>
#include <vector>

#include "audio/PullSchedule.h"
#include "audio/SoundOutput.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Pulls from the producer into a scratch buffer of framesPerPull × channels samples and discards
// them. With the RealTime clock this runs on its own thread; with the Manual clock it runs only
// when PullNow asks.
class NullSoundOutput final : public SoundOutputStream {
 public:
  NullSoundOutput(const SoundOutputFormat& format, SoundPullCallback& producer, NullClock clock)
      : m_format(format),
        m_producer(producer),
        m_clock(clock),
        m_buffer(static_cast<size_t>(format.framesPerPull) * static_cast<size_t>(format.channels)) {
  }

  ~NullSoundOutput() override { Stop(); }

  bool Start() override {
    if (m_started) return true;
    if (m_clock == NullClock::RealTime) {
      // Drains a stop permit that may be left from an earlier run, so the new thread does not end
      // at its first wait.
      while (m_stop.try_acquire()) {
      }
      try {
        m_thread = std::thread([this] { Run(); });
      } catch (const std::system_error&) {
        // Without a thread the stream stays stopped and Start answers false.
        return false;
      }
    }
    m_started = true;
    return true;
  }

  void Stop() override {
    if (!m_started) return;
    if (m_thread.joinable()) {
      // Wakes the thread's wait at once instead of after the current buffer's time; the join then
      // keeps the producer from being called after Stop.
      m_stop.release();
      m_thread.join();
    }
    m_started = false;
  }

  bool IsStarted() const override { return m_started; }
  bool IsNullDevice() const override { return true; }
  const SoundOutputFormat& Format() const override { return m_format; }
  uint64_t FramesPulled() const override { return m_pulled.load(std::memory_order_acquire); }

  // Manual streams only: runs the given number of pulls back to back and answers that number; any
  // other clock, or a stopped stream, answers 0.
  unsigned PullNow(unsigned pulls) override {
    if (m_clock != NullClock::Manual || !m_started) return 0;
    for (unsigned i = 0; i < pulls; ++i) PullOnce();
    return pulls;
  }

 private:
  void PullOnce() {
    m_producer.PullFrames(m_buffer.data(), m_format.framesPerPull);
    m_pulled.fetch_add(m_format.framesPerPull, std::memory_order_acq_rel);
  }

  void Run() {
    // Stands in for a device's thread, and is scheduled as one.
    AskRealtimeScheduling();
    PullSchedule schedule(m_format.sampleRate, m_format.framesPerPull, Clock::now());
    for (;;) {
      PullOnce();
      // Waits until the next due time or a stop, e.g. 480 frames at 48000 Hz gives one pull every
      // 10 ms.
      if (m_stop.try_acquire_until(schedule.NextDue(Clock::now()))) return;
    }
  }

  SoundOutputFormat m_format;
  SoundPullCallback& m_producer;
  NullClock m_clock;
  std::vector<int16_t> m_buffer;
  std::atomic<uint64_t> m_pulled{0};
  std::binary_semaphore m_stop{0};
  std::thread m_thread;
  bool m_started = false;
};

}  // namespace

std::unique_ptr<SoundOutputStream> OpenNullSoundOutput(const SoundOutputFormat& format,
                                                       SoundPullCallback& producer,
                                                       NullClock clock) {
  if (!format.IsValid()) return nullptr;
  return std::make_unique<NullSoundOutput>(format, producer, clock);
}

}  // namespace platform
