// The sample editor's voices: the segment-mark search that every play runs
// on the user-interface thread (10 s and 60 s samples), and the time the
// whole graph takes per 2048-frame block with five harmonizer voices, time
// and tune and the vocoder on.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/SampleEditorEngine.h"
#include "editor/SegmentMarks.h"
#include "testsupport/TempDir.h"

namespace {

constexpr int kBlock = 2048;

// Stereo frames of something like music: a bass line, two voices and a
// little noise.
std::vector<int16_t> MusicLike(int64_t frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  uint32_t seed = 7;
  for (int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / 44100.0;
    seed = seed * 1664525u + 1013904223u;
    const double noise = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.02;
    const double v = 0.35 * std::sin(6.2831853 * 110.0 * t) +
                     0.2 * std::sin(6.2831853 * 277.2 * t) +
                     0.15 * std::sin(6.2831853 * 440.0 * t + std::sin(3.0 * t)) + noise;
    out[2 * i] = static_cast<int16_t>(v * 32767.0);
    out[2 * i + 1] = static_cast<int16_t>(v * 30000.0);
  }
  return out;
}

// The worst case: white noise crosses zero every few frames, so every
// window holds hundreds of candidates to weigh.
std::vector<int16_t> Noise(int64_t frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  uint32_t seed = 1;
  for (int16_t& v : out) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<int16_t>(seed >> 16);
  }
  return out;
}

// Arguments: seconds, and 1 for noise.
void BM_SegmentMarks(benchmark::State& state) {
  const int64_t frames = state.range(0) * 44100;
  const std::vector<int16_t> sample = state.range(1) ? Noise(frames) : MusicLike(frames);
  std::vector<int32_t> marks;
  for (auto _ : state) {
    vandrel::FindSegmentMarks(sample.data(), static_cast<int32_t>(frames), true, marks);
    benchmark::DoNotOptimize(marks.data());
  }
  state.counters["marks"] = static_cast<double>(marks.size());
}
BENCHMARK(BM_SegmentMarks)
    ->Args({10, 0})
    ->Args({60, 0})
    ->Args({10, 1})
    ->ArgNames({"seconds", "noise"})
    ->Unit(benchmark::kMillisecond);

// A mono WAV file of a vowel-like buzz for the vocoder, removed at the end.
class VocoderSound {
 public:
  VocoderSound() : m_folder("voice-bench"), m_path(m_folder / "vowel.wav") {
    const uint32_t frames = 88200;
    std::string bytes = "RIFF";
    auto put = [&bytes](uint32_t v, int n) {
      for (int i = 0; i < n; ++i) bytes += static_cast<char>(v >> (8 * i));
    };
    put(36 + frames * 2, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(44100, 4);
    put(88200, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i) {
      const double phase = std::fmod(i * 150.0 / 44100.0, 1.0);
      put(static_cast<uint16_t>(static_cast<int16_t>((phase - 0.5) * 20000.0)), 2);
    }
    if (std::FILE* f = std::fopen(m_path.c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  }
  const std::string& Path() const { return m_path; }

 private:
  testsupport::TempDir m_folder;  // removed with the object
  std::string m_path;
};

void BM_EditorBlockHarmonizerTimeTuneVocoder(benchmark::State& state) {
  VocoderSound sound;
  zvac::AtomicCell<double> tempo(140.0);
  vandrel::SampleEditorEngine engine(tempo);
  engine.SetEditorSampleRate(44100);
  int16_t* buffer = nullptr;
  const std::vector<int16_t> sample = MusicLike(10 * 44100);
  engine.AlocateEditSample(10 * 44100, &buffer);
  std::copy(sample.begin(), sample.end(), buffer);
  for (int interval : vandrel::SampleEditorEngine::kHarmonizerIntervals)
    engine.AddHarmonizerVoice(interval);
  engine.UseHarmonizer(true);
  engine.TimeTuneSetNewRate(120);
  engine.TimeTuneSetTune(2.0);
  engine.TimeTuneUse(true);
  engine.VocoderSetSound(sound.Path());
  engine.VocoderUse(true);
  engine.EditLoop(true);
  // The voices on the sample and the graph at its start, as a play leaves
  // them, without opening a sound output.
  engine.Source().AttachEditSample(buffer, 10 * 44100);
  engine.LoopPlayer().Rewind(0.0);
  std::vector<int16_t> out(2 * kBlock);
  for (auto _ : state) {
    engine.Output().Render(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["sound seconds"] = benchmark::Counter(
      static_cast<double>(kBlock) / 44100.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_EditorBlockHarmonizerTimeTuneVocoder)->Unit(benchmark::kMicrosecond);

}  // namespace
