// The helper libraries' sound output: the engine's DAC under the names the
// helpers use. A stream of the platform layer pulls 16-bit frames from a
// feeder thread, one half buffer at a time, from the render callback (or
// FillBuffer). Play opens the stream when it is not running and switches
// rendering on; Stop switches it off and the stream plays silence.
//
// Polling mode (feeding mode non-zero): a thread of the DAC renders every
// 20 ms what the stream has consumed into a ring of two half buffers, and
// the stream plays from the ring. Any channel count.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "dsp/DAC.h"

namespace helpers {

using DACRenderCallback = vandrel::DACRenderCallback;

class DAC : public vandrel::DAC {
 public:
  DAC();
  ~DAC() override;

  // Each setter closes a running stream; the next Play opens it anew.
  void SetChannels(uint16_t channels) override;
  void SetSampleRate(int32_t rate) override;
  void SetBufferSize(int32_t halfBufferFrames) override;
  void SetBufferFrames(int32_t frames) { SetBufferSize(frames); }
  // 0: the stream asks the producer itself; otherwise polling mode.
  void SetFeedingMode(int32_t mode);
  int32_t GetFeedingMode() const { return m_feedingMode; }
  // Not owned; may be null (FillBuffer is used then).
  void SetRenderCallback(DACRenderCallback* callback);
  // Failures of the stream come as zvac::CZvMessageException.
  void Play();
  void SetFrequencyFactor(float factor) { SetRateFactor(factor); }
  // Stops the stream and returns once the feeder (and the polling thread) left.
  void Shutdown();

  // Polling mode: frames rendered into the ring and not yet played.
  int64_t QueuedFrames() const { return m_written.load() - m_read.load(); }
  int64_t RingFrames() const { return 2 * static_cast<int64_t>(GetBufferSize()); }

 private:
  // The stream's producer in polling mode: frames out of the ring.
  struct RingReader : DACRenderCallback {
    explicit RingReader(DAC& dac) : owner(dac) {}
    int Render(int16_t* out, int frames) override { return owner.ReadRing(out, frames); }
    DAC& owner;
  };

  int ReadRing(int16_t* out, int frames);
  // Renders into the ring what the stream consumed (the fill rule).
  void PollOnce();
  void StopPolling();
  void PollLoop();

  int32_t m_feedingMode = 0;
  std::atomic<DACRenderCallback*> m_userCallback{nullptr};
  RingReader m_ringReader{*this};
  std::vector<int16_t> m_ring;
  int m_ringChannels = 1;
  std::atomic<int64_t> m_read{0};     // frames played, written by the stream
  std::atomic<int64_t> m_written{0};  // frames rendered, written by the poller
  std::atomic<bool> m_pollFailed{false};
  std::thread m_poller;
  std::mutex m_pollLock;
  std::condition_variable m_pollWake;
  bool m_pollStop = false;
};

}  // namespace helpers
