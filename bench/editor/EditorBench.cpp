// The sample editor's effects: time per 2048-frame block (the feeder's half
// buffer, 46 ms of sound at 44100 Hz) with every effect on, the vocoder at
// N = 2048, and an equaliser whose bands are all at 0 dB.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "editor/EffectChainNode.h"
#include "editor/Vocoder.h"

namespace {

// Frames per timed pass: 2048 / 44100 ≈ 0.0464 s of sound, the figure Report turns into a rate.
constexpr int kBlock = 2048;

// Fills each block with a repeatable pseudo-random signal whose right channel is the negated left,
// so every run feeds the chain the same input.
class NoiseSource final : public vandrel::StreamNode {
 public:
  void Process(vandrel::StreamBlock& block) override {
    for (vandrel::StereoFrame* f = block.begin; f < block.end; ++f) {
      // Linear congruential step, wrapping modulo 2^32 in uint32_t. The top 24 bits over 2^24 lie
      // in [0, 1), so v lies in [-0.5, 0.5).
      m_seed = m_seed * 1664525u + 1013904223u;
      const float v = static_cast<float>(m_seed >> 8) / 16777216.0f - 0.5f;
      *f = {v, -v};
    }
  }

 private:
  uint32_t m_seed = 1;
};

// Seconds of sound made per second of work: above 1 keeps up with playback.
void Report(benchmark::State& state) {
  // kIsIterationInvariantRate multiplies the value by the iteration count and divides by the
  // elapsed time: 1000 blocks in 2 s give 0.0464 × 1000 / 2 ≈ 23.
  state.counters["sound seconds"] = benchmark::Counter(
      static_cast<double>(kBlock) / 44100.0, benchmark::Counter::kIsIterationInvariantRate);
}

void PullBlocks(benchmark::State& state, vandrel::EffectChainNode& chain) {
  std::vector<vandrel::StereoFrame> frames(kBlock);
  // One buffer serves every pass, and the block is rebuilt each time so each Process call gets the
  // same 2048 frames at 44100 Hz.
  for (auto _ : state) {
    vandrel::StreamBlock block;
    block.sampleRate = 44100.0;
    block.begin = frames.data();
    block.end = frames.data() + kBlock;
    chain.Process(block);
    benchmark::DoNotOptimize(frames.data());
  }
  Report(state);
}

void BM_EffectChainEveryEffectOn(benchmark::State& state) {
  NoiseSource source;
  vandrel::EffectChainNode chain;
  chain.Connect(&source);
  for (int f = 0; f < vandrel::EffectChainNode::kFaders; ++f)
    chain.EQSetFader(f, f % 2 ? 0.9 : 0.2);
  chain.PowerSweepSetCutOff(0.4);
  chain.PowerSweepSetResonance(0.5);
  chain.PowerSweepSetTime(1.0);
  chain.OverdriveSetDrive(0.3);
  chain.ChorusSetSpeed(0.5);
  chain.ChorusSetDrive(0.4);
  chain.EchoSetTime(0.5);
  chain.EchoSetFeedback(0.5);
  chain.EchoSetVolume(0.5);
  chain.ReverbSetVolume(0.5);
  chain.ReverbSetPredelay(0.1);
  chain.EQUse(1);
  chain.PowerSweepUse(1);
  chain.OverdriveUse(1);
  chain.ChorusUse(1);
  chain.EchoUse(1);
  chain.ReverbUse(1);
  PullBlocks(state, chain);
}
BENCHMARK(BM_EffectChainEveryEffectOn)->Unit(benchmark::kMicrosecond);

void BM_EqualiserEveryBandAtZero(benchmark::State& state) {
  NoiseSource source;
  vandrel::EffectChainNode chain;
  chain.Connect(&source);
  chain.EQUse(1);
  PullBlocks(state, chain);
}
BENCHMARK(BM_EqualiserEveryBandAtZero)->Unit(benchmark::kMicrosecond);

void BM_EqualiserEveryBandBoosted(benchmark::State& state) {
  NoiseSource source;
  vandrel::EffectChainNode chain;
  chain.Connect(&source);
  for (int f = 0; f < vandrel::EffectChainNode::kFaders; ++f) chain.EQSetFader(f, 0.8);
  chain.EQUse(1);
  PullBlocks(state, chain);
}
BENCHMARK(BM_EqualiserEveryBandBoosted)->Unit(benchmark::kMicrosecond);

void BM_Vocoder2048(benchmark::State& state) {
  vandrel::Vocoder vocoder;
  vocoder.SetTone(0.2);
  vocoder.SetContour(0.8);
  // The inputs are made once, before timing: two sines stepping 0.05 and 0.31 radians a frame, the
  // second at half amplitude. out is overwritten on each pass.
  std::vector<float> first(kBlock), second(kBlock), out(kBlock);
  for (int i = 0; i < kBlock; ++i) {
    first[i] = static_cast<float>(std::sin(i * 0.05));
    second[i] = static_cast<float>(std::sin(i * 0.31) * 0.5);
  }
  for (auto _ : state) {
    vocoder.Process(first.data(), second.data(), out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  Report(state);
}
BENCHMARK(BM_Vocoder2048)->Unit(benchmark::kMicrosecond);

}  // namespace
