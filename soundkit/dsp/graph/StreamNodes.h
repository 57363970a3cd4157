// The general nodes of the stream graph: gain, peak limiter, transport with
// its loop stage, mixer and the output node that feeds a DAC.
//
// Values the owner changes while a feeder pulls (gains, loop points, restart
// requests, time factor) are atomics: single stores that the next pull sees.
// Connections and the mixer's inputs are changed only while nothing pulls
// (before Start, or after DAC::Stop).
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "dsp/DAC.h"
#include "dsp/graph/StreamGraph.h"

namespace vandrel {

class GainNode : public StreamParamReceiver, public StreamNode {
 public:
  void Connect(StreamNode* upstream);
  // A change from 0 to another gain marks the upstream's next pull with a
  // restart (it was not pulled for frames while the gain was 0).
  void SetGain(double gain);
  float GetGain() const { return m_gain.load(std::memory_order_relaxed); }
  void DoubleChanged(double value) override { SetGain(value); }
  void Process(StreamBlock& block) override;

 private:
  StreamNode* m_upstream = nullptr;
  std::atomic<float> m_gain{1.0f};
  std::atomic<bool> m_restartPending{false};
};

// Cuts peaks above full scale at once; the gain creeps back toward 1 with a
// time constant of 100000 frames. A restart returns both gains to 1.
class LimiterNode : public StreamNode {
 public:
  void Connect(StreamNode* upstream) { m_input.Connect(upstream); }
  void Process(StreamBlock& block) override;
  float GainLeft() const { return m_gainLeft; }
  float GainRight() const { return m_gainRight; }

 private:
  StreamInput m_input;
  float m_gainLeft = 1.0f;
  float m_gainRight = 1.0f;
};

// Receives a transport position in beats.
class PositionListener {
 public:
  virtual void PositionChanged(double beats) = 0;

 protected:
  ~PositionListener() = default;
};

// Sets each block's time from its position and lets its loop stage advance
// it; the loop stage splits a block at the loop end and, with looping on,
// jumps back to the loop start with a restart mark.
class TransportNode : public StreamNode {
 public:
  TransportNode();
  void Process(StreamBlock& block) override;

  // What the loop stage pulls.
  void ConnectUpstream(StreamNode* upstream);
  void SetPositionListener(PositionListener* listener) { m_positionListener = listener; }
  void SetEndListener(PositionListener* listener) { m_endListener = listener; }

  // The next pull starts at `beats` with a restart mark (restart position,
  // transport and loop restart requests, last reported position).
  void Rewind(double beats);
  void SetRestartPosition(double beats) { m_restartPosition.store(beats); }
  void RequestRestart() { m_restartPending.store(true); }
  void SetLoopStart(double beats) { m_loopStart.store(beats); }
  void SetLoopEnd(double beats) { m_loopEnd.store(beats); }
  void SetLoopEnabled(bool on) { m_loopEnabled.store(on); }
  void RequestLoopRestart() { m_loopRestartPending.store(true); }

  // A restart was asked for and no pull has taken it up yet.
  bool IsRestartPending() const { return m_restartPending.load(); }
  bool IsLoopEnabled() const { return m_loopEnabled.load(); }
  double GetLoopStart() const { return m_loopStart.load(); }
  double GetLoopEnd() const { return m_loopEnd.load(); }
  double GetPosition() const { return m_position.load(); }
  double GetLastReportedPosition() const { return m_lastReported.load(); }
  StreamNode& LoopStage() { return m_loop; }

 private:
  class LoopNode final : public StreamNode {
   public:
    explicit LoopNode(TransportNode& transport) : m_t(transport) {}
    void Process(StreamBlock& block) override;
    bool restartPending = true;

   private:
    void UpdateBeforeLoopEnd(const StreamBlock& part, double loopEnd);
    void PullWhole(StreamBlock& part, int64_t frames, double loopEnd);
    TransportNode& m_t;
  };

  PositionListener* m_positionListener = nullptr;
  std::atomic<double> m_position{0.0};
  std::atomic<double> m_lastReported{0.0};
  std::atomic<double> m_restartPosition{0.0};
  std::atomic<bool> m_restartPending{true};
  PositionListener* m_endListener = nullptr;
  // Loop state.
  StreamInput m_upstream;
  std::atomic<double> m_loopStart{0.0};
  std::atomic<double> m_loopEnd{0.0};
  bool m_beforeLoopEnd = false;
  std::atomic<bool> m_loopEnabled{false};
  std::atomic<bool> m_loopRestartPending{true};
  LoopNode m_loop;
};

// Adds its inputs. Frames an input did not produce count as silence; when no
// input produces anything, neither does the mixer.
class MixerNode : public StreamNode {
 public:
  // Reserves the scratch for blocks of `frames` (8192 at construction), so
  // pulls never allocate.
  explicit MixerNode(size_t frames = 8192);
  void AddInput(StreamNode* node);
  void Reserve(size_t frames);
  size_t InputCount() const { return m_inputs.size(); }
  void Process(StreamBlock& block) override;

 private:
  std::vector<StreamInput> m_inputs;
  StereoFrameBuffer m_scratch;
};

// The end of a graph that a DAC plays: renders the upstream into float frames
// and converts them to 16-bit samples. Owns its DAC (44100 Hz, 2 channels,
// kHalfBufferFrames per half), with itself as the render callback.
class OutputNode final : public DACRenderCallback {
 public:
  static constexpr int kHalfBufferFrames = 8192;
  OutputNode();
  ~OutputNode();

  void Connect(StreamNode* upstream) { m_input.Connect(upstream); }
  // Beats per second of the blocks this node pulls; taken up at the next pull.
  void SetTimeFactor(double beatsPerSecond) { m_timeFactor.store(beatsPerSecond); }
  DAC& Dac() { return m_dac; }

  int Render(int16_t* out, int frames) override;
  int PrepareRender(int maxFrames) override;

 private:
  StereoFrameBuffer m_buffer;
  StreamInput m_input;
  StreamBlock m_block;
  std::atomic<double> m_timeFactor{0.0};
  int32_t m_sampleRate = 44100;
  DAC m_dac;  // last: destroyed first, so its feeder stops before the rest goes
};

}  // namespace vandrel
