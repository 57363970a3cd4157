/*
 * Hosts the wave editor control in a window, loads one WAV through it and plays it to a sound
 * output. Calls go late-bound through Word, which turns the control's Variant result into an
 * integer and a failed call into 0. Open must come before Play, because it loads the file, reads
 * the length and hooks the timer that Play starts. On the UI thread, Fill has "Stream" write into
 * the registered buffer m_pull and pushes each block into the queue. PullFrames pops the blocks on
 * the sound thread, while Play pumps messages until every frame has played or the window is gone.
 */
#include "waveedit/WaveEditHost.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "component/Component.h"
#include "window/Message.h"
#include "window/events/Input.h"

namespace korvan::waveedit {

using platform::component::BufferTable;
using platform::component::Variant;

// Registering m_pull's sample array yields the handle that "Stream" writes through; the destructor
// removes the registration.
CWaveEditHost::CWaveEditHost(waveeditor::CSampleRegistry& registry) : m_control(registry) {
  m_handle = BufferTable::Instance().Register(m_pull.samples.data(),
                                              static_cast<int64_t>(sizeof m_pull.samples));
}

CWaveEditHost::~CWaveEditHost() { BufferTable::Instance().Unregister(m_handle); }

int32_t CWaveEditHost::Word(const char* method, std::vector<Variant> arguments) {
  Variant result;
  // A failed call yields 0, which each caller's comparison with 1 treats as failure.
  if (m_control.Call(method, std::move(arguments), &result) != platform::component::kOk) return 0;
  return result.AsI4();
}

bool CWaveEditHost::Open(const std::string& path, std::string& error) {
  m_window.setTitle("korvan-waveedit");
  m_window.resize(640, 200);
  m_window.show();
  if (m_control.OnCreate(m_window.handle(), 640, 200) != 0) {
    error = "the wave editor control cannot make its window";
    return false;
  }
  if (Word("UserFunctionS", {Variant::Text("Load"), Variant::Text(path)}) != 1) {
    error = "cannot load " + path + " (a 16-bit mono or stereo WAV file is needed)";
    return false;
  }
  m_length = Word("UserFunction", {Variant::Text("GetLengthSamples")});
  m_window.addSubclass(
      [this](platform::win::Message& m, const platform::win::Window::CallOld& next) {
        // Only ticks of the pull timer are taken here; every other message goes on to the previous
        // handler.
        if (m.message != platform::win::msg::Timer || m.wParam != kPullTimer) return next(m);
        Fill();
        return 0;
      });
  return true;
}

void CWaveEditHost::Fill() {
  // Loops until the wave is all streamed, Stream fails or the queue is full. For 30000 frames that
  // means 29 blocks of 1024 and a last block of 304.
  for (;;) {
    // A block that did not fit last time is pushed first, before Stream may overwrite m_pull.
    if (!m_pending) {
      if (m_streamed >= m_length) return;
      const auto frames =
          static_cast<int32_t>(std::min<int64_t>(kBlockFrames, m_length - m_streamed));
      if (Word("UserFunctionLL",
               {Variant::Text("Stream"), Variant::I4(m_handle), Variant::I4(frames)}) != 1)
        return;
      m_pull.frames = frames;
      m_streamed += frames;
      m_pending = true;
    }
    // A full queue keeps the block for the next tick.
    if (!m_queue.TryPush(m_pull)) return;
    m_pending = false;
    m_queued += m_pull.frames;
  }
}

void CWaveEditHost::PullFrames(int16_t* out, unsigned frames) noexcept {
  unsigned done = 0;
  while (done < frames) {
    // A new block is taken only when the current one is used up; an empty queue ends the copy
    // early.
    if (m_at >= m_current.frames) {
      std::optional<Block> next = m_queue.TryPop();
      if (!next) break;
      m_current = *next;
      m_at = 0;
    }
    const auto n = static_cast<int32_t>(
        std::min<unsigned>(frames - done, static_cast<unsigned>(m_current.frames - m_at)));
    const int16_t* from = m_current.samples.data() + 2 * m_at;
    // Each stereo frame is two 16-bit samples, 4 bytes.
    std::memcpy(out + 2 * done, from, static_cast<size_t>(n) * 4);
    for (int32_t i = 0; i < 2 * n; ++i) m_playedSum += from[i];
    m_at += n;
    done += static_cast<unsigned>(n);
    // Relaxed order is enough for the count that Play's loop polls on the UI thread.
    m_played.fetch_add(n, std::memory_order_relaxed);
  }
  // Frames the queue could not supply become silence and are not counted as played.
  if (done < frames) std::memset(out + 2 * done, 0, static_cast<size_t>(frames - done) * 4);
}

bool CWaveEditHost::Play(std::string& error) {
  platform::SoundOutputFormat format;
  format.sampleRate = static_cast<int>(Word("UserFunction", {Variant::Text("GetFrequency")}));
  // A rate outside 1000 to 384000 Hz, including the 0 from a failed call, falls back to 44100.
  if (format.sampleRate < 1000 || format.sampleRate > 384000) format.sampleRate = 44100;
  format.channels = 2;
  format.framesPerPull = 1024;
  std::unique_ptr<platform::SoundOutputStream> output = platform::OpenSoundOutput(format, *this);
  if (!output) {
    error = "no sound output";
    return false;
  }
  m_nullDevice = output->IsNullDevice();
  if (Word("UserFunction", {Variant::Text("Play")}) != 1) {
    error = "the wave does not play";
    return false;
  }
  // Filling before Start gives the output blocks for its first pulls, ahead of the first 20 ms
  // tick.
  Fill();
  m_window.setTimer(kPullTimer, kPullMs);
  if (!output->Start()) {
    error = "the sound output does not start";
    return false;
  }
  // Pumping delivers the timer messages that keep Fill going. The loop ends when every frame has
  // played or the window is closed or hidden.
  while (m_window.exists() && m_window.isVisible() && m_played.load() < m_length) {
    platform::win::pumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  output->Stop();
  m_window.killTimer(kPullTimer);
  Word("UserFunction", {Variant::Text("Stop")});
  return true;
}

}  // namespace korvan::waveedit
