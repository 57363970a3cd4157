/*
 * Implements the capture streams. A device thread, or a clock-driven null input, pushes bytes
 * through Captured into a lock-free ring. The caller's Poll first runs Pump, then drains the ring
 * into the queued buffers in queue order and adds the moved bytes to Position. There are three
 * backings: a null input fed by hand, a null input that replays WAV samples by a millisecond
 * clock, and the device stream from OpenDeviceSoundInput. OpenSoundInput tries the installed
 * opener, then the null input when it is asked for, then the device; the null input plays the file
 * named by KORVAN_AUDIO_INPUT when ReadInputWave accepts it.
 */
#include "audio/SoundInput.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "audio/Openers.h"

namespace platform {

bool SoundInputFormat::IsValid() const {
  return sampleRate >= 1000 && sampleRate <= 384000 && channels >= 1 && channels <= 8;
}

// Bytes from the device's thread to the caller's: one writer, one reader, no
// locks, so the device's real-time thread never waits.
struct SoundInputStream::Ring {
  // One slot always stays empty, so head == tail means empty and never full; the extra byte keeps
  // the full requested size usable. Example: Ring(8) has 9 slots and holds at most 8 bytes.
  explicit Ring(size_t size) : bytes(size + 1) {}

  size_t Write(const uint8_t* from, size_t count) {
    const size_t tail = m_tail.load(std::memory_order_relaxed);
    const size_t head = m_head.load(std::memory_order_acquire);
    // Example with 9 slots, head 2 and tail 7: (2 + 9 - 7 - 1) % 9 = 3 bytes free.
    const size_t free = (head + bytes.size() - tail - 1) % bytes.size();
    count = std::min(count, free);
    // The copy is split: first up to the end of the storage, then the rest from index 0 when it
    // wraps.
    const size_t first = std::min(count, bytes.size() - tail);
    std::memcpy(bytes.data() + tail, from, first);
    std::memcpy(bytes.data(), from + first, count - first);
    // The release store publishes the copied bytes before the reader's acquire load can see the
    // new tail.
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
    // The release store hands the freed space back to the writer only after the bytes have been
    // copied out.
    m_head.store((head + count) % bytes.size(), std::memory_order_release);
    return count;
  }

  std::vector<uint8_t> bytes;
  // Head and tail sit on separate 64-byte lines, so the writer's and the reader's updates do not
  // share a cache line.
  alignas(64) std::atomic<size_t> m_head{0};
  alignas(64) std::atomic<size_t> m_tail{0};
};

SoundInputStream::SoundInputStream(const SoundInputFormat& format, size_t ringBytes)
    : m_format(format), m_ring(std::make_shared<Ring>(ringBytes)) {}

// The free space is worked out as in Ring::Write and rounded down to whole frames. Example: stereo
// frames of 4 bytes with 10 bytes free writes 8 bytes; the rest of the call's bytes are dropped.
void SoundInputStream::Captured(const uint8_t* bytes, size_t count) noexcept {
  // Whole frames only, so a frame is never split by a full ring.
  const size_t frame = m_format.BytesPerFrame();
  const size_t tail = m_ring->m_tail.load(std::memory_order_relaxed);
  const size_t head = m_ring->m_head.load(std::memory_order_acquire);
  const size_t size = m_ring->bytes.size();
  const size_t free = (head + size - tail - 1) % size;
  m_ring->Write(bytes, std::min(count, free - free % frame));
}

// Only the pointer is kept, so the buffer must outlive its place in the queue. Its recorded count
// and done mark are cleared here.
bool SoundInputStream::Queue(SoundInputBuffer& buffer) {
  if (buffer.data == nullptr || buffer.capacity < m_format.BytesPerFrame()) return false;
  buffer.recorded = 0;
  buffer.done = false;
  m_queue.push_back(&buffer);
  return true;
}

void SoundInputStream::Poll() {
  Pump();
  const uint32_t frame = m_format.BytesPerFrame();
  while (!m_queue.empty()) {
    SoundInputBuffer& b = *m_queue.front();
    // Only whole frames are filled. Example: capacity 1001 with 4-byte frames gives 1000 usable
    // bytes, so with 400 already recorded the room is 600.
    const uint32_t room = (b.capacity / frame) * frame - b.recorded;
    const size_t got = m_ring->Read(b.data + b.recorded, room);
    b.recorded += static_cast<uint32_t>(got);
    m_position += got;
    // The ring ran dry before this buffer filled, so it stays at the front and the next Poll goes
    // on filling it.
    if (got < room) return;
    b.done = true;
    m_queue.erase(m_queue.begin());
  }
}

// Stop comes first so no more bytes arrive; Poll then moves what is already in the ring. Buffers
// that are still partly filled are handed back done, with whatever recorded count they reached.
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

