/*
 * Two test doubles that each replace the platform's sound output opener while they live and put
 * the previous opener back when destroyed. ManualSoundOutputs opens null outputs on a manual clock
 * and wraps each one in a TrackedOutput that registers itself in a shared registry, so Pull can
 * drive every open output at once. CapturedSoundOutputs hands out CaptureStreams that play nothing
 * and remembers the one opened last, so the test pulls that stream's producer directly into its
 * own buffer. The registry and state are held by shared_ptr in the opener lambda and in each
 * stream, so they live as long as either one does.
 */
#include "testsupport/ManualSound.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace testsupport {

// Open outputs, in the order they opened; lock guards the list because outputs can open and close
// on other threads.
struct ManualSoundOutputs::Registry {
  std::mutex lock;
  std::vector<platform::SoundOutputStream*> open;
};

namespace {

// A manual null device that keeps its registry's list of open outputs.
class TrackedOutput final : public platform::SoundOutputStream {
 public:
  TrackedOutput(std::unique_ptr<platform::SoundOutputStream> inner,
                std::shared_ptr<ManualSoundOutputs::Registry> registry)
      : m_inner(std::move(inner)), m_registry(std::move(registry)) {
    // The wrapper adds itself on construction and removes itself on destruction, so the list holds
    // exactly the wrappers that exist.
    std::lock_guard<std::mutex> hold(m_registry->lock);
    m_registry->open.push_back(this);
  }
  ~TrackedOutput() override {
    {
      std::lock_guard<std::mutex> hold(m_registry->lock);
      std::erase(m_registry->open, this);
    }
    // The wrapper leaves the list before the inner output is destroyed.
    m_inner.reset();
  }

  bool Start() override { return m_inner->Start(); }
  void Stop() override { m_inner->Stop(); }
  bool IsStarted() const override { return m_inner->IsStarted(); }
  bool IsNullDevice() const override { return true; }
  const platform::SoundOutputFormat& Format() const override { return m_inner->Format(); }
  uint64_t FramesPulled() const override { return m_inner->FramesPulled(); }
  unsigned PullNow(unsigned pulls) override { return m_inner->PullNow(pulls); }

 private:
  std::unique_ptr<platform::SoundOutputStream> m_inner;
  std::shared_ptr<ManualSoundOutputs::Registry> m_registry;
};

}  // namespace

ManualSoundOutputs::ManualSoundOutputs() : m_registry(std::make_shared<Registry>()) {
  std::shared_ptr<Registry> registry = m_registry;
  m_previous = platform::SetSoundOutputOpener(
      [registry](
          const platform::SoundOutputFormat& format,
          platform::SoundPullCallback& producer) -> std::unique_ptr<platform::SoundOutputStream> {
        auto inner = platform::OpenNullSoundOutput(format, producer, platform::NullClock::Manual);
        // If the null output fails to open, nothing is registered and the caller gets nullptr.
        if (!inner) return nullptr;
        return std::make_unique<TrackedOutput>(std::move(inner), registry);
      });
}

ManualSoundOutputs::~ManualSoundOutputs() { platform::SetSoundOutputOpener(m_previous); }

uint64_t ManualSoundOutputs::Pull(uint64_t frames) {
  // The list is copied under the lock, so the lock is not held while the outputs pull.
  std::vector<platform::SoundOutputStream*> open;
  {
    std::lock_guard<std::mutex> hold(m_registry->lock);
    open = m_registry->open;
  }
  uint64_t done = 0;
  for (platform::SoundOutputStream* output : open) {
    // Frames are turned into pulls by rounding up, with at least 1 frame per pull: 1000 frames at
    // 256 per pull give 4 pulls (1024 frames). The result adds up what each output's PullNow
    // returns.
    const uint64_t per = std::max<uint64_t>(output->Format().framesPerPull, 1);
    const auto pulls = static_cast<unsigned>((frames + per - 1) / per);
    done += output->PullNow(pulls);
  }
  return done;
}

int ManualSoundOutputs::OpenCount() const {
  std::lock_guard<std::mutex> hold(m_registry->lock);
  return static_cast<int>(m_registry->open.size());
}

// ---- captured outputs ----

struct CapturedSoundOutputs::State {
  // last points at the stream opened most recently, or is null once that stream is gone; opened
  // counts every successful open.
  std::mutex lock;
  platform::SoundOutputStream* last = nullptr;
  int opened = 0;
};

