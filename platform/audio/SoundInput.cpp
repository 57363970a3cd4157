#include "audio/SoundInput.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "audio/Openers.h"

namespace platform {

bool SoundInputFormat::IsValid() const {
  return sampleRate >= 1000 && sampleRate <= 384000 && channels >= 1 && channels <= 8;
}

// Bytes from the device's thread to the caller's: one writer, one reader, no
// locks, so the device's real-time thread never waits.
struct SoundInputStream::Ring {
  explicit Ring(size_t size) : bytes(size + 1) {}

  size_t Write(const uint8_t* from, size_t count) {
    const size_t tail = m_tail.load(std::memory_order_relaxed);
    const size_t head = m_head.load(std::memory_order_acquire);
    const size_t free = (head + bytes.size() - tail - 1) % bytes.size();
    count = std::min(count, free);
    const size_t first = std::min(count, bytes.size() - tail);
    std::memcpy(bytes.data() + tail, from, first);
    std::memcpy(bytes.data(), from + first, count - first);
    m_tail.store((tail + count) % bytes.size(), std::memory_order_release);
    return count;
  }

  size_t Read(uint8_t* to, size_t count) {
    const size_t head = m_head.load(std::memory_order_relaxed);
    const size_t tail = m_tail.load(std::memory_order_acquire);
    const size_t used = (tail + bytes.size() - head) % bytes.size();
    count = std::min(count, used);
    const size_t first = std::min(count, bytes.size() - head);
    std::memcpy(to, bytes.data() + head, first);
    std::memcpy(to + first, bytes.data(), count - first);
    m_head.store((head + count) % bytes.size(), std::memory_order_release);
    return count;
  }

  std::vector<uint8_t> bytes;
  alignas(64) std::atomic<size_t> m_head{0};
  alignas(64) std::atomic<size_t> m_tail{0};
};

SoundInputStream::SoundInputStream(const SoundInputFormat& format, size_t ringBytes)
    : m_format(format), m_ring(std::make_shared<Ring>(ringBytes)) {}

void SoundInputStream::Captured(const uint8_t* bytes, size_t count) noexcept {
  // Whole frames only, so a frame is never split by a full ring.
  const size_t frame = m_format.BytesPerFrame();
  const size_t tail = m_ring->m_tail.load(std::memory_order_relaxed);
  const size_t head = m_ring->m_head.load(std::memory_order_acquire);
  const size_t size = m_ring->bytes.size();
  const size_t free = (head + size - tail - 1) % size;
  m_ring->Write(bytes, std::min(count, free - free % frame));
}

bool SoundInputStream::Queue(SoundInputBuffer& buffer) {
  if (buffer.data == nullptr || buffer.capacity < m_format.BytesPerFrame()) return false;
  buffer.recorded = 0;
  buffer.done = false;
  m_queue.push_back(&buffer);
  return true;
}

void SoundInputStream::Poll() {
  const uint32_t frame = m_format.BytesPerFrame();
  while (!m_queue.empty()) {
    SoundInputBuffer& b = *m_queue.front();
    const uint32_t room = (b.capacity / frame) * frame - b.recorded;
    const size_t got = m_ring->Read(b.data + b.recorded, room);
    b.recorded += static_cast<uint32_t>(got);
    m_position += got;
    if (got < room) return;
    b.done = true;
    m_queue.erase(m_queue.begin());
  }
}

void SoundInputStream::Reset() {
  Stop();
  Poll();
  for (SoundInputBuffer* b : m_queue) b->done = true;
  m_queue.clear();
}

namespace {

class NullSoundInput final : public SoundInputStream {
 public:
  // The ring holds ten seconds, as much as a test feeds between two polls.
  explicit NullSoundInput(const SoundInputFormat& format)
      : SoundInputStream(format,
                         static_cast<size_t>(format.sampleRate) * format.BytesPerFrame() * 10) {}
  ~NullSoundInput() override = default;

  bool Start() override { return m_started = true; }
  void Stop() override { m_started = false; }
  bool IsNullInput() const override { return true; }
  bool Feed(const int16_t* samples, size_t count) override {
    if (!m_started || samples == nullptr) return false;
    Captured(reinterpret_cast<const uint8_t*>(samples), count * sizeof(int16_t));
    return true;
  }
};

InstalledOpener<SoundInputOpener>& Installed() {
  static InstalledOpener<SoundInputOpener> opener;
  return opener;
}

}  // namespace

std::unique_ptr<SoundInputStream> OpenNullSoundInput(const SoundInputFormat& format) {
  if (!format.IsValid()) return nullptr;
  return std::make_unique<NullSoundInput>(format);
}

SoundInputOpener SetSoundInputOpener(SoundInputOpener opener) {
  return Installed().Set(std::move(opener));
}

std::unique_ptr<SoundInputStream> OpenSoundInput(const SoundInputFormat& format) {
  if (!format.IsValid()) return nullptr;
  const SoundInputOpener opener = Installed().Get();
  if (opener) return opener(format);
  if (NullAudioAsked()) return OpenNullSoundInput(format);
  return OpenDeviceSoundInput(format);
}

}  // namespace platform
