// A graph of the step synthesizer and the output that plays it. The pull
// chain: output feeder, SynthPlayer, RecorderNode, StepClock, LoopNode,
// StepSequencer (or, for a preview, the VoicePair directly), VoicePair.
#pragma once

#include <cstdint>
#include <memory>

#include "dsp/graph/StreamGraph.h"
#include "synth/StepNodes.h"
#include "synth/SynthVoice.h"
#include "synth/dac/HelperDAC.h"

namespace wendrak {

// One time unit of a block is one step: a sixteenth note at 140 beats per
// minute, 4725.0002 frames at 44100 Hz.
inline constexpr double kStepsPerSecond = 9.333333;
inline constexpr int32_t kSampleRate = 44100;
inline constexpr int32_t kHalfBufferFrames = 2048;

class SynthPlayer final : public helpers::DACRenderCallback {
 public:
  explicit SynthPlayer(vandrel::StreamNode& source);
  ~SynthPlayer();
  SynthPlayer(const SynthPlayer&) = delete;
  SynthPlayer& operator=(const SynthPlayer&) = delete;

  int PrepareRender(int maxFrames) override;
  // 16-bit stereo; runs on the feeder.
  int Render(int16_t* out, int frames) override;
  helpers::DAC& Output() { return m_dac; }

 private:
  vandrel::StereoFrameBuffer m_frames;
  helpers::DAC m_dac;
  vandrel::StreamNode& m_source;
  bool m_firstBlock = true;
};

struct SynthGraph {
  SynthGraph();
  ~SynthGraph();
  SynthGraph(const SynthGraph&) = delete;
  SynthGraph& operator=(const SynthGraph&) = delete;

  // Creates the player on first use; the output's failures pass on.
  SynthPlayer& Player();
  // Next block starts at step 0; the output keeps running.
  void Restart() { clock.Restart(0.0); }
  // Output on (made when missing) from step 0.
  void Play();
  // Output silent from step 0, both voices silenced.
  void Stop();

  VoicePair voices;
  StepTable table;
  StepSequencer sequencer{table, voices};
  LoopRecord loop;
  LoopNode loopNode{loop};
  StepClock clock{loopNode};
  RecorderNode recorder{clock};
  // Last: it goes first, so the feeder stops before the nodes go.
  std::unique_ptr<SynthPlayer> player;
};

}  // namespace wendrak
