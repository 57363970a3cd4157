/*
 * Plays an AVI file opened through VideoFile. A worker thread decodes pictures ahead into a queue
 * guarded by m_mutex, and TakePicture hands out the one due by the elapsed time. The sound track
 * is decoded whole at open and fed from memory to the sound output by PullFrames. Elapsed time
 * comes from a clock and not from the sound position: the time played before the last start plus
 * the clock since that start. The worker waits on m_wake and is woken when the queue shrinks, when
 * play resumes or when it must quit.
 */
#include "media/VideoPlayback.h"

#include <algorithm>
#include <cstring>

#include "zvac/ZvClock.h"

namespace platform::media {

VideoPlayback::VideoPlayback() = default;

VideoPlayback::~VideoPlayback() { Close(); }

void VideoPlayback::StopWorker() {
  {
    std::lock_guard lock(m_mutex);
    m_quit = true;
  }
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
  std::lock_guard lock(m_mutex);
  // Cleared so that the next worker started on this object does not quit at once.
  m_quit = false;
}

void VideoPlayback::Close() {
  m_stream.reset();  // the sound thread reads nothing more
  StopWorker();
  std::lock_guard lock(m_mutex);
  m_file.reset();
  m_sound.clear();
  m_queue.clear();
  m_current = {};
  m_width = m_height = 0;
  m_playing = m_repeat = m_ended = false;
  m_endMs = m_playedBefore = 0;
  m_shownMs = -1;
  m_soundPosition.store(0);
}

bool VideoPlayback::Open(const std::string& path) {
  Close();
  m_error.clear();
  auto file = std::make_unique<VideoFile>();
  if (!file->Open(path)) {
    m_error = file->Error();
    return false;
  }
  m_width = file->Width();
  m_height = file->Height();
  m_sound = file->DecodeSound(kMaxSoundFrames);
  m_file = std::move(file);
  m_path = path;
  m_worker = std::thread([this] { Decode(); });
  return true;
}

void VideoPlayback::Decode() {
  // Times of a repeat run on after the end of the previous round.
  int64_t offset = 0, lastEnd = 0;
  std::unique_lock lock(m_mutex);
  while (!m_quit) {
    // Sleeps while the queue holds kAhead pictures or the video has ended; TakePicture and Play
    // notify it.
    m_wake.wait(lock, [&] { return m_quit || (m_queue.size() < kAhead && !m_ended); });
    if (m_quit) break;
    // Decoding runs unlocked, so TakePicture and the other locked calls are not held up by it.
    lock.unlock();
    VideoFrame frame;
    const bool got = m_file->NextFrame(frame);
    lock.lock();
    if (got) {
      frame.ms += offset;
      // lastEnd is the latest picture end: a picture at 960 ms with 40 ms frames ends the round at
      // 1000 ms.
      lastEnd = std::max(lastEnd, frame.ms + m_file->FrameMs());
      m_queue.push_back(std::move(frame));
      continue;
    }
    // A round that gave no picture ends the video, also with repeat.
    if (m_repeat && lastEnd > offset) {
      // The next round is shifted by lastEnd, so after a 1000 ms round its first picture is due at
      // 1000 ms.
      offset = lastEnd;
      lock.unlock();
      const bool rewound = m_file->Rewind();
      lock.lock();
      if (rewound) continue;
    }
    m_ended = true;
    m_endMs = lastEnd;
  }
}

int64_t VideoPlayback::ElapsedLocked() const {
  if (!m_playing) return m_playedBefore;
  return m_playedBefore + zvac::ClockDiff(zvac::TimeGetTime(), m_startClock);
}

bool VideoPlayback::Play(bool repeat) {
  if (!m_file) return false;
  bool restart = false;
  {
    std::lock_guard lock(m_mutex);
    // Only an ended video whose end time has passed restarts; a stopped one resumes where it
    // stopped.
    restart = m_ended && ElapsedLocked() >= m_endMs;
  }
  if (restart) {
    // Played to its end: from the start again.
    m_stream.reset();
    StopWorker();
    if (!m_file->Rewind()) return false;
    std::lock_guard lock(m_mutex);
    m_queue.clear();
    m_current = {};
    m_ended = m_playing = false;
    m_endMs = m_playedBefore = 0;
    m_shownMs = -1;
    m_soundPosition.store(0);
    m_worker = std::thread([this] { Decode(); });
  }
  {
    std::lock_guard lock(m_mutex);
    if (!m_playing) {
      // A resume keeps m_playedBefore, so elapsed time goes on from where Stop froze it.
      m_startClock = zvac::TimeGetTime();
      m_playing = true;
    }
    m_repeat = repeat;
    m_soundRepeat.store(repeat);
    if (repeat && m_ended) m_ended = false;  // the worker goes on into the next round
  }
  m_wake.notify_all();
  if (!m_sound.empty()) {
    if (!m_stream) {
      platform::SoundOutputFormat format;
      format.sampleRate = VideoFile::kSoundRate;
      format.channels = 2;
      m_stream = platform::OpenSoundOutput(format, *this);
    }
    if (m_stream && !m_stream->IsStarted()) m_stream->Start();  // silent video when it fails
  }
  return true;
}

void VideoPlayback::Stop() {
  if (m_stream) m_stream->Stop();
  std::lock_guard lock(m_mutex);
  // Freezes the elapsed time, so PositionMs and TakePicture stand still until Play.
  m_playedBefore = ElapsedLocked();
  m_playing = false;
}

bool VideoPlayback::IsPlaying() {
  std::lock_guard lock(m_mutex);
  if (!m_playing) return false;
  // Playing ends by itself once the clock passes the last picture's end, and the time is pinned to
  // that end.
  if (!m_repeat && m_ended && ElapsedLocked() >= m_endMs) {
    m_playedBefore = m_endMs;
    m_playing = false;
  }
  return m_playing;
}

int64_t VideoPlayback::PositionMs() {
  std::lock_guard lock(m_mutex);
  const int64_t elapsed = ElapsedLocked();
  return m_ended && !m_repeat ? std::min(elapsed, m_endMs) : elapsed;
}

bool VideoPlayback::TakePicture(int32_t width, int32_t height, std::vector<uint8_t>& pixels) {
  std::lock_guard lock(m_mutex);
  const int64_t elapsed = ElapsedLocked();
  bool taken = false;
  // Every picture already due is skipped past, so a late caller jumps ahead; the first picture is
  // taken even before it is due, so something shows at once.
  while (!m_queue.empty() && (m_queue.front().ms <= elapsed || m_current.pixels.empty())) {
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    taken = true;
  }
  if (taken) m_wake.notify_all();
  // A picture already shown is not scaled again.
  if (m_current.pixels.empty() || (m_current.ms == m_shownMs && !taken)) return false;
  if (!ScalePixels(m_current.pixels, m_current.width, m_current.height, width, height, pixels))
    return false;
  m_shownMs = m_current.ms;
  return true;
}

void VideoPlayback::PullFrames(int16_t* out, unsigned frames) noexcept {
  const size_t total = m_sound.size() / 2;
  uint64_t pos = m_soundPosition.load(std::memory_order_relaxed);
  const bool repeat = m_soundRepeat.load(std::memory_order_relaxed);
  for (unsigned i = 0; i < frames; ++i) {
    // With repeat the sound wraps to its start by its own count, apart from the pictures' clock.
    if (pos >= total && repeat && total > 0) pos = 0;
    if (pos < total) {
      out[2 * i] = m_sound[2 * pos];
      out[2 * i + 1] = m_sound[2 * pos + 1];
      ++pos;
    } else {
      out[2 * i] = out[2 * i + 1] = 0;
    }
  }
  // Written back once per call; Close and a restart set it to 0 after the stream is released.
  m_soundPosition.store(pos, std::memory_order_relaxed);
}

}  // namespace platform::media
