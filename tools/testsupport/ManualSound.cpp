#include "testsupport/ManualSound.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace testsupport {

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
    std::lock_guard<std::mutex> hold(m_registry->lock);
    m_registry->open.push_back(this);
  }
  ~TrackedOutput() override {
    {
      std::lock_guard<std::mutex> hold(m_registry->lock);
      std::erase(m_registry->open, this);
    }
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
        if (!inner) return nullptr;
        return std::make_unique<TrackedOutput>(std::move(inner), registry);
      });
}

ManualSoundOutputs::~ManualSoundOutputs() { platform::SetSoundOutputOpener(m_previous); }

uint64_t ManualSoundOutputs::Pull(uint64_t frames) {
  std::vector<platform::SoundOutputStream*> open;
  {
    std::lock_guard<std::mutex> hold(m_registry->lock);
    open = m_registry->open;
  }
  uint64_t done = 0;
  for (platform::SoundOutputStream* output : open) {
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

}  // namespace testsupport
