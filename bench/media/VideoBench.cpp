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
//
// BM_LiveExport: the demo song's 3D animation rendered into a video the way
// the video export's run does it, through the engine bridge on the engine
// library with its media graphs and the 3D animator module (GL on the X
// server; on Xvfb the software rasteriser), at the export's defaults (12
// frames a second, cinepak) and the size given. frames_per_s: frames
// rendered and encoded per second.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "ZvMediaEncoder/ZvMediaEncoder.h"
#include "bridge/BridgeHost.h"
#include "bridge/VandrelLibrary.h"
#include "bridge/zv_Vandrel.h"
#include "common/DemoSong.h"
#include "common/EngineLibrary.h"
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

// The demo song in the engine library, with the media graphs and the 3D
// animator beside the engine module.
struct AnimatedDemo {
  AnimatedDemo() {
    for (const auto& [target, name] : {std::pair{ZVFGM_MODULE_PATH, "ZvFGM.so"},
                                       {ANIMATOR_MODULE_PATH, "Zv3DAnimator.so"},
                                       {ANIMATOR_RESOURCES, "3DResources"}})
      (void)symlink(target, (dir / name).c_str());
    handle = bench::StartEngineLibrary(dir);
    if (handle == nullptr || !bench::LoadDemoSong(handle, dir)) return;
    using Init3D =
        int32_t(const char*, const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
    auto* init3D = reinterpret_cast<Init3D*>(::dlsym(handle, "Do3DInit"));
    if (init3D == nullptr || init3D("3DResources", "textures.erf", 0, 0, 320, 240, 0, 1) != 0)
      return;
    bridge.audioPI = true;
    bridge.SetHost(&host);
    seconds = bridge.R_GetMixLength() * 4.0 / (140.0 / 60.0);
  }

  testsupport::TempDir dir{"live-export-bench"};
  void* handle = nullptr;
  korvan::VandrelLibrary library{VANDREL_PATH};
  korvan::zv_Vandrel bridge{library};
  korvan::IBridgeHost host;
  double seconds = 0.0;
};

AnimatedDemo& Animated() {
  static AnimatedDemo demo;
  return demo;
}

void BM_LiveExport(benchmark::State& state) {
  AnimatedDemo& demo = Animated();
  if (demo.seconds <= 0.0) {
    state.SkipWithError("the demo song or the animator did not load");
    return;
  }
  constexpr int32_t kExportFps = 12;
  const double frames = static_cast<int64_t>(demo.seconds * kExportFps) + 1.0;
  double took = 0.0;
  for (auto _ : state) {
    std::string file = demo.dir / "live.avi";
    std::string codec = "cinepak";
    int32_t width = static_cast<int32_t>(state.range(0));
    int32_t height = static_cast<int32_t>(state.range(1));
    int32_t fps = kExportFps;
    const auto from = std::chrono::steady_clock::now();
    if (demo.bridge.R_DoLive3DExport(file, -1, -1, width, height, fps, codec) != 0) {
      state.SkipWithError("the export failed");
      return;
    }
    took += std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  }
  state.counters["song_s"] = demo.seconds;
  state.counters["frames_per_s"] = frames * static_cast<double>(state.iterations()) / took;
}
BENCHMARK(BM_LiveExport)
    ->Args({320, 240})
    ->Args({800, 600})
    ->ArgNames({"width", "height"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