  // The assignment yields true, so Start always succeeds.
  bool Start() override { return m_started = true; }
  void Stop() override { m_started = false; }
  bool IsNullInput() const override { return true; }
  // count is in samples, so it is doubled to get bytes. Bytes that do not fit the ring are
  // dropped, yet true is still returned.
  bool Feed(const int16_t* samples, size_t count) override {
    if (!m_started || samples == nullptr) return false;
    Captured(reinterpret_cast<const uint8_t*>(samples), count * sizeof(int16_t));
    return true;
  }
};

// The null input that plays samples by the clock: at each poll the frames
// due since Start, from the samples and then silence. What does not fit the
// ring between two polls is dropped, as a device would.
class PlayingNullSoundInput final : public SoundInputStream {
 public:
  PlayingNullSoundInput(const SoundInputFormat& format, std::vector<int16_t> samples,
                        std::function<uint64_t()> clock)
      : SoundInputStream(format,
                         static_cast<size_t>(format.sampleRate) * format.BytesPerFrame() * 10),
        m_samples(std::move(samples)),
        m_clock(std::move(clock)) {
    // Trailing samples of a partial frame are cut off. Example: 7 samples in stereo keep 6.
    m_samples.resize(m_samples.size() - m_samples.size() % size_t(format.channels));
  }

  bool Start() override {
    // A Start while already started keeps the timeline. A Start after Stop restarts it, so
    // playback begins again from the first sample.
    if (!m_started) {
      m_startTime = m_clock();
      m_delivered = 0;
    }
    return m_started = true;
  }
  void Stop() override { m_started = false; }
  bool IsNullInput() const override { return true; }

 protected:
  void Pump() override {
    if (!m_started) return;
    const uint64_t elapsed = m_clock() - m_startTime;
    // Frames due since Start. Example: 250 ms at 48000 Hz gives 250 * 48000 / 1000 = 12000 frames.
    const uint64_t due = elapsed * uint64_t(m_format.sampleRate) / 1000u;
    if (due <= m_delivered) return;
    const size_t channels = size_t(m_format.channels);
    // At most what the ring holds; anything older is lost.
    const uint64_t ring = uint64_t(m_format.sampleRate) * 10u;
    uint64_t from = m_delivered;
    if (due - from > ring) from = due - ring;
    std::vector<int16_t> block(size_t(due - from) * channels, 0);
    const uint64_t frames = m_samples.size() / channels;
    // Frames past the end of the samples stay zero, so from there on the input captures silence.
    if (from < frames) {
      const uint64_t upto = std::min<uint64_t>(due, frames);
      std::memcpy(block.data(), m_samples.data() + from * channels,
                  size_t(upto - from) * channels * sizeof(int16_t));
    }
    Captured(reinterpret_cast<const uint8_t*>(block.data()), block.size() * sizeof(int16_t));
    // Everything due counts as delivered even where Captured dropped part of it for lack of room,
    // as a device would lose it.
    m_delivered = due;
  }

 private:
  std::vector<int16_t> m_samples;
  std::function<uint64_t()> m_clock;
  uint64_t m_startTime = 0;
  uint64_t m_delivered = 0;  // frames handed on since Start
};

// Little-endian reads, as WAV stores its fields.
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The steady clock cannot jump back, so the elapsed time in Pump never goes negative.
uint64_t SteadyMilliseconds() {
  return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

// Created on first use and shared by SetSoundInputOpener and OpenSoundInput.
InstalledOpener<SoundInputOpener>& Installed() {
  static InstalledOpener<SoundInputOpener> opener;
  return opener;
}

}  // namespace

