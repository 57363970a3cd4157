// Stream-graph throughput and the DAC feeder's time per block.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "dsp/DAC.h"
#include "dsp/Reverb.h"
#include "dsp/StreamNodes.h"

namespace {

constexpr int kBlock = 2048;

class SawSource final : public vandrel::StreamNode {
 public:
  void Process(vandrel::StreamBlock& block) override {
    for (vandrel::StereoFrame* f = block.begin; f < block.end; ++f) {
      m_value += 0.001f;
      if (m_value > 0.5f) m_value -= 1.0f;
      *f = {m_value, -m_value};
    }
  }

 private:
  float m_value = 0.0f;
};

// 32 sources, each behind its own gain node, added by one mixer.
struct MixerGraph {
  explicit MixerGraph(int inputs) : sources(inputs), gains(inputs) {
    for (int i = 0; i < inputs; ++i) {
      gains[i].Connect(&sources[i]);
      gains[i].SetGain(1.0 / inputs);
      mixer.AddInput(&gains[i]);
    }
  }
  std::vector<SawSource> sources;
  std::vector<vandrel::GainNode> gains;
  vandrel::MixerNode mixer;
};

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
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(kBlock),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixerOf32GainNodes);

void BM_Reverb(benchmark::State& state) {
  auto reverb = std::make_unique<vandrel::Reverb>();
  reverb->SetPreDelay(441);
  std::vector<float> interleaved(2 * kBlock);
  for (int i = 0; i < kBlock; ++i)
    interleaved[2 * i] = interleaved[2 * i + 1] = (i % 100) * 0.01f - 0.5f;
  for (auto _ : state) {
    reverb->Process(interleaved.data(), interleaved.data() + 1, interleaved.data(),
                    interleaved.data() + 1, kBlock, 2);
    benchmark::DoNotOptimize(interleaved.data());
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(kBlock),
                                                  benchmark::Counter::kIsIterationInvariantRate);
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
