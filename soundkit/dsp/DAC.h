// DAC: the engine's own sound output. A stream of the platform layer pulls
// interleaved 16-bit frames from the DAC's feeder (the stream's real-time
// thread), one half buffer at a time; the feeder asks the render callback
// (or FillBuffer of a derived class) for them while rendering is on, and
// plays silence otherwise. Start and Stop only switch rendering; the stream
// lives until a setter, Release or the destructor closes it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "audio/SoundOutput.h"

namespace vandrel {

// The producer of what a DAC plays.
class DACRenderCallback {
 public:
  // Writes up to `frames` interleaved frames of the DAC's channel count and
  // answers how many it wrote; the DAC zeroes the rest. Runs on the feeder:
  // no allocation, no lock, no file.
  virtual int Render(int16_t* out, int frames) = 0;
  // Told on the owner's thread, before rendering is switched on, the largest
  // frame count one Render call will ask for, so buffers can be sized then
  // and never on the feeder. Answers 0.
  virtual int PrepareRender(int maxFrames) { return 0; }

 protected:
  ~DACRenderCallback() = default;
};

class DAC : private platform::SoundPullCallback {
 public:
  DAC();
  // Derived classes that override FillBuffer call Release in their own
  // destructor, so the feeder has stopped before their part is gone.
  virtual ~DAC();
  DAC(const DAC&) = delete;
  DAC& operator=(const DAC&) = delete;

  // Each setter closes a running output; the next Start opens it anew.
  virtual void SetChannels(uint16_t channels);
  virtual void SetSampleRate(int32_t rate);
  virtual void SetBufferSize(int32_t halfBufferFrames);
  // Opens and starts the output when it is not running, then switches rendering on.
  // A device that cannot be opened or started throws zvac::CZvMessageException
  // ("DAC - CreateSoundBuffer", "DAC - playing buffer").
  virtual void Start();
  // Switches rendering off and returns once the feeder has left the producer,
  // so the owner may change or free what the producer reads. The output keeps
  // running and plays silence.
  virtual void Stop();
  // The producer used when no render callback is set. It runs on the feeder
  // and must not throw; one that throws anyway switches rendering off. The
  // base writes silence and fails with "DAC::FillBuffer - not overloaded".
  virtual void FillBuffer(int16_t* out, int frames);

  // A failure on the feeder (a producer that threw, the base FillBuffer)
  // switches rendering off and is kept; the owner's thread reports it once
  // through the zvac reporter (caption "DAC"). Start, Stop and Release do so
  // on their own; the owner may also call this. Answers whether one was told.
  bool ReportFailure();

  // Not owned; may be null. Switching while rendering waits for the feeder
  // to leave the old callback.
  void SetRenderCallback(DACRenderCallback* callback);
  // Plays at sample rate x factor (applied at once while running). The
  // frequency is truncated to whole hertz; a factor that is not a positive
  // number means the sample rate itself; the frequency is kept within
  // 100 Hz .. 4 x the sample rate.
  void SetRateFactor(float factor);

  // Stops rendering, then stops and closes the output.
  void Release();

  uint16_t GetChannels() const { return m_channels; }
  int32_t GetSampleRate() const { return m_sampleRate; }
  int32_t GetBufferSize() const { return m_halfBufferFrames; }
  float GetRateFactor() const { return m_rateFactor; }
  bool IsRunning() const { return m_running; }
  bool IsRendering() const { return m_rendering.load(); }
  // The open output stream, or null when not running.
  platform::SoundOutputStream* Output() { return m_output.get(); }

 private:
  void PullFrames(int16_t* out, unsigned frames) noexcept override;
  // The fill rule for up to one half buffer: answers the frames produced and
  // zeroes the rest of the range.
  int Produce(int16_t* out, int frames) noexcept;
  void ProduceAll(int16_t* out, int64_t frames) noexcept;
  void Resample(int16_t* out, unsigned frames, double step) noexcept;
  void StopAndRelease();
  void WaitForFeederToLeave() const;
  void ApplyRateFactor();
  // Feeder side of a failure: rendering off, the first text kept.
  void Fail(const char* text) noexcept;

  uint16_t m_channels = 1;
  int32_t m_sampleRate = 44100;
  int32_t m_halfBufferFrames = 2048;
  float m_rateFactor = 1.0f;
  std::atomic<DACRenderCallback*> m_callback{nullptr};
  bool m_running = false;
  std::atomic<bool> m_rendering{false};
  std::atomic<bool> m_busy{false};  // the feeder is inside the producer
  std::atomic<std::thread::id> m_feederThread{};
  std::atomic<const char*> m_failure{nullptr};  // a static text, set by the feeder

  // Fixed while running; read by the feeder.
  int m_feedChannels = 1;
  int m_feedHalfFrames = 2048;
  std::atomic<double> m_step{1.0};  // source frames per played frame
  std::vector<int16_t> m_scratch;   // source frames while resampling
  double m_phase = 0.0;
  int64_t m_carried = 0;  // source frames kept at the start of m_scratch
  bool m_resampled = false;

  std::unique_ptr<platform::SoundOutputStream> m_output;
};

}  // namespace vandrel