// The file is checked to be RIFF/WAVE, then its chunks are walked in order. A missing or
// mismatched fmt chunk, or a read failure before a data chunk, gives nullopt.
std::optional<std::vector<int16_t>> ReadInputWave(const std::string& path,
                                                  const SoundInputFormat& format) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  uint8_t head[12];
  if (!file.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  bool formatOk = false;
  // Chunks in their order: the format must come before the data.
  for (;;) {
    uint8_t chunk[8];
    if (!file.read(reinterpret_cast<char*>(chunk), sizeof chunk)) return std::nullopt;
    const uint32_t size = Le32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // Under 16 bytes cannot hold the fields read below; the upper bound caps the allocation.
      if (size < 16 || size > 1024) return std::nullopt;
      std::vector<uint8_t> fmt(size);
      if (!file.read(reinterpret_cast<char*>(fmt.data()), size)) return std::nullopt;
      // Accepted only as format tag 1 (PCM) with the stream's channel count and rate, and 16 bits
      // per sample at offset 14.
      formatOk = Le16(&fmt[0]) == 1 && Le16(&fmt[2]) == format.channels &&
                 Le32(&fmt[4]) == uint32_t(format.sampleRate) && Le16(&fmt[14]) == 16;
      // Chunks are padded to an even size, so an odd chunk is followed by one pad byte.
      if (size % 2 != 0) file.ignore(1);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!formatOk) return std::nullopt;
      // A header written before the take's length was known may say more
      // than the file holds: what is there counts.
      std::vector<int16_t> samples;
      // The data is read in 64 KiB blocks. A short read, from a file shorter than its header says,
      // ends the loop, and the samples read so far are returned.
      std::vector<char> bytes(1u << 16);
      uint64_t left = size;
      while (left > 0 && file) {
        file.read(bytes.data(), std::streamsize(std::min<uint64_t>(left, bytes.size())));
        const size_t got = size_t(file.gcount());
        for (size_t i = 0; i + 1 < got; i += 2) {
          samples.push_back(int16_t(Le16(reinterpret_cast<const uint8_t*>(&bytes[i]))));
        }
        left -= got;
        if (got == 0) break;
      }
      return samples;
    } else {
      // Unknown chunks are skipped together with their pad byte.
      file.ignore(std::streamsize(size) + (size % 2));
    }
  }
}

std::unique_ptr<SoundInputStream> OpenPlayingNullSoundInput(
    const SoundInputFormat& format, std::vector<int16_t> samples,
    std::function<uint64_t()> clockMilliseconds) {
  // An empty clock could never be called by Pump, so it is refused here.
  if (!format.IsValid() || !clockMilliseconds) return nullptr;
  return std::make_unique<PlayingNullSoundInput>(format, std::move(samples),
                                                 std::move(clockMilliseconds));
}

std::unique_ptr<SoundInputStream> OpenNullSoundInput(const SoundInputFormat& format) {
  if (!format.IsValid()) return nullptr;
  // The file is read whole each time the input opens.
  const char* input = std::getenv("KORVAN_AUDIO_INPUT");
  if (input != nullptr && *input != '\0') {
    if (auto samples = ReadInputWave(input, format)) {
      return OpenPlayingNullSoundInput(format, std::move(*samples), SteadyMilliseconds);
    }
  }
  return std::make_unique<NullSoundInput>(format);
}

SoundInputOpener SetSoundInputOpener(SoundInputOpener opener) {
  return Installed().Set(std::move(opener));
}

std::unique_ptr<SoundInputStream> OpenSoundInput(const SoundInputFormat& format) {
  // The format is checked before any opener, so an installed opener never sees an invalid one.
  if (!format.IsValid()) return nullptr;
  const SoundInputOpener opener = Installed().Get();
  if (opener) return opener(format);
  if (NullAudioAsked()) return OpenNullSoundInput(format);
  return OpenDeviceSoundInput(format);
}

}  // namespace platform
