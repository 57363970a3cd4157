// The block-based stream graph: nodes fill ranges of stereo float frames when
// pulled, each pulling its upstream first and then working in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "sound/ParamReceiver.h"

namespace vandrel {

// One stereo frame; full scale is +-1.0.
struct StereoFrame {
  float left;
  float right;
};

// Frames that must hold silence without being zero (the output turns them into 0).
inline constexpr float kSilenceValue = 1e-34f;

// The frames of one pull and the time of the first of them. Copied by value
// when a node splits it. A new block is all zero.
struct StreamBlock {
  double time = 0.0;        // beats
  double scaledTime = 0.0;  // seconds
  double timeFactor = 0.0;  // beats per second (tempo / 60); time = scaledTime * timeFactor
  bool restart = false;     // the consumer asks for a restart: sources re-seek, effects reset
  StereoFrame* begin = nullptr;
  StereoFrame* end = nullptr;  // a node lowers it to report fewer frames
  double sampleRate = 0.0;

  void SetTime(double beats);
  void SetScaledTime(double seconds);
  // Keeps the time in seconds and recomputes the time in beats.
  void SetTimeFactor(double beatsPerSecond);
  double GetTime() const { return time; }
  double GetScaledTime() const { return scaledTime; }
  double GetTimeFactor() const { return timeFactor; }
  // 0 while the time factor is 0 (no tempo, no progress).
  double BeatsToSeconds(double beats) const;
  void Advance(int64_t frames);

  int64_t Frames() const { return end - begin; }
  // trunc((beats - time) * sampleRate / timeFactor), clamped to the 32-bit
  // range; 0 when it is not a number.
  int64_t FramesUntil(double beats) const;
};

class StreamNode {
 public:
  virtual void Process(StreamBlock& block) = 0;
  virtual ~StreamNode() = default;
};

// How a node holds one upstream. Connecting marks the upstream's next pull
// with a restart.
struct StreamInput {
  StreamNode* node = nullptr;
  bool restartPending = false;

  void Connect(StreamNode* upstream);
  // Pulls the upstream, marking the block restart once after a connection.
  // Without an upstream nothing is produced (end = begin).
  void Pull(StreamBlock& block);
};

// The parameter receiver that parameterised nodes offer beside StreamNode. An
// operation a node does not accept throws zvac::CZvMessageException("type mismatch").
class StreamParamReceiver : public ParamReceiver {
 public:
  void TextChanged(const char* text) override;
  void AddressChanged(void* address) override;
  void DoubleChanged(double value) override;
  void IntegerChanged(int32_t value) override;

 protected:
  ~StreamParamReceiver() = default;
};

// A growable frame buffer; storage only grows.
class StereoFrameBuffer {
 public:
  // Capacity below the request: the storage is replaced by exactly `frames`
  // new frames (contents not kept). The count becomes the request. When the
  // allocation fails the buffer is left empty (capacity and count 0) and
  // std::bad_alloc is thrown.
  void Resize(size_t frames);
  size_t Capacity() const { return m_capacity; }
  size_t Count() const { return m_count; }
  StereoFrame* Data() { return m_storage.get(); }
  const StereoFrame* Data() const { return m_storage.get(); }

 private:
  size_t m_capacity = 0;
  size_t m_count = 0;
  std::unique_ptr<StereoFrame[]> m_storage;
};

// Frame operations shared by the nodes.
void FillFrames(StereoFrame* begin, StereoFrame* end, float value);
void AddFrames(StereoFrame* into, const StereoFrame* from, size_t frames);
void ScaleFrames(StereoFrame* begin, StereoFrame* end, float gain);

inline float SampleToFloat(int16_t sample) {
  return static_cast<float>(sample) * 0.000030517578125f;
}

// x <= -1 gives -32768, x >= 1 gives 32767, else trunc(x * 32768); NaN gives 0.
int16_t FloatToSample(float x);
// Writes left then right for each frame.
void FramesToSamples(const StereoFrame* frames, size_t count, int16_t* out);

}  // namespace vandrel
