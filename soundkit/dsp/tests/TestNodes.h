// Small nodes for the stream-graph tests: a source that records every pull
// and writes frames computed from their position.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "dsp/graph/StreamGraph.h"
#include "zvac/ZvException.h"

namespace vandrel {

struct PullRecord {
  int64_t frames;
  double time;
  bool restart;
  double sampleRate;
};

class RecordingSource final : public StreamNode {
 public:
  // The frame at position p (in frames from beat 0) gets frameAt(p).
  std::function<StereoFrame(int64_t)> frameAt = [](int64_t) { return StereoFrame{0.25f, -0.25f}; };
  int64_t produceAtMost = -1;  // lowers end when >= 0
  bool throwOnPull = false;
  std::vector<PullRecord> pulls;

  void Process(StreamBlock& block) override {
    pulls.push_back({block.Frames(), block.time, block.restart, block.sampleRate});
    if (throwOnPull) throw zvac::CZvMessageException("source failed");
    if (produceAtMost >= 0 && block.Frames() > produceAtMost)
      block.end = block.begin + produceAtMost;
    const int64_t first = block.timeFactor != 0.0
                              ? std::llround(block.time * block.sampleRate / block.timeFactor)
                              : 0;
    for (int64_t i = 0; i < block.Frames(); ++i) block.begin[i] = frameAt(first + i);
  }

  std::vector<int64_t> Sizes() const {
    std::vector<int64_t> sizes;
    for (const PullRecord& p : pulls) sizes.push_back(p.frames);
    return sizes;
  }
};

}  // namespace vandrel
