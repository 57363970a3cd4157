// The null device: consumes frames on a clock and discards them.
#include <atomic>
#include <chrono>
#include <semaphore>
#include <system_error>
#include <thread>
#include <vector>

#include "audio/SoundOutput.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

class NullSoundOutput final : public SoundOutputStream {
 public:
  NullSoundOutput(const SoundOutputFormat& format, SoundPullCallback& producer, NullClock clock)
      : format_(format),
        producer_(producer),
        clock_(clock),
        buffer_(static_cast<size_t>(format.framesPerPull) * static_cast<size_t>(format.channels)) {}

  ~NullSoundOutput() override { Stop(); }

  bool Start() override {
    if (started_) return true;
    if (clock_ == NullClock::RealTime) {
      while (stop_.try_acquire()) {
      }
      try {
        thread_ = std::thread([this] { Run(); });
      } catch (const std::system_error&) {
        return false;
      }
    }
    started_ = true;
    return true;
  }

  void Stop() override {
    if (!started_) return;
    if (thread_.joinable()) {
      stop_.release();
      thread_.join();
    }
    started_ = false;
  }

  bool IsStarted() const override { return started_; }
  bool IsNullDevice() const override { return true; }
  const SoundOutputFormat& Format() const override { return format_; }
  uint64_t FramesPulled() const override { return pulled_.load(std::memory_order_acquire); }

  unsigned PullNow(unsigned pulls) override {
    if (clock_ != NullClock::Manual || !started_) return 0;
    for (unsigned i = 0; i < pulls; ++i) PullOnce();
    return pulls;
  }

 private:
  void PullOnce() {
    producer_.PullFrames(buffer_.data(), format_.framesPerPull);
    pulled_.fetch_add(format_.framesPerPull, std::memory_order_acq_rel);
  }

  // Buffer k is consumed at base + k buffer durations, the first at once, as
  // a device takes its first buffer when it starts. A late thread catches up;
  // one more than eight buffers behind starts counting afresh.
  void Run() {
    const double framesPerSecond = format_.sampleRate;
    const uint64_t lagLimit = 8ull * format_.framesPerPull;
    Clock::time_point base = Clock::now();
    uint64_t frames = 0;
    for (;;) {
      PullOnce();
      frames += format_.framesPerPull;
      auto due = base + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(static_cast<double>(frames) / framesPerSecond));
      Clock::time_point now = Clock::now();
      if (now > due && (now - due) > std::chrono::duration<double>(lagLimit / framesPerSecond)) {
        base = now;
        frames = 0;
        due = now;
      }
      if (stop_.try_acquire_until(due)) return;
    }
  }

  SoundOutputFormat format_;
  SoundPullCallback& producer_;
  NullClock clock_;
  std::vector<int16_t> buffer_;
  std::atomic<uint64_t> pulled_{0};
  std::binary_semaphore stop_{0};
  std::thread thread_;
  bool started_ = false;
};

}  // namespace

std::unique_ptr<SoundOutputStream> OpenNullSoundOutput(const SoundOutputFormat& format,
                                                       SoundPullCallback& producer, NullClock clock) {
  if (!format.IsValid()) return nullptr;
  return std::make_unique<NullSoundOutput>(format, producer, clock);
}

}  // namespace platform
