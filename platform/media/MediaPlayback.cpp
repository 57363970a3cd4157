/*
 * Plays a WAV or MP3 file through a sound output stream that calls PullFrames on the sound thread.
 * A WAV file is read whole by m_wave. An MP3 file is decoded by a worker thread into fixed-size
 * blocks published through atomic pointers, and m_available tells the reader how many frames are
 * ready. The position, availability and end flags are atomics shared by the caller, the worker and
 * the sound thread. Close tears them down in an order that keeps both threads off freed blocks.
 */
#include "media/MediaPlayback.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "media/Mp3Decoder.h"

namespace platform::media {

MediaPlayback::MediaPlayback() = default;

MediaPlayback::~MediaPlayback() { Close(); }

void MediaPlayback::Close() {
  m_stream.reset();  // stops the stream: the sound thread reads nothing more
  // Cancel, then join, before freeing: otherwise the worker could still be writing into a block
  // being deleted.
  m_cancel.store(true);
  if (m_worker.joinable()) m_worker.join();
  if (m_blocks) {
    for (auto& block : *m_blocks) delete[] block.exchange(nullptr);
    m_blocks.reset();
  }
  m_wave.Close();
  m_kind = Kind::None;
  m_available.store(0);
  m_position.store(0);
  m_atEnd.store(false);
  m_decodeEnded.store(false);
  // Cleared last, so the worker started by the next Open is not cancelled at once.
  m_cancel.store(false);
}

bool MediaPlayback::Open(const std::string& path) {
  Close();
  m_error.clear();
  if (m_wave.Open(path)) {
    m_kind = Kind::Wave;
    m_rate = static_cast<int>(m_wave.GetRate());
    m_channels = m_wave.GetChannels();
    m_available.store(static_cast<uint64_t>(m_wave.GetLength()));
    m_decodeEnded.store(true);
    return true;
  }
  // Kept so that a broken WAV file reports the WAV reason rather than the MP3 decoder's.
  const std::string waveError = m_wave.GetError();
  m_wave.Close();
  // Not a WAV file: an MP3 file when its first step decodes.
  auto decoder = std::make_unique<Mp3Decoder>();
  if (!decoder->OpenFile(path)) {
    m_error = decoder->Error();
    return false;
  }
  std::vector<int16_t> first;
  while (decoder->GetState() == Mp3Decoder::State::Running && first.empty()) decoder->Step(first);
  if (first.empty()) {
    m_error = waveError.empty() ? decoder->Error() : waveError;
    return false;
  }
  m_kind = Kind::Mp3;
  m_rate = Mp3Decoder::kRate;
  m_channels = Mp3Decoder::kChannels;
  m_blocks = std::make_unique<std::array<std::atomic<int16_t*>, kMaxBlocks>>();
  for (auto& block : *m_blocks) block.store(nullptr);
  // The worker decodes the file again from its start, block by block.
  m_worker = std::thread(&MediaPlayback::Decode, this, path);
  return true;
}

void MediaPlayback::Decode(std::string path) {
  Mp3Decoder decoder;
  decoder.OpenFile(path);
  std::vector<int16_t> samples;
  uint64_t frames = 0;
  int16_t* block = nullptr;
  while (!m_cancel.load(std::memory_order_relaxed) &&
         decoder.GetState() == Mp3Decoder::State::Running) {
    samples.clear();
    decoder.Step(samples);
    for (size_t at = 0; at < samples.size();) {
      // Frame n lives in block n / kBlockFrames at offset n % kBlockFrames; a block is allocated
      // when its first frame arrives.
      const size_t index = frames / kBlockFrames;
      if (index >= kMaxBlocks) {
        m_decodeEnded.store(true, std::memory_order_release);
        return;  // longer sounds play their first 100 minutes
      }
      const size_t offset = frames % kBlockFrames;
      if (offset == 0) {
        // The pointer is published before m_available covers any of its frames, so a reader that
        // acquires those frames also sees the block.
        block = new int16_t[kBlockFrames * 2];
        (*m_blocks)[index].store(block, std::memory_order_release);
      }
      // Copies up to the end of the current block, then loops to open the next. For example, with
      // 10 frames left in a block and 20 decoded, 10 go here and 10 go into a new block.
      const size_t take = std::min(kBlockFrames - offset, (samples.size() - at) / 2);
      std::memcpy(block + offset * 2, samples.data() + at, take * 2 * sizeof(int16_t));
      at += take * 2;
      frames += take;
      m_available.store(frames, std::memory_order_release);
    }
  }
  m_decodeEnded.store(true, std::memory_order_release);
}

void MediaPlayback::WaitDecoded() const {
  while (!LengthKnown()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool MediaPlayback::Play() {
  if (m_kind == Kind::None) return false;
  if (!m_stream) {
    platform::SoundOutputFormat format;
    format.sampleRate = m_rate;
    format.channels = m_channels;
    m_stream = platform::OpenSoundOutput(format, *this);
    if (!m_stream) return false;
  }
  // A sound played to its end stays there until Seek moves it.
  if (m_atEnd.load()) return true;  // nothing left to play
  return m_stream->IsStarted() || m_stream->Start();
}

void MediaPlayback::Stop() {
  if (m_stream) m_stream->Stop();
}

bool MediaPlayback::IsPlaying() const {
  return m_stream && m_stream->IsStarted() && !m_atEnd.load(std::memory_order_acquire);
}

void MediaPlayback::Seek(int64_t ms) {
  const bool playing = m_stream && m_stream->IsStarted();
  Stop();
  // Converts milliseconds to frames, rounding down: 1500 ms at 22050 Hz is 33075 frames. The
  // result is clamped to the decoded part, so seeking past it in an MP3 still decoding lands at
  // its decoded end.
  const uint64_t frames =
      static_cast<uint64_t>(std::max<int64_t>(0, ms)) * static_cast<uint64_t>(m_rate) / 1000;
  m_position.store(std::min(frames, m_available.load()));
  m_atEnd.store(false);
  if (playing) Play();
}

int64_t MediaPlayback::FramesToMs(uint64_t frames) const {
  return m_rate > 0 ? static_cast<int64_t>(frames * 1000 / static_cast<uint64_t>(m_rate)) : 0;
}

int64_t MediaPlayback::PositionMs() const { return FramesToMs(m_position.load()); }

int64_t MediaPlayback::LengthMs() const { return FramesToMs(m_available.load()); }

void MediaPlayback::SetVolume(int32_t hundredthsDb) {
  // Takes hundredths of a decibel, at most 0: -600 gives -6 dB and a gain of about 0.5. Positive
  // values play unchanged, and -10000 or less is silence.
  const double db = std::clamp(hundredthsDb, -10000, 0) / 100.0;
  m_gain.store(hundredthsDb <= -10000 ? 0.0f : static_cast<float>(std::pow(10.0, db / 20.0)));
}

void MediaPlayback::PullFrames(int16_t* out, unsigned frames) noexcept {
  const unsigned channels = static_cast<unsigned>(m_channels);
  uint64_t position = m_position.load(std::memory_order_relaxed);
  const uint64_t available = m_available.load(std::memory_order_acquire);
  const bool ended = m_decodeEnded.load(std::memory_order_acquire);
  const float gain = m_gain.load(std::memory_order_relaxed);
  unsigned done = 0;
  // Copies in runs that never cross a block boundary, scaling each sample by the gain.
  while (done < frames && position < available) {
    const int16_t* source = nullptr;
    uint64_t run = 0;
    if (m_kind == Kind::Wave) {
      source = m_wave.GetData() + position * channels;
      run = available - position;
    } else {
      const uint64_t offset = position % kBlockFrames;
      source = (*m_blocks)[position / kBlockFrames].load(std::memory_order_acquire) + offset * 2;
      run = std::min<uint64_t>(kBlockFrames - offset, available - position);
    }
    const unsigned take = static_cast<unsigned>(std::min<uint64_t>(run, frames - done));
    for (unsigned i = 0; i < take * channels; ++i) {
      out[done * channels + i] = static_cast<int16_t>(std::lrint(source[i] * gain));
    }
    done += take;
    position += take;
  }
  // Silence where the sound ends or the decoder has not caught up yet.
  std::memset(out + done * channels, 0, (frames - done) * channels * sizeof(int16_t));
  m_position.store(position, std::memory_order_relaxed);
  // The end counts as reached only once decoding has finished too; before that, a reader that
  // catches up just plays silence and waits for more.
  if (position >= available && ended) m_atEnd.store(true, std::memory_order_release);
}

}  // namespace platform::media
