#pragma once
// One AVI video played: a worker thread decodes its pictures a few ahead,
// the sound (decoded whole when the video opens) plays through the sound
// output, and the picture due now is handed out by TakePicture against the
// millisecond clock (zvac::TimeGetTime). Played with repeat, the video starts
// over at its end, sound and pictures alike, until stopped.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/SoundOutput.h"
#include "media/VideoFile.h"

namespace platform::media {

class VideoPlayback final : public platform::SoundPullCallback {
 public:
  // Pictures decoded ahead of the one shown.
  static constexpr size_t kAhead = 3;
  // Sound longer than this is cut (10 minutes).
  static constexpr size_t kMaxSoundFrames = 10 * 60 * VideoFile::kSoundRate;

  VideoPlayback();
  ~VideoPlayback();
  VideoPlayback(const VideoPlayback&) = delete;
  VideoPlayback& operator=(const VideoPlayback&) = delete;

  // False with a reason in Error when the file is no AVI video we can decode.
  bool Open(const std::string& path);
  void Close();
  const std::string& Error() const { return m_error; }
  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }
  bool HasSound() const { return !m_sound.empty(); }

  // Plays from the start (or from where Stop left it); false when nothing is
  // open.
  bool Play(bool repeat);
  void Stop();
  // Playing, and (without repeat) the last picture's time not yet over.
  bool IsPlaying();
  // Milliseconds played since the start.
  int64_t PositionMs();

  // The picture due now, scaled to width x height, when it is another than
  // the one handed out last (PictureSource of VideoOutput.h).
  bool TakePicture(int32_t width, int32_t height, std::vector<uint8_t>& pixels);

  void PullFrames(int16_t* out, unsigned frames) noexcept override;

 private:
  void Decode();
  void StopWorker();
  int64_t ElapsedLocked() const;

  std::string m_error;
  std::string m_path;
  int32_t m_width = 0, m_height = 0;
  std::vector<int16_t> m_sound;  // interleaved stereo
  std::atomic<uint64_t> m_soundPosition{0};
  std::atomic<bool> m_soundRepeat{false};
  std::unique_ptr<platform::SoundOutputStream> m_stream;

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<VideoFrame> m_queue;  // times run on across repeats
  bool m_playing = false;
  bool m_repeat = false;
  bool m_ended = false;  // the worker reached the end (without repeat)
  bool m_quit = false;
  int64_t m_endMs = 0;         // the time the last picture's showing ends
  int64_t m_playedBefore = 0;  // milliseconds played before the last Play
  uint32_t m_startClock = 0;
  int64_t m_shownMs = -1;  // the picture handed out last
  VideoFrame m_current;
  std::unique_ptr<VideoFile> m_file;
  std::thread m_worker;
};

}  // namespace platform::media
