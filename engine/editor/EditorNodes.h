// Small nodes of the sample editor's graph: the peak meter in front of the
// output, and the metronome and tune-A loopers with the switches that let
// them into the mixer.
#pragma once

#include <cstdint>

#include "dsp/graph/StreamNodes.h"
#include "zvac/handoff/AtomicCell.h"

namespace vandrel {

// Holds the positive peak of each channel, looking at every fourth frame and
// letting the peak fall by 0.9999 per look; a restart zeroes it. The held
// values reach the meter cells before each block's update, so the meters lag
// one block.
class MeterNode final : public StreamNode {
 public:
  MeterNode(zvac::AtomicCell<float>& left, zvac::AtomicCell<float>& right)
      : m_left(left), m_right(right) {}
  void Connect(StreamNode* upstream) { m_input.Connect(upstream); }
  void Process(StreamBlock& block) override;

 private:
  StreamInput m_input;
  float m_heldLeft = 0.0f;
  float m_heldRight = 0.0f;
  zvac::AtomicCell<float>& m_left;
  zvac::AtomicCell<float>& m_right;
};

// Plays one channel of 16-bit samples round and round on both channels. A
// restart mark puts it at the block's time (in seconds) within the wave.
class LooperNode final : public StreamNode {
 public:
  // Not owned. While nothing pulls.
  void SetWave(const int16_t* samples, int32_t count);
  void Process(StreamBlock& block) override;

 private:
  const int16_t* m_begin = nullptr;
  int32_t m_count = 0;
  int32_t m_current = 0;
};

// A gain stage that can be switched off (then it produces nothing). Being
// switched on again marks the next block restart, which re-phases what it
// plays. On at construction.
class SwitchNode final : public StreamNode {
 public:
  // While nothing pulls; the next pull restarts the upstream.
  void Connect(StreamNode* upstream) { m_gain.Connect(upstream); }
  void SetOn(bool on);
  bool IsOn() const { return m_on.Load(); }
  void SetGain(double gain) { m_gain.SetGain(gain); }
  float GetGain() const { return m_gain.GetGain(); }
  void Process(StreamBlock& block) override;

 private:
  GainNode m_gain;
  zvac::AtomicCell<bool> m_on{true};
  zvac::AtomicCell<bool> m_restart{false};
};

}  // namespace vandrel
