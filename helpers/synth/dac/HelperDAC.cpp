/*
 * Puts polling mode on top of the engine's DAC. In polling mode, Play sizes a ring of two half
 * buffers and fills it once, then starts a thread that refills it every 20 ms while the stream
 * reads from it. Only the poller advances m_written and only the stream advances m_read, so their
 * difference is the fill level. Any setter, and Shutdown, joins the poller and releases the
 * stream. It also gives the stream back the user callback when feeding mode is 0.
 */
#include "synth/dac/HelperDAC.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace helpers {

DAC::DAC() = default;

DAC::~DAC() { Shutdown(); }

void DAC::SetChannels(uint16_t channels) {
  StopPolling();
  vandrel::DAC::SetChannels(channels);
}

void DAC::SetSampleRate(int32_t rate) {
  StopPolling();
  vandrel::DAC::SetSampleRate(rate);
}

void DAC::SetBufferSize(int32_t halfBufferFrames) {
  StopPolling();
  vandrel::DAC::SetBufferSize(halfBufferFrames);
}

void DAC::SetFeedingMode(int32_t mode) {
  Shutdown();
  m_feedingMode = mode;
}

void DAC::SetRenderCallback(DACRenderCallback* callback) {
  m_userCallback = callback;
  if (m_feedingMode == 0) vandrel::DAC::SetRenderCallback(callback);
}

void DAC::Play() {
  // A stream that is already running keeps its ring and poller; rendering is only switched back
  // on.
  if (m_feedingMode == 0 || IsRunning()) {
    m_pollFailed = false;
    Start();
    return;
  }
  // Polling: the ring is filled once before the stream starts.
  m_ringChannels = GetChannels();
  m_ring.assign(static_cast<size_t>(RingFrames()) * m_ringChannels, 0);
  m_read = 0;
  m_written = 0;
  m_pollFailed = false;
  // The callback learns the half-buffer size before its first Render.
  if (DACRenderCallback* callback = m_userCallback.load()) callback->PrepareRender(GetBufferSize());
  vandrel::DAC::SetRenderCallback(&m_ringReader);
  Start();  // rendering on: the first fill renders
  // This first fill runs on the caller's thread, so the stream finds a full ring before the
  // poller's first turn.
  PollOnce();
  m_pollStop = false;
  m_poller = std::thread([this] { PollLoop(); });
}

void DAC::Shutdown() {
  StopPolling();
  Release();
}

void DAC::StopPolling() {
  if (!m_poller.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(m_pollLock);
    m_pollStop = true;
  }
  m_pollWake.notify_all();
  m_poller.join();
  Release();  // the ring goes with the stream
  vandrel::DAC::SetRenderCallback(m_feedingMode == 0 ? m_userCallback.load() : nullptr);
}

void DAC::PollLoop() {
  std::unique_lock<std::mutex> hold(m_pollLock);
  // wait_for returns true only when m_pollStop is set, which ends the loop. On a timeout the lock
  // is released around PollOnce so StopPolling can take it.
  while (!m_pollWake.wait_for(hold, std::chrono::milliseconds(20), [this] { return m_pollStop; })) {
    hold.unlock();
    PollOnce();
    hold.lock();
  }
}

void DAC::PollOnce() {
  const int64_t ringFrames = RingFrames();
  const int half = GetBufferSize();
  int64_t written = m_written.load();
  // Free space is what has not been written yet. Example: a ring of 512 frames, 700 written and
  // 400 read gives room 212.
  int64_t room = ringFrames - (written - m_read.load());
  while (room > 0) {
    const int64_t at = written % ringFrames;
    // Each chunk is at most a half buffer and never crosses the ring's end. Continuing the
    // example: at = 188, so n = min(212, 256, 324) = 212.
    const int n = static_cast<int>(std::min<int64_t>({room, half, ringFrames - at}));
    int16_t* area = m_ring.data() + at * m_ringChannels;
    int rendered = 0;
    if (IsRendering() && !m_pollFailed) {
      try {
        if (DACRenderCallback* callback = m_userCallback.load()) {
          rendered = std::clamp(callback->Render(area, n), 0, n);
        } else {
          FillBuffer(area, n);
          rendered = n;
        }
      } catch (...) {
        // not reported: the sound thread may not; rendering stays off until
        // the next Play
        m_pollFailed = true;
        rendered = 0;
      }
    }
    // Frames the callback did not deliver, or all of them while rendering is off or failed, are
    // zeroed.
    std::memset(area + static_cast<size_t>(rendered) * m_ringChannels, 0,
                static_cast<size_t>(n - rendered) * m_ringChannels * sizeof(int16_t));
    written += n;
    room -= n;
    // Stored after each chunk, so the stream can play a chunk as soon as it is finished.
    m_written.store(written);
  }
}

int DAC::ReadRing(int16_t* out, int frames) {
  const int64_t ringFrames = RingFrames();
  int64_t read = m_read.load();
  const int64_t available = m_written.load() - read;
  int done = 0;
  // When the ring holds fewer frames than asked, fewer are returned.
  while (done < frames && done < available) {
    const int64_t at = read % ringFrames;
    const int n =
        static_cast<int>(std::min<int64_t>({frames - done, available - done, ringFrames - at}));
    std::memcpy(out + static_cast<size_t>(done) * m_ringChannels,
                m_ring.data() + at * m_ringChannels,
                static_cast<size_t>(n) * m_ringChannels * sizeof(int16_t));
    done += n;
    read += n;
  }
  m_read.store(read);
  return done;
}

}  // namespace helpers
