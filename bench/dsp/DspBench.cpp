// Stream-graph throughput, the reverb's cost per frame and the DAC feeder's
// time per block; inputs are prepared before the timed loops.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/DAC.h"
#include "dsp/effects/Reverb.h"
#include "dsp/graph/StreamNodes.h"

namespace {

constexpr int kBlock = 2048;

// A source that copies a prepared buffer of frames (a saw wave), so that
// what a graph benchmark times is the graph, not the making of a signal.
class PreparedSource final : public vandrel::StreamNode {
 public:
  PreparedSource() : m_frames(kBlock) {
    float value = 0.0f;
    for (vandrel::StereoFrame& f : m_frames) {
      value += 0.001f;
      if (value > 0.5f) value -= 1.0f;
      f = {value, -value};
    }
  }
  void Process(vandrel::StreamBlock& block) override {
    const int64_t n = std::min<int64_t>(block.Frames(), kBlock);
    std::copy(m_frames.begin(), m_frames.begin() + n, block.begin);
  }

 private:
  std::vector<vandrel::StereoFrame> m_frames;
};

// Noise in [-0.5, 0.5) from a fixed seed.
std::vector<float> Noise(size_t count) {
  std::vector<float> out(count);
  uint32_t seed = 1;
  for (float& v : out) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<float>(seed >> 8) / (1 << 24) - 0.5f;
  }
  return out;
}

bool AllFinite(const float* values, size_t count) {
  return std::all_of(values, values + count, [](float v) { return std::isfinite(v); });
}

// 32 sources, each behind its own gain node, added by one mixer.
struct MixerGraph {
  explicit MixerGraph(int inputs) : sources(inputs), gains(inputs) {
    for (int i = 0; i < inputs; ++i) {
      gains[i].Connect(&sources[i]);
      gains[i].SetGain(1.0 / inputs);
      mixer.AddInput(&gains[i]);
    }
  }
  std::vector<PreparedSource> sources;
  std::vector<vandrel::GainNode> gains;
  vandrel::MixerNode mixer;
};

// Mixing 32 sources through their gain nodes, per block of 2048 frames;
// excludes making the signal (the sources copy prepared frames). The mix is
// checked finite once after the run.
void BM_MixerOf32GainNodes(benchmark::State& state) {
  MixerGraph graph(32);
  std::vector<vandrel::StereoFrame> frames(kBlock);
  vandrel::StreamBlock block;
  block.sampleRate = 44100;
  block.SetTimeFactor(2.0);
  for (auto _ : state) {
    block.begin = frames.data();
    block.end = frames.data() + kBlock;
    graph.mixer.Process(block);
    benchmark::DoNotOptimize(frames.data());
    benchmark::ClobberMemory();
  }
  if (!AllFinite(&frames[0].left, 2 * frames.size()) || frames[1].left == 0.0f)
    state.SkipWithError("the mix is not the sources' sum");
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(kBlock),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixerOf32GainNodes);

// The reverb's cost per stereo frame (blocks of 2048 frames, predelay 441)
// on prepared noise: eight different input blocks in turn, never the
// reverb's own output; excludes making the noise. The output is checked
// finite and not silent once after the run.
void BM_Reverb(benchmark::State& state) {
  constexpr int kInputs = 8;
  auto reverb = std::make_unique<vandrel::Reverb>();
  reverb->SetPreDelay(441);
  const std::vector<float> input = Noise(kInputs * 2 * kBlock);
  std::vector<float> output(2 * kBlock);
  int next = 0;
  for (auto _ : state) {
    const float* in = input.data() + static_cast<size_t>(next) * 2 * kBlock;
    reverb->Process(in, in + 1, output.data(), output.data() + 1, kBlock, 2);
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
    next = (next + 1) % kInputs;
  }
  const bool audible = std::any_of(output.begin(), output.end(), [](float v) { return v != 0.0f; });
  if (!AllFinite(output.data(), output.size()) || !audible)
    state.SkipWithError("the reverb's output is not finite or silent");
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(kBlock),
                                                  benchmark::Counter::kIsIterationInvariantRate);
  state.counters["s/frame"] = benchmark::Counter(
      static_cast<double>(kBlock),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Reverb);

// One feeder pass of a DAC over a typical graph (32 gain nodes -> mixer ->
// limiter -> transport -> output node), on a manual null device. The
// "budget_share" counter is the share of the block's play time that one
// pass takes (1.0 = all of it).
void BM_FeederBlock(benchmark::State& state) {
  const int half = static_cast<int>(state.range(0));
  auto previous = platform::SetSoundOutputOpener(
      [](const platform::SoundOutputFormat& f, platform::SoundPullCallback& p) {
        return platform::OpenNullSoundOutput(f, p, platform::NullClock::Manual);
      });
  MixerGraph graph(32);
  vandrel::LimiterNode limiter;
  limiter.Connect(&graph.mixer);
  vandrel::TransportNode transport;
  transport.ConnectUpstream(&limiter);
  vandrel::OutputNode output;
  output.Connect(&transport);
  output.SetTimeFactor(2.0);
  output.Dac().SetBufferSize(half);
  output.Dac().Start();
  platform::SoundOutputStream* stream = output.Dac().Output();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) stream->PullNow(1);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  output.Dac().Release();
  platform::SetSoundOutputOpener(previous);

  const double budgetSeconds = half / 44100.0;
  state.counters["budget_share"] =
      seconds / (static_cast<double>(state.iterations()) * budgetSeconds);
}
BENCHMARK(BM_FeederBlock)->Arg(2048)->Arg(8192);

}  // namespace
