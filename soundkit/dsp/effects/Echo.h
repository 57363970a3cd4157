// Ping-pong echo over a 32768-frame stereo line: the left output repeats the
// right channel D + 128 frames late, the right output the left channel
// D - 128 frames late (D: the echo time in frames, wrapped into the line). A
// one-pole tone filter colours what is fed back. The sample editor's effect
// chain and the engine module's master chain both use it.
//
// Settings are single atomic values that any thread may set; the line, the
// write index and the tone filter belong to the processing thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "dsp/graph/StreamGraph.h"

namespace vandrel {

class Echo {
 public:
  static constexpr uint32_t kLineFrames = 32768;  // a power of two: indexes wrap by masking
  static constexpr uint32_t kLineMask = kLineFrames - 1;
  static constexpr int32_t kSpread = 128;  // frames between the two channels' repeats

  Echo();
  Echo(const Echo&) = delete;
  Echo& operator=(const Echo&) = delete;

  // Tone of the repeats, 0 (darkest) .. 4 (brightest): filter coefficient
  // 0.75 - 0.375 x type. Answers -1 for another type and changes nothing.
  int SetType(int type);
  // Echo time in beats.
  void SetTime(double beats) { m_time.store(beats, std::memory_order_relaxed); }
  void SetFeedback(float feedback) { m_feedback.store(feedback, std::memory_order_relaxed); }
  void SetVolume(float volume) { m_volume.store(volume, std::memory_order_relaxed); }
  // A slider value 0..1 as echo time: quarter-beat steps, trunc(value x 8) / 4 beats.
  static double BeatsFromSlider(double value);

  float GetTone() const { return m_tone.load(std::memory_order_relaxed); }
  double GetTime() const { return m_time.load(std::memory_order_relaxed); }
  float GetFeedback() const { return m_feedback.load(std::memory_order_relaxed); }
  float GetVolume() const { return m_volume.load(std::memory_order_relaxed); }

  // Processing thread. The delay is worked out once per call from the time
  // factor (beats per second) and the sample rate.
  void Process(StereoFrame* begin, StereoFrame* end, double timeFactor, double sampleRate);
  // Fills the line with silence (the write index and the tone filter stay).
  void Clear();
  // D of the last Process, 0 .. 32767.
  int32_t GetDelay() const { return m_delay; }

  // trunc(beats / timeFactor x sampleRate) wrapped into the line by masking,
  // so a negative time wraps too; 0 when that is not a finite number.
  static int32_t DelayFrames(double beats, double timeFactor, double sampleRate);

 private:
  std::atomic<float> m_tone{0.0f};
  std::atomic<double> m_time{0.0};
  std::atomic<float> m_feedback{0.0f};
  std::atomic<float> m_volume{0.0f};

  std::vector<StereoFrame> m_line;
  uint32_t m_write = 0;
  int32_t m_delay = 0;
  StereoFrame m_state{0.0f, 0.0f};  // tone filter
};

}  // namespace vandrel