namespace {

// An output that plays nothing by itself: the test runs its producer.
class CaptureStream final : public platform::SoundOutputStream {
 public:
  CaptureStream(const platform::SoundOutputFormat& format, platform::SoundPullCallback& producer,
                std::shared_ptr<CapturedSoundOutputs::State> state)
      : m_format(format), m_producer(producer), m_state(std::move(state)) {}
  ~CaptureStream() override {
    std::lock_guard<std::mutex> hold(m_state->lock);
    // The pointer is cleared only if it still points at this stream, so destroying an older stream
    // leaves a newer one in place.
    if (m_state->last == this) m_state->last = nullptr;
  }
  // Starting always succeeds.
  bool Start() override { return m_started = true; }
  void Stop() override { m_started = false; }
  bool IsStarted() const override { return m_started; }
  bool IsNullDevice() const override { return true; }
  const platform::SoundOutputFormat& Format() const override { return m_format; }
  uint64_t FramesPulled() const override { return m_pulled; }
  void Pull(int16_t* out, unsigned frames) {
    m_producer.PullFrames(out, frames);
    m_pulled += frames;
  }

 private:
  platform::SoundOutputFormat m_format;
  platform::SoundPullCallback& m_producer;
  std::shared_ptr<CapturedSoundOutputs::State> m_state;
  bool m_started = false;
  uint64_t m_pulled = 0;
};

}  // namespace

CapturedSoundOutputs::CapturedSoundOutputs() : m_state(std::make_shared<State>()) {
  std::shared_ptr<State> state = m_state;
  m_previous = platform::SetSoundOutputOpener(
      [state](
          const platform::SoundOutputFormat& format,
          platform::SoundPullCallback& producer) -> std::unique_ptr<platform::SoundOutputStream> {
        // An invalid format opens nothing and does not count as an open.
        if (!format.IsValid()) return nullptr;
        auto stream = std::make_unique<CaptureStream>(format, producer, state);
        std::lock_guard<std::mutex> hold(state->lock);
        // Each new stream replaces the previous one as last, even while the previous one is still
        // alive.
        state->last = stream.get();
        ++state->opened;
        return stream;
      });
}

CapturedSoundOutputs::~CapturedSoundOutputs() { platform::SetSoundOutputOpener(m_previous); }

namespace {

// The output opened last when it is started; the state's lock is held.
CaptureStream* StartedStream(CapturedSoundOutputs::State& state) {
  // The cast holds because only this double's opener stores into last, and it stores only
  // CaptureStreams.
  auto* stream = static_cast<CaptureStream*>(state.last);
  return stream != nullptr && stream->IsStarted() ? stream : nullptr;
}

}  // namespace

bool CapturedSoundOutputs::Pull(int16_t* out, unsigned frames) {
  std::lock_guard<std::mutex> hold(m_state->lock);
  CaptureStream* stream = StartedStream(*m_state);
  // Returns false when nothing was opened, the last stream is gone, or it is not started; out is
  // then left untouched.
  if (stream == nullptr) return false;
  stream->Pull(out, frames);
  return true;
}

std::vector<int16_t> CapturedSoundOutputs::Pull(unsigned frames) {
  std::lock_guard<std::mutex> hold(m_state->lock);
  CaptureStream* stream = StartedStream(*m_state);
  if (stream == nullptr) return {};
  // Zero means one pull's worth: with 256 frames per pull and 2 channels the buffer holds 512
  // samples. Every sample starts as 0x5555, so samples the producer does not write keep that
  // value.
  if (frames == 0) frames = stream->Format().framesPerPull;
  std::vector<int16_t> out(static_cast<size_t>(frames) * stream->Format().channels, 0x5555);
  stream->Pull(out.data(), frames);
  return out;
}

platform::SoundOutputFormat CapturedSoundOutputs::Format() const {
  std::lock_guard<std::mutex> hold(m_state->lock);
  // Gives a default-constructed format when nothing was opened or the last stream is gone.
  return m_state->last != nullptr ? m_state->last->Format() : platform::SoundOutputFormat();
}

int CapturedSoundOutputs::OpenedCount() const {
  std::lock_guard<std::mutex> hold(m_state->lock);
  // Counts opens over the object's lifetime; closed streams are not subtracted.
  return m_state->opened;
}

}  // namespace testsupport
