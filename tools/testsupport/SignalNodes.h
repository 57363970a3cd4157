// Known signals fed through stream graphs, and the level of a result at one
// frequency. Header only: the tests that use it link the engine's sound code.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsp/graph/StreamGraph.h"

namespace testsupport {

enum class Signal { Silence, Impulse, Sine, Sweep };

// Writes one signal to both channels, counting frames from the last restart
// mark. Records what every pull carried.
class SignalNode final : public vandrel::StreamNode {
 public:
  Signal signal = Signal::Sine;
  float amplitude = 0.5f;
  double frequency = 1000.0;     // the sine's; where the sweep starts
  double endFrequency = 8000.0;  // the sweep reaches it after sweepFrames (exponential)
  int64_t sweepFrames = 44100;
  double sampleRate = 44100.0;
  int64_t position = 0;

  std::vector<bool> restarts;
  std::vector<double> timeFactors;

  float ValueAt(int64_t n) const {
    constexpr double kTwoPi = 6.28318530717958647692;
    const double t = static_cast<double>(n) / sampleRate;
    switch (signal) {
      case Signal::Silence:
        return 0.0f;
      case Signal::Impulse:
        return n == 0 ? amplitude : 0.0f;
      case Signal::Sine:
        return amplitude * static_cast<float>(std::sin(kTwoPi * frequency * t));
      case Signal::Sweep: {
        const double span = static_cast<double>(sweepFrames) / sampleRate;
        const double k = std::log(endFrequency / frequency);
        const double phase = kTwoPi * frequency * span / k * (std::exp(k * t / span) - 1.0);
        return amplitude * static_cast<float>(std::sin(phase));
      }
    }
    return 0.0f;
  }

  void Process(vandrel::StreamBlock& block) override {
    restarts.push_back(block.restart);
    timeFactors.push_back(block.timeFactor);
    if (block.restart) position = 0;
    for (vandrel::StereoFrame* f = block.begin; f < block.end; ++f) {
      const float v = ValueAt(position++);
      *f = {v, v};
    }
  }
};

// Pulls `frames` frames from `node` at 44100 Hz in blocks of `blockFrames`;
// the first block carries the restart mark when asked.
inline std::vector<vandrel::StereoFrame> Pull(vandrel::StreamNode& node, int64_t frames,
                                              int64_t blockFrames = 2048,
                                              bool restartFirst = false) {
  std::vector<vandrel::StereoFrame> out(static_cast<size_t>(frames));
  int64_t done = 0;
  while (done < frames) {
    vandrel::StreamBlock block;
    block.sampleRate = 44100.0;
    block.restart = restartFirst && done == 0;
    block.begin = out.data() + done;
    block.end = block.begin + std::min(blockFrames, frames - done);
    node.Process(block);
    done += block.end - block.begin;
    if (block.end == block.begin) break;
  }
  return out;
}

// Amplitude of the component at `hz` in `count` samples: a Hann-windowed
// transform at that one frequency, scaled so that a sine of amplitude A reads A.
inline double LevelAt(const float* samples, size_t count, double hz, double rate = 44100.0) {
  constexpr double kTwoPi = 6.28318530717958647692;
  double re = 0.0, im = 0.0, windowSum = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const double w = 0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / count);
    const double phase = kTwoPi * hz * static_cast<double>(i) / rate;
    re += w * samples[i] * std::cos(phase);
    im -= w * samples[i] * std::sin(phase);
    windowSum += w;
  }
  return 2.0 * std::hypot(re, im) / windowSum;
}

// The same for one channel of frames [from, from + count).
inline double LevelAt(const std::vector<vandrel::StereoFrame>& frames, size_t from, size_t count,
                      double hz, bool right = false) {
  std::vector<float> channel(count);
  for (size_t i = 0; i < count; ++i) {
    channel[i] = right ? frames[from + i].right : frames[from + i].left;
  }
  return LevelAt(channel.data(), count, hz);
}

// Bit for bit the same frames.
inline bool SameFrames(const std::vector<vandrel::StereoFrame>& a,
                       const std::vector<vandrel::StereoFrame>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].left != b[i].left || a[i].right != b[i].right) return false;
  }
  return true;
}

inline double Db(double ratio) { return 20.0 * std::log10(ratio); }

}  // namespace testsupport
