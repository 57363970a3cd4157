// Voice effects: one output block per effect (the budget is the block's
// playing time, 186 ms), the segment analysis of a 30 s voice, and a save of
// 30 s through DanceHall as a multiple of real time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"
#include "voicefx/Effects.h"
#include "voicefx/FxModule.h"
#include "voicefx/SourcePlayer.h"

namespace {

std::vector<int16_t> Voice(int seconds) {
  std::vector<int16_t> v(static_cast<size_t>(seconds) * 44100);
  double phase = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    const double f0 = 120.0 + 20.0 * std::sin(static_cast<double>(i) / 44100.0 * 3.0);
    phase += 2.0 * M_PI * f0 / 44100.0;
    v[i] = static_cast<int16_t>(
        6000.0 * (std::sin(phase) + 0.5 * std::sin(5.0 * phase) + 0.3 * std::sin(9.0 * phase)));
  }
  return v;
}

void BM_EffectBlock(benchmark::State& state) {
  auto effect = tuvix::CreateEffect(static_cast<int32_t>(state.range(0)));
  const std::vector<int16_t> voice = Voice(1);
  std::vector<float> block(8192);
  for (size_t i = 0; i < block.size(); ++i) block[i] = voice[i] / 32768.0f;
  for (auto _ : state) {
    effect->Process(block.data(), 8192);
    benchmark::DoNotOptimize(block.data());
  }
  state.SetLabel("FX " + std::to_string(state.range(0)));
}
BENCHMARK(BM_EffectBlock)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);

void BM_SegmentAnalysis30s(benchmark::State& state) {
  const std::vector<int16_t> voice = Voice(30);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        tuvix::AnalyseSegments(voice.data(), static_cast<int32_t>(voice.size())));
}
BENCHMARK(BM_SegmentAnalysis30s)->Unit(benchmark::kMillisecond);

void BM_SaveDanceHall30s(benchmark::State& state) {
  testsupport::TempDir dir("voicefx-bench");
  testsupport::WriteFile(dir / "in.wav", testsupport::WaveBytes(Voice(30)));
  tuvix::FxModule module;
  module.LoadWAV(dir / "in.wav");
  module.SelectFX(tuvix::DanceHall);
  for (auto _ : state) module.SaveWAV(dir / "out.wav");
  // Seconds of voice saved per second of work.
  state.counters["xRealTime"] =
      benchmark::Counter(30.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SaveDanceHall30s)->Unit(benchmark::kMillisecond);

}  // namespace
