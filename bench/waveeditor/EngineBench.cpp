// The wave editor engine: streaming voices (as a multiple of real time),
// normalizing five minutes of stereo, and setting the view with a repaint in
// a 1000-pixel window over ten minutes of stereo; redrawing ten minutes at
// 1920 x 400 as peaks and as density, and a tick with two play lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gfx/GuiApp.h"
#include "gltoolkit/resources/FileStream.h"
#include "testsupport/TempDir.h"
#include "waveeditor/WaveEditorEngine.h"
#include "waveeditor/display/WaveImage.h"
#include "waveeditor/document/SampleRegistry.h"
#include "waveeditor/toolkit/WidgetWindow.h"

namespace {

using namespace waveeditor;

// A stereo WAV of that many frames of a sawtooth.
std::string StereoFile(const testsupport::TempDir& folder, const std::string& name,
                       int32_t frames) {
  const std::string path = folder / name;
  plivor::CFileStream out;
  if (!out.Open(path, plivor::CFileStream::kWrite, true)) return std::string();
  WriteWaveHeader(out, static_cast<uint32_t>(frames) * 4, 2, 44100, 16);
  std::vector<int16_t> block(2 * 65536);
  for (int32_t done = 0; done < frames;) {
    const int32_t n = std::min<int32_t>(65536, frames - done);
    for (int32_t k = 0; k < n; ++k) {
      block[2 * static_cast<size_t>(k)] = static_cast<int16_t>(((done + k) * 37) % 20000 - 10000);
      block[2 * static_cast<size_t>(k) + 1] =
          static_cast<int16_t>(((done + k) * 53) % 16000 - 8000);
    }
    out.Write(block.data(), n * 4);
    done += n;
  }
  return path;
}

void BM_StreamVoices(benchmark::State& state) {
  const testsupport::TempDir folder("engine-bench");
  CSampleRegistry registry;
  CWaveEditorEngine engine(registry);
  if (!engine.Load(StereoFile(folder, "minute.wav", 44100 * 60))) {
    state.SkipWithError("no wave");
    return;
  }
  engine.SetLoopMode(true);
  for (int64_t v = 0; v < state.range(0); ++v) engine.Play(v > 0);
  constexpr int32_t kPull = 2048;
  std::vector<int16_t> out(2 * kPull);
  for (auto _ : state) {
    engine.Stream(out.data(), kPull);
    benchmark::DoNotOptimize(out.data());
  }
  // Seconds of sound a second: the multiple of real time.
  state.counters["realtime"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kPull / 44100.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StreamVoices)->Arg(1)->Arg(4);

void BM_NormalizeFiveMinutes(benchmark::State& state) {
  const testsupport::TempDir folder("engine-bench");
  CSampleRegistry registry;
  CWaveEditorEngine engine(registry);
  engine.SetTemporaryNames(folder.Folder(), "n_", ".wav");
  if (!engine.Load(StereoFile(folder, "five.wav", 44100 * 300))) {
    state.SkipWithError("no wave");
    return;
  }
  engine.SetUndoDepth(2);
  for (auto _ : state) {
    engine.SelectAll();
    if (!engine.Normalize(1.0f)) state.SkipWithError("normalize failed");
    state.PauseTiming();
    engine.Undo();
    engine.Close(true, true, false);
    engine.Load(folder / "five.wav");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NormalizeFiveMinutes)->Unit(benchmark::kMillisecond);

// The engine with the control's drawing parts in a window of the size, over
// a stereo wave of that many frames (one file per process and length).
class WindowedEngine {
 public:
  WindowedEngine(int32_t width, int32_t height, int32_t frames) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!platform::gfx::ensureGuiApplication()) return;
    RegisterWindowClass(0);
    const CRect rect{0, 0, width - 1, height - 1};
    m_window.CreateWindow(rect, 0, 1, 0, 0);
    m_engine.Create(rect, &m_window, 1, 0, 0);
    m_ready = m_engine.Load(StereoFile(m_folder, "wave.wav", frames));
  }
  ~WindowedEngine() {
    m_engine.Destroy();
    m_window.Destroy();
  }
  bool Ready() const { return m_ready; }
  CWaveEditorEngine& Engine() { return m_engine; }

 private:
  const testsupport::TempDir m_folder{"engine-bench"};
  CWidgetWindow m_window;
  CSampleRegistry m_registry;
  CWaveEditorEngine m_engine{m_registry, CWaveEditorEngine::DrawingParts(m_registry)};
  bool m_ready = false;
};

void BM_SetViewWithRepaint(benchmark::State& state) {
  WindowedEngine shown(1000, 300, 44100 * 600);
  if (!shown.Ready()) {
    state.SkipWithError("no wave");
    return;
  }
  CWaveEditorEngine& engine = shown.Engine();
  const int32_t length = engine.Document().Length();
  int32_t step = 0;
  for (auto _ : state) {
    // Views from the whole wave down to a few seconds, across the wave.
    const int32_t n = length >> (step % 8);
    engine.SetView((step * 7919) % length, n, true);
    ++step;
  }
}
BENCHMARK(BM_SetViewWithRepaint)->Unit(benchmark::kMillisecond);

// Painting and presenting the whole of ten minutes of stereo at 1920 x 400:
// the peak picture (0) and the density picture (1). One tick is 20 ms.
void BM_RedrawTenMinutes(benchmark::State& state) {
  WindowedEngine shown(1920, 400, 44100 * 600);
  if (!shown.Ready()) {
    state.SkipWithError("no wave");
    return;
  }
  CWaveEditorEngine& engine = shown.Engine();
  engine.SetDensityDrawing(state.range(0) != 0);  // builds the histograms once
  for (auto _ : state) engine.ReDraw();
}
BENCHMARK(BM_RedrawTenMinutes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One tick while two voices play: 20 ms of frames pulled, both play lines
// restored and drawn where their voices went.
void BM_TickTwoPlayLines(benchmark::State& state) {
  WindowedEngine shown(1920, 400, 44100 * 600);
  if (!shown.Ready()) {
    state.SkipWithError("no wave");
    return;
  }
  CWaveEditorEngine& engine = shown.Engine();
  engine.SetPlayLineWidth(200);
  engine.SetLoopMode(true);
  engine.Play(false);
  engine.SetSelection(44100 * 300, 0);  // the second voice from the middle
  engine.Play(true);
  std::vector<int16_t> out(2 * 882);
  for (auto _ : state) {
    engine.Stream(out.data(), 882);
    engine.Tick();
  }
}
BENCHMARK(BM_TickTwoPlayLines)->Unit(benchmark::kMicrosecond);

}  // namespace
