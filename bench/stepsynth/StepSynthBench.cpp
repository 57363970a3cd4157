// Feeder time of the step synthesizer: one 2048-frame block through the
// player, recorder, sequencer and both voices, recording. The output's half
// buffer lasts 46 ms; the goal is under a tenth of it.
#include <benchmark/benchmark.h>

#include <vector>

#include "synth/SynthGraph.h"

namespace {

void BM_PlayerBlockRecording(benchmark::State& state) {
  wendrak::SynthGraph graph;
  for (int i = 0; i < wendrak::StepTable::kSteps; ++i)
    graph.table.entries[i].pitch = 1 + (i * 5) % 24;
  for (wendrak::SynthVoice* v : {&graph.voices.First(), &graph.voices.Second()}) {
    v->SetCutoff(50000);
    v->SetAmplitudeDecay(9450);
    v->SetPitchModDecay(2000);
  }
  wendrak::SynthPlayer player(graph.recorder);
  player.PrepareRender(wendrak::kHalfBufferFrames);
  std::vector<int16_t> out(2 * wendrak::kHalfBufferFrames);
  graph.recorder.SetLimit(75600 * 50);
  graph.recorder.Start();
  for (auto _ : state) {
    if (!graph.recorder.Recording()) {
      state.PauseTiming();
      graph.recorder.Start();
      state.ResumeTiming();
    }
    player.Render(out.data(), wendrak::kHalfBufferFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * wendrak::kHalfBufferFrames);
}
BENCHMARK(BM_PlayerBlockRecording)->Unit(benchmark::kMicrosecond);

}  // namespace
