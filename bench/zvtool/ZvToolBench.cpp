// The tools library's wave utilities: unpacking pxd blocks, resampling and
// fitting a recorded take to the tempo, in bytes of WAV data per second; MP3
// block reading as a multiple of real time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "media/fixture/Mp3Fixture.h"
#include "pxdenc/PxdEncoder.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"
#include "tools/Mp3Blocks.h"
#include "tools/WaveUtilities.h"

namespace {

std::vector<int16_t> Signal(size_t values) {
  std::vector<int16_t> v(values);
  for (size_t i = 0; i < values; ++i)
    v[i] = static_cast<int16_t>(std::lround(12000 * std::sin(i * 0.01) * std::sin(i * 0.0003)));
  return v;
}

// A stereo sample of the given seconds unpacked from its two blocks.
void Decompress(benchmark::State& state) {
  const auto frames = static_cast<size_t>(state.range(0)) * 44100;
  const std::vector<int16_t> signal = Signal(2 * frames);
  const pxdenc::PxdEncodedSample blocks = pxdenc::PxdEncode(signal.data(), frames, 2);
  testsupport::TempDir dir("zvtool-bench");
  std::string archive(blocks.left.begin(), blocks.left.end());
  archive.append(blocks.right.begin(), blocks.right.end());
  testsupport::WriteFile(dir / "blocks.pxD", archive);
  const auto left = static_cast<int32_t>(blocks.left.size());
  const auto right = static_cast<int32_t>(blocks.right.size());
  const auto bytes = static_cast<int32_t>(blocks.dataBytes);
  for (auto _ : state) {
    if (zvtool::Decompress(dir / "blocks.pxD", 0, left, left, right, bytes, dir / "out.wav") != 1)
      state.SkipWithError("unpack failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(Decompress)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);

// A stereo file of the given seconds resampled to half the tempo.
void PitchWaveFile(benchmark::State& state) {
  const auto values = static_cast<size_t>(state.range(0)) * 2 * 44100;
  testsupport::TempDir dir("zvtool-bench");
  testsupport::WriteFile(dir / "in.wav", testsupport::WaveBytes(Signal(values), 2));
  for (auto _ : state) {
    if (zvtool::PitchWaveFile(dir / "in.wav", dir / "out.wav", 0.5F) != 0)
      state.SkipWithError("resample failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * values * 2 * 2));
}
BENCHMARK(PitchWaveFile)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);

// A recorded take of the given minutes (16-bit mono) fitted to the song's
// tempo on saving: 120 beats a minute gives the factor 140 / 120. Bytes are
// those of the take read.
void PitchTake(benchmark::State& state) {
  const auto values = static_cast<size_t>(state.range(0)) * 60 * 44100;
  testsupport::TempDir dir("zvtool-bench");
  testsupport::WriteFile(dir / "take.wav", testsupport::WaveBytes(Signal(values)));
  for (auto _ : state) {
    if (zvtool::PitchWaveFile(dir / "take.wav", dir / "pitched.wav", 140.0F / 120.0F) != 0)
      state.SkipWithError("pitching failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * values * 2));
}
BENCHMARK(PitchTake)->Arg(10)->Unit(benchmark::kMillisecond);

// A stereo 128 kbit/s MP3 of 60 s read whole in WAV blocks of the given
// milliseconds; "x_realtime" is seconds of sound per second of work.
void Mp3Blocks(benchmark::State& state) {
  constexpr double kSeconds = 60.0;
  testsupport::TempDir dir("zvtool-bench");
  if (!mp3fixture::WriteMp3(dir / "in.mp3", mp3fixture::Sine(kSeconds, 44100, 2), 2, 44100)) {
    state.SkipWithError("no MP3 encoder");
    return;
  }
  const auto block = static_cast<int32_t>(state.range(0) * 44100 / 1000 * 4);
  const int blocks = static_cast<int>(kSeconds * 1000 / static_cast<double>(state.range(0)));
  zvtool::Mp3BlockStream stream;
  for (auto _ : state) {
    if (stream.Open(dir / "in.mp3", 0) != 0) state.SkipWithError("open failed");
    for (int i = 0; i < blocks; ++i)
      if (stream.Read(dir / "block.wav", block) != 0) state.SkipWithError("read failed");
    stream.Close();
  }
  state.counters["x_realtime"] = benchmark::Counter(
      kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Mp3Blocks)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
