/*
 * Plays a wave live while a caller moves the play position. Sinit closes any earlier player, opens
 * a LivePlayer and keeps it in a single static slot. Supdate hands the target position to the
 * sound thread through an atomic cell. On the sound thread, PullFrames steps its private playhead
 * towards that target at a capped speed and reads interpolated frames scaled by the volume. Sclose
 * stops the stream before it releases the wave.
 */
#include "Fimbrel/Fimbrel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>

#include "audio/SoundOutput.h"
#include "scratch/WaveFrames.h"
#include "sound/WaveFile.h"
#include "zvac/files/ZvPath.h"
#include "zvac/handoff/AtomicCell.h"
#include "zvac/texts/ZvCp1252.h"

namespace fimbrel {

namespace {

class LivePlayer final : public platform::SoundPullCallback {
 public:
  bool Open(const std::string& path, int32_t startPosition, int32_t flowFactor, int32_t volume) {
    if (!m_wave.Open(path) || m_wave.GetLength() <= 0 || m_wave.GetChannels() <= 0) return false;
    const double framesPerMs = m_wave.GetRate() / 1000.0;
    // Example: start 8820 / 88.2 = 100 ms, times 44.1 frames per ms at 44100 Hz, gives frame 4410.
    m_start = double(startPosition) / kValuesPerMs * framesPerMs;
    // At factor 1000 and 44100 Hz, one reading moves 44.1 frames.
    m_framesPerReading = double(flowFactor) / 1000.0 * framesPerMs;
    m_gain = std::clamp(volume, 0, 32767) / 32767.0;
    // With the head already at the target, the first block has step 0 and is silent.
    m_head = m_start;
    m_target.Store(m_start);
    platform::SoundOutputFormat format;
    format.framesPerPull = 512;
    m_stream = platform::OpenSoundOutput(format, *this);
    return m_stream && m_stream->Start();
  }
  void Close() {
    // The stream is stopped before the wave closes so that PullFrames no longer reads its data.
    if (m_stream) m_stream->Stop();
    m_stream.reset();
    m_wave.Close();
  }
  void Update(int32_t reading) {
    m_target.Store(m_start + double(reading) * m_framesPerReading);
    // Each new reading restarts the count of blocks that fell short.
    m_behind.store(0, std::memory_order_relaxed);
  }
  int32_t Behind() const { return m_behind.load(std::memory_order_relaxed); }

  void PullFrames(int16_t* out, unsigned frames) noexcept override {
    const double target = m_target.Load();
    // Example: from 4410 to 4851 over 512 frames gives 0.86 per frame, which is reached within the
    // block; a jump of 44100 frames clamps to 16, so the head moves 8192 frames.
    const double step = std::clamp((target - m_head) / std::max(frames, 1u), -kMaxSpeed, kMaxSpeed);
    const int16_t* data = m_wave.GetData();
    const int64_t length = m_wave.GetLength();
    const int32_t channels = m_wave.GetChannels();
    for (unsigned i = 0; i < frames; ++i) {
      double left = 0, right = 0;
      // A step of zero writes silence.
      if (step != 0.0) {
        m_head += step;
        scratch::FrameAt(data, length, channels, m_head, left, right);
      }
      out[2 * i] = scratch::Clip16(left * m_gain);
      out[2 * i + 1] = scratch::Clip16(right * m_gain);
    }
    // Snapping to the target removes rounding drift; any larger gap counts the block as behind.
    if (std::abs(target - m_head) < 1e-6) {
      m_head = target;
    } else {
      m_behind.fetch_add(1, std::memory_order_relaxed);
    }
  }

 private:
  vandrel::WaveFile m_wave;
  std::unique_ptr<platform::SoundOutputStream> m_stream;
  double m_start = 0, m_framesPerReading = 0, m_gain = 0;
  double m_head = 0;  // the sound thread's own
  zvac::AtomicCell<double> m_target;
  std::atomic<int32_t> m_behind{0};
};

std::unique_ptr<LivePlayer>& Player() {
  static std::unique_ptr<LivePlayer> player;
  return player;
}

}  // namespace

bool Playing() { return Player() != nullptr; }

int32_t BlocksBehind() { return Player() ? Player()->Behind() : 0; }

}  // namespace fimbrel

extern "C" int32_t Sinit(const char* wavePath, int32_t startPosition, int32_t flowFactor,
                         int32_t volume) {
  // Any earlier player is closed first, so a failed Sinit leaves nothing playing.
  Sclose();
  if (wavePath == nullptr || *wavePath == 0) return -1;
  const std::string native(zvac::ZvNativePath(zvac::Cp1252ToUtf8(wavePath).c_str()).GetText());
  auto player = std::make_unique<fimbrel::LivePlayer>();
  if (!player->Open(native, startPosition, flowFactor, volume)) {
    player->Close();
    return -1;
  }
  // The player is stored only once it is open, so Playing stays false on failure.
  fimbrel::Player() = std::move(player);
  return 0;
}

extern "C" int32_t Supdate(int32_t reading) {
  if (!fimbrel::Player()) return -1;
  fimbrel::Player()->Update(reading);
  return 0;
}

extern "C" int32_t Sclose() {
  if (fimbrel::Player()) fimbrel::Player()->Close();
  fimbrel::Player().reset();
  return 0;
}
