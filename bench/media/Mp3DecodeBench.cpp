// Decoding a five-minute MP3 (128 kbit/s): 44100 Hz stereo as most files
// are, and 48000 Hz mono, which is resampled. Counters: input MB/s and how
// many times faster than real time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Vexar_kom/Vexar_kom.h"
#include "media/Mp3Decoder.h"
#include "media/fixture/Mp3Fixture.h"
#include "testsupport/TempDir.h"

namespace {

constexpr double kSeconds = 300;

struct Fixture {
  testsupport::TempDir temp{"mp3bench"};  // removed with the fixture
  std::string folder = temp.Path();
  std::string stereo, mono;  // paths
  Fixture() {
    stereo = folder + "/stereo.mp3";
    mono = folder + "/mono.mp3";
    mp3fixture::WriteMp3(stereo, mp3fixture::Sine(kSeconds, 44100, 2), 2, 44100);
    mp3fixture::WriteMp3(mono, mp3fixture::Sine(kSeconds, 48000, 1), 1, 48000);
  }
};

const Fixture& Files() {
  static Fixture f;
  return f;
}

void Report(benchmark::State& state, const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const double bytes = static_cast<double>(in.tellg());
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  state.counters["x_realtime"] = benchmark::Counter(
      kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Mp3Decode(benchmark::State& state) {
  const std::string& path = state.range(0) == 0 ? Files().stereo : Files().mono;
  std::vector<int16_t> out;
  for (auto _ : state) {
    platform::media::Mp3Decoder decoder;
    decoder.OpenFile(path);
    while (decoder.Step(out) == platform::media::Mp3Decoder::State::Running) out.clear();
    if (decoder.GetState() != platform::media::Mp3Decoder::State::Done)
      state.SkipWithError("failed");
    benchmark::DoNotOptimize(decoder.FramesDecoded());
  }
  Report(state, path);
}
BENCHMARK(BM_Mp3Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The import's conversion: 64 KiB steps written to a WAV file, renamed at the end.
void BM_Mp3ToWave(benchmark::State& state) {
  const std::string out = Files().folder + "/out.wav";
  for (auto _ : state) {
    if (SoundPlay(Files().stereo.c_str(), 0, out.c_str()) == 0) state.SkipWithError("no start");
    while (SoundSchritt(0) < 1000) {
    }
    if (SoundSchritt(1000) != 1000) state.SkipWithError("no file");
  }
  Report(state, Files().stereo);
}
BENCHMARK(BM_Mp3ToWave)->Unit(benchmark::kMillisecond);

}  // namespace
