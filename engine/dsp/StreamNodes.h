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
#include "dsp/StreamGraph.h"

class GainNode : public StreamParamReceiver, public StreamNode {
 public:
  void Connect(StreamNode* upstream);
  // A change from 0 to another gain marks the upstream's next pull with a
  // restart (it was not pulled for frames while the gain was 0).
  void SetGain(double gain);
  float GetGain() const { return gain_.load(std::memory_order_relaxed); }
  void DoubleChanged(double value) override { SetGain(value); }
  void Process(StreamBlock& block) override;

 private:
  StreamNode* upstream_ = nullptr;
  std::atomic<float> gain_{1.0f};
  std::atomic<bool> restartPending_{false};
};

// Cuts peaks above full scale at once; the gain creeps back toward 1 with a
// time constant of 100000 frames. A restart returns both gains to 1.
class LimiterNode : public StreamNode {
 public:
  void Connect(StreamNode* upstream) { input_.Connect(upstream); }
  void Process(StreamBlock& block) override;
  float GainLeft() const { return gainLeft_; }
  float GainRight() const { return gainRight_; }

 private:
  StreamInput input_;
  float gainLeft_ = 1.0f;
  float gainRight_ = 1.0f;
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
  void SetPositionListener(PositionListener* listener) { positionListener_ = listener; }
  void SetEndListener(PositionListener* listener) { endListener_ = listener; }

  // The next pull starts at `beats` with a restart mark (restart position,
  // transport and loop restart requests, last reported position).
  void Rewind(double beats);
  void SetRestartPosition(double beats) { restartPosition_.store(beats); }
  void RequestRestart() { restartPending_.store(true); }
  void SetLoopStart(double beats) { loopStart_.store(beats); }
  void SetLoopEnd(double beats) { loopEnd_.store(beats); }
  void SetLoopEnabled(bool on) { loopEnabled_.store(on); }
  void RequestLoopRestart() { loopRestartPending_.store(true); }

  double GetPosition() const { return position_.load(); }
  double GetLastReportedPosition() const { return lastReported_.load(); }
  StreamNode& LoopStage() { return loop_; }

 private:
  class LoopNode final : public StreamNode {
   public:
    explicit LoopNode(TransportNode& transport) : t_(transport) {}
    void Process(StreamBlock& block) override;
    bool restartPending = true;

   private:
    void UpdateBeforeLoopEnd(const StreamBlock& part, double loopEnd);
    void PullWhole(StreamBlock& part, int64_t frames, double loopEnd);
    TransportNode& t_;
  };

  PositionListener* positionListener_ = nullptr;
  std::atomic<double> position_{0.0};
  std::atomic<double> lastReported_{0.0};
  std::atomic<double> restartPosition_{0.0};
  std::atomic<bool> restartPending_{true};
  PositionListener* endListener_ = nullptr;
  // Loop state.
  StreamInput upstream_;
  std::atomic<double> loopStart_{0.0};
  std::atomic<double> loopEnd_{0.0};
  bool beforeLoopEnd_ = false;
  std::atomic<bool> loopEnabled_{false};
  std::atomic<bool> loopRestartPending_{true};
  LoopNode loop_;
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
  size_t InputCount() const { return inputs_.size(); }
  void Process(StreamBlock& block) override;

 private:
  std::vector<StreamInput> inputs_;
  StereoFrameBuffer scratch_;
};

// The end of a graph that a DAC plays: renders the upstream into float frames
// and converts them to 16-bit samples. Owns its DAC (44100 Hz, 2 channels,
// kHalfBufferFrames per half), with itself as the render callback.
class OutputNode final : public DACRenderCallback {
 public:
  static constexpr int kHalfBufferFrames = 8192;
  OutputNode();
  ~OutputNode();

  void Connect(StreamNode* upstream) { input_.Connect(upstream); }
  // Beats per second of the blocks this node pulls; taken up at the next pull.
  void SetTimeFactor(double beatsPerSecond) { timeFactor_.store(beatsPerSecond); }
  DAC& Dac() { return dac_; }

  int Render(int16_t* out, int frames) override;
  int PrepareRender(int maxFrames) override;

 private:
  StereoFrameBuffer buffer_;
  StreamInput input_;
  StreamBlock block_;
  std::atomic<double> timeFactor_{0.0};
  int32_t sampleRate_ = 44100;
  DAC dac_;  // last: destroyed first, so its feeder stops before the rest goes
};
