// Power sweep: a four-pole resonant low-pass filter (the widely published
// approximation of the classic transistor-ladder filter, without its output
// clipper) whose cutoff is opened by an envelope that decays from a depth
// each time playback (re)starts; in high-pass mode the output is the input
// minus the low-pass. Beside it, the shape the effects studio draws of the
// sweep (GetSweepSliderValue).
//
// Settings are stored by the user-interface thread as single atomic values
// and read by the processing thread once per block; the filter memory and the
// envelope belong to the processing thread; the display belongs to the
// user-interface thread.
#pragma once

#include <atomic>

#include "dsp/graph/StreamGraph.h"

namespace vandrel {

class PowerSweep {
 public:
  // ---- user-interface thread ----
  // Cutoff 0..1; the filter uses its square.
  void SetCutOff(double cutoff);
  // At most 0.82.
  void SetResonance(double resonance);
  // 0: sweeps a low-pass down from fully open; 0.5: no sweep; 1: sweeps a
  // high-pass down from fully closed. Direction value = 1 - 2d; its size is
  // the depth, its sign the mode (the filter turns high-pass below 0, the
  // display at 0 and below).
  void SetDirection(double direction);
  // The envelope halves every `bars` x 4 beats of the master tempo (bpm) at
  // 44100 frames per second; 0 counts as 1e-34.
  void SetTime(double bars, double masterTempo);
  // Length of the edit sample in beats (-1.0 until known), which SetTime
  // divides into sweep cycles for the display.
  void SetBeatLength(double beats) { m_beatLength = beats; }
  // For a new edit sample: the sweep cycles again from the beat length, when
  // a time was set.
  void RecomputeSweepCycles();
  void SetDisplayShape(float level, float width, float height);
  void SetDisplayLevel(float level) { m_level = level; }
  // Height 0..1 of the sweep display at x (0..1); `played` is the played part
  // of the edit sample (0 when not playing).
  double DisplayValue(double x, double played);

  float GetDepth() const;
  bool IsHighPass() const { return m_direction.load(std::memory_order_relaxed) < 0.0f; }
  float GetDecay() const { return m_decay.load(std::memory_order_relaxed); }
  float GetResonance() const { return m_resonance.load(std::memory_order_relaxed); }
  double GetDirectionValue() const { return m_directionValue; }
  double GetSweepCycles() const { return m_sweepCycles; }
  double GetDisplayStart() const { return m_displayStart; }
  double GetDisplayEnd() const { return m_displayEnd; }

  // ---- processing thread ----
  // The envelope starts again at the depth.
  void Restart();
  void Process(StereoFrame* begin, StereoFrame* end);
  float GetEnvelope() const { return m_envelope; }

 private:
  struct Stage {
    float y1 = 0.0f, y2 = 0.0f, y3 = 0.0f, y4 = 0.0f;
    float oldX = 0.0f, oldY1 = 0.0f, oldY2 = 0.0f, oldY3 = 0.0f;
    float Run(float in, float k, float p, float r);
  };
  void UpdateDisplaySweep();

  // Settings.
  std::atomic<float> m_cutoffSquared{0.01f};
  std::atomic<float> m_resonance{0.0f};
  // The filter's direction value: depth = its size, high-pass when negative.
  std::atomic<float> m_direction{0.5f};
  std::atomic<float> m_decay{0.99999f};

  // Processing thread.
  Stage m_left;
  Stage m_right;
  float m_k = 0.0f, m_p = 0.0f, m_r = 0.0f;
  float m_envelope = 1.0f;

  // User-interface thread: the last values set and the display.
  double m_lastCutoff = 0.0;
  double m_directionValue = 0.0;
  double m_sweepTime = 0.0;
  double m_beatLength = -1.0;
  double m_displayStart = 0.0;
  double m_displayEnd = 0.0;
  double m_sweepCycles = 0.0;
  float m_level = 1.0f;
  float m_width = 0.35f;
  float m_height = 0.25f;
};

}  // namespace vandrel
