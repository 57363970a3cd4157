// The intro video's decoding and the media encoder's profiles.
//
// BM_IntroDecode: a 480 x 360 Motion JPEG video of 10 s at 10 pictures a
// second (the size of the intro) decoded to pixels, and then also scaled as a
// window twice its size shows it. x_realtime: seconds of video decoded per
// second; the intro's share of one CPU while it plays is 1 / x_realtime.
//
// BM_ProfileEncode: 10 s of a 320 x 240 video with sound through each "VIDEO"
// profile of the media encoder. x_realtime: seconds of video encoded per
// second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ZvMediaEncoder/ZvMediaEncoder.h"
#include "media/VideoFile.h"
#include "media/fixture/AviFixture.h"
#include "testsupport/TempDir.h"

namespace {

constexpr int kFps = 10;
constexpr double kSeconds = 10;

std::vector<uint32_t> Colours() {
  std::vector<uint32_t> colours;
  for (int i = 0; i < kFps * static_cast<int>(kSeconds); ++i)
    colours.push_back(0x102030u * static_cast<uint32_t>(i % 7 + 1));
  return colours;
}

struct Fixture {
  testsupport::TempDir temp{"videobench"};
  std::string intro = temp / "intro.avi";
  std::string small = temp / "small.avi";
  Fixture() {
    avifixture::AviSpec spec;
    spec.width = 480;
    spec.height = 360;
    spec.fps = kFps;
    spec.colours = Colours();
    spec.sound = true;
    avifixture::WriteAvi(intro, spec);
    spec.width = 320;
    spec.height = 240;
    avifixture::WriteAvi(small, spec);
  }
};

const Fixture& Files() {
  static Fixture f;
  return f;
}

void BM_IntroDecode(benchmark::State& state) {
  const bool scaled = state.range(0) != 0;
  platform::media::VideoFile file;
  if (!file.Open(Files().intro)) {
    state.SkipWithError("the video does not open");
    return;
  }
  platform::media::VideoFrame frame;
  std::vector<uint8_t> shown;
  for (auto _ : state) {
    file.Rewind();
    while (file.NextFrame(frame)) {
      if (scaled)
        platform::media::ScalePixels(frame.pixels, frame.width, frame.height, 960, 720, shown);
      benchmark::DoNotOptimize(frame.pixels.data());
    }
  }
  state.counters["x_realtime"] = benchmark::Counter(
      kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IntroDecode)->Arg(0)->Arg(1)->ArgName("scaled")->Unit(benchmark::kMillisecond);

void BM_ProfileEncode(benchmark::State& state) {
  const int32_t profiles = EncLoadProfiles();
  // The state.range(0)-th profile of type "VIDEO".
  std::string name;
  for (int32_t i = 0, videos = 0; i < profiles && name.empty(); ++i) {
    char n[256] = {}, type[64] = {}, extension[64] = {};
    if (EncGetProfile(i, n, sizeof n, type, sizeof type, extension, sizeof extension) == 1 &&
        std::string(type) == "VIDEO" && videos++ == state.range(0))
      name = n;
  }
  if (name.empty()) {
    state.SkipWithError("no such profile");
    return;
  }
  state.SetLabel(name);
  const std::string out = Files().temp / "encoded.avi";
  for (auto _ : state) {
    if (EncPrepare(Files().small.c_str(), out.c_str(), name.c_str()) != 1 || EncStart() != 1) {
      state.SkipWithError("the encoding failed");
      return;
    }
  }
  state.counters["x_realtime"] = benchmark::Counter(
      kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProfileEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
