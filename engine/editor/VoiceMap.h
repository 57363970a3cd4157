// A sample read by several voices, each a RateReader at its own pitch ratio,
// summed into one output. The map keeps the sample (not owned), its segment
// marks, a tune factor that scales every voice's ratio and the tempo
// increment of its voices.
//
// Threads: the voices, the sample and the marks are changed by the
// user-interface thread only while nothing renders (the owner switches
// rendering off around such changes); the tune factor and the increment are
// atomic values that the rendering thread gives to every voice at the start
// of each block (ApplySettings). Mixing, rewinding and applying run on the
// thread that renders.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "dsp/graph/StreamGraph.h"
#include "dsp/voices/RateReader.h"
#include "zvac/handoff/AtomicCell.h"

namespace vandrel {

class VoiceMap {
 public:
  // Frames one mix can take; longer blocks are mixed in pieces.
  static constexpr int32_t kMixFrames = 2048;

  // channels: 1 (mono sample) or 2 (interleaved left, right).
  explicit VoiceMap(int channels);
  VoiceMap(const VoiceMap&) = delete;
  VoiceMap& operator=(const VoiceMap&) = delete;

  // ---- user-interface thread, nothing rendering ----
  // A new sample: its marks are found and every voice starts on it at frame 0.
  // A null sample or a count of 0 or less leaves the voices reading nothing.
  void Attach(const int16_t* frames, int32_t frameCount);
  // A voice at `ratio` (replacing one of the same ratio), at the position of
  // the first voice, with the map's increment (an empty map's first voice
  // sets the increment back to 1.0).
  void InsertVoice(float ratio);
  void RemoveVoice(float ratio);
  // Every voice to `frame`.
  void MoveTo(uint32_t frame);
  bool HasVoice(float ratio) const { return m_voices.count(ratio) != 0; }
  size_t VoiceCount() const { return m_voices.size(); }
  // The voices in ascending ratio order.
  const std::map<float, RateReader>& Voices() const { return m_voices; }
  const std::vector<int32_t>& Marks() const { return m_marks; }
  const int16_t* SampleFrames() const { return m_frames; }
  int32_t FrameCount() const { return m_frameCount; }
  int Channels() const { return m_channels; }

  // ---- any thread (taken up at the next block) ----
  // Every voice reads at its ratio x f.
  void SetFactor(float f) { m_factor.Store(f); }
  float GetFactor() const { return m_factor.Load(); }
  // Every voice's position counter advances by `increment` per frame; an
  // empty map keeps it for the voices to come only until its first voice.
  void SetIncrement(double increment) { m_increment.Store(increment); }
  double GetIncrement() const { return m_increment.Load(); }

  // ---- the rendering thread ----
  void ApplySettings();
  void Rewind();
  // Sums up to `frames` frames of every voice, in ascending ratio order, into
  // `out` (cleared first): as stereo float frames, or as one float per frame
  // (left + right of a stereo sample, twice a mono one). Answers the most
  // frames any voice delivered.
  int32_t MixToFrames(StereoFrame* out, int32_t frames);
  int32_t MixToMono(float* out, int32_t frames);
  // The position counter of the first voice, truncated; 0 without voices.
  int32_t FirstPosition() const;

 private:
  // The step a voice at `ratio` reads with under the current factor.
  double VoiceRate(float ratio) const;
  template <class Add>
  int32_t Mix(int32_t frames, Add add);

  const int m_channels;
  std::map<float, RateReader> m_voices;
  const int16_t* m_frames = nullptr;
  int32_t m_frameCount = 0;
  std::vector<int32_t> m_marks;
  zvac::AtomicCell<float> m_factor{1.0f};
  zvac::AtomicCell<double> m_increment{1.0};
  std::unique_ptr<int16_t[]> m_scratch;  // kMixFrames frames of the sample's channels
};

}  // namespace vandrel
