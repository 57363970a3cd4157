// A scene paint that lays four wave editors' forms into their scene window;
// a ten-minute stereo file drawn as a waveform of 600 columns (the file is
// mapped, so the memory the process holds stays flat: the counter reports the
// peak resident size); a two-minute sample loaded into a wave editor.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Dravik/Dravik.h"
#include "elements/RQWaveEditor2.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/GuiApp.h"
#include "gfx/Surface.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"
#include "window/Window.h"

namespace {

using namespace korvan;

// 600 s gives 26,460,000 frames and 52,920,000 samples, both channels holding the same value:
// about 106 MB of 16-bit samples.
std::string StereoSine(int seconds) {
  const int64_t frames = int64_t(seconds) * 44100;
  std::vector<int16_t> samples(size_t(frames * 2));
  for (int64_t i = 0; i < frames; ++i) {
    const auto v = int16_t(std::lround(12000 * std::sin(double(i) * 0.0628)));
    samples[size_t(2 * i)] = v;
    samples[size_t(2 * i + 1)] = v;
  }
  return testsupport::WaveBytes(samples, 2);
}

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss counts kilobytes on Linux, so dividing by 1024 gives megabytes.
  return double(usage.ru_maxrss) / 1024.0;
}

struct Editors {
  explicit Editors(int count) {
    // The GUI application must exist before any element is created.
    platform::gfx::ensureGuiApplication();
    bridge.appPath = dir.Folder();
    for (int i = 0; i < count; ++i) {
      RQTransferbutton d;
      d.Buttonsubtyp = "WAVEEDITOR";
      d.buttonname = "FX_EDITOR" + std::to_string(i);
      // Editor i sits at left 10 + 150i: the fourth, at 460, ends at 600, inside the 640-wide
      // scene.
      d.left = 10 + 150 * i, d.top = 10, d.width = 140, d.height = 80;
      d.AddSpecial("NEWEditor", "true");
      auto e = std::make_unique<RQWaveEditor2>();
      e->CreateElement(d, nullptr, &persistence, nullptr, &bridge, "");
      e->SetLeinwand(&scene);
      elements.push_back(std::move(e));
    }
  }
  // Members are destroyed in reverse order, so the editors go before the scene, persistence and
  // bridge they were given pointers to.
  testsupport::TempDir dir{"hosted-bench"};
  RQInterface bridge;
  RQPersistanceMaster2 persistence;
  platform::gfx::Surface scene{640, 120};
  platform::win::Window sceneWindow{scene};
  std::vector<std::unique_ptr<RQWaveEditor2>> elements;
};

void BM_ScenePaintWithFourHostedElements(benchmark::State& state) {
  Editors editors(4);
  // Each run paints all four editors once.
  for (auto _ : state)
    for (auto& e : editors.elements) e->Paint();
}
BENCHMARK(BM_ScenePaintWithFourHostedElements);

void BM_WaveformOfTenMinutesStereo(benchmark::State& state) {
  testsupport::TempDir dir("dravik-bench");
  const std::string path = dir / "ten.wav";
  testsupport::WriteFile(path, StereoSine(600));
  // 600 × 100 pixels of 4 bytes each, hence the row stride of 600 * 4.
  std::vector<uint32_t> pixels(600 * 100);
  const double before = PeakResidentMegabytes();
  for (auto _ : state) {
    WaveAnzeige(path.c_str(), reinterpret_cast<uint8_t*>(pixels.data()), 600, 100, 600 * 4);
    benchmark::DoNotOptimize(pixels.data());
  }
  // ru_maxrss is a high-water mark, so the growth reads 0 when the process already peaked higher
  // earlier.
  state.counters["peak_MB_growth"] = PeakResidentMegabytes() - before;
}
BENCHMARK(BM_WaveformOfTenMinutesStereo)->Unit(benchmark::kMillisecond);

void BM_LoadTwoMinutesIntoTheEditor(benchmark::State& state) {
  Editors editors(1);
  const std::string path = editors.dir / "two.wav";
  testsupport::WriteFile(path, StereoSine(120));
  RQSourceMaster* cache = nullptr;
  // Each run loads the same two-minute file into the first editor.
  for (auto _ : state) editors.elements.front()->LoadSample(path, cache);
}
BENCHMARK(BM_LoadTwoMinutesIntoTheEditor)->Unit(benchmark::kMillisecond);

}  // namespace
