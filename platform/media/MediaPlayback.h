#pragma once
// One sound file played through the sound output (OpenSoundOutput): a WAV
// file read in place (16-bit PCM, one or two channels, played at its own
// rate), or an MP3 file, which a worker thread decodes ahead of playback
// into blocks the sound thread reads without locking.
//
// Positions and lengths are in milliseconds. Playback stops by itself at the
// end of the sound; the position then stays at the length.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "audio/SoundOutput.h"
#include "sound/WaveFile.h"

namespace platform::media {

class MediaPlayback final : public platform::SoundPullCallback {
 public:
  MediaPlayback();
  ~MediaPlayback();
  MediaPlayback(const MediaPlayback&) = delete;
  MediaPlayback& operator=(const MediaPlayback&) = delete;

  // Opens a file (closing what was open): a WAV file, else an MP3 file. False
  // with a reason in Error when it is neither or cannot be read.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return m_kind != Kind::None; }
  const std::string& Error() const { return m_error; }

  // Plays from the position; false when nothing is open or no stream opens.
  bool Play();
  // Stops where it is; Play resumes there.
  void Stop();
  bool IsPlaying() const;
  // Moves the position (clamped to the sound).
  void Seek(int64_t ms);
  int64_t PositionMs() const;
  // The whole sound; an MP3 still being decoded answers what is decoded so far.
  int64_t LengthMs() const;
  // Decoding of an MP3 has ended (at once for a WAV file).
  bool LengthKnown() const { return m_decodeEnded.load(std::memory_order_acquire); }
  // Blocks until decoding has ended (tests).
  void WaitDecoded() const;
  // Gain in 1/100 dB (0: unchanged, -10000: silent).
  void SetVolume(int32_t hundredthsDb);

  void PullFrames(int16_t* out, unsigned frames) noexcept override;

 private:
  enum class Kind { None, Wave, Mp3 };
  static constexpr size_t kBlockFrames = 65536;
  static constexpr size_t kMaxBlocks = 4096;  // 100 minutes of 44100 Hz

  void Decode(std::string path);
  int64_t FramesToMs(uint64_t frames) const;

  Kind m_kind = Kind::None;
  std::string m_error;
  vandrel::WaveFile m_wave;
  int m_rate = 44100;
  int m_channels = 2;
  // MP3: blocks of kBlockFrames stereo frames, published by m_available.
  std::unique_ptr<std::array<std::atomic<int16_t*>, kMaxBlocks>> m_blocks;
  std::atomic<uint64_t> m_available{0};
  std::atomic<bool> m_decodeEnded{false};
  std::atomic<bool> m_cancel{false};
  std::thread m_worker;

  std::atomic<uint64_t> m_position{0};  // frames
  std::atomic<float> m_gain{1.0f};
  std::atomic<bool> m_atEnd{false};
  std::unique_ptr<platform::SoundOutputStream> m_stream;
};

}  // namespace platform::media
