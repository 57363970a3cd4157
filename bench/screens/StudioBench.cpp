// The effects studio's hand-over of the edited sample: ten minutes of stereo
// in the wave editor control copied through the buffer table into the edit
// buffer the engine library lends (null sound device), the way the studio
// does it before each playback and save. Reported as a multiple of real
// time: seconds of sample handed over per second. Also the all-effects
// preset bank's file written (beside, renamed over) and read back whole.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/VandrelLibrary.h"
#include "bridge/zv_Vandrel.h"
#include "common/EngineLibrary.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "gltoolkit/resources/FileStream.h"
#include "screens/effects/zv_SampleEditor.h"
#include "screens/mixer/FxPresetBank.h"
#include "shell/startup/ShellState.h"
#include "testsupport/TempDir.h"
#include "waveeditor/CommandWords.h"
#include "waveeditor/WaveEditorEngine.h"
#include "waveeditor/display/WaveImage.h"
#include "waveeditor/document/SampleRegistry.h"

namespace {

constexpr int32_t kTenMinutes = 44100 * 600;

// The wave editor element over the control's engine: its command words.
class ControlElement : public korvan::WaveEditorElement {
 public:
  explicit ControlElement(waveeditor::CWaveEditorEngine& engine) : m_engine(engine) {}
  int32_t Word(const std::string& command) override {
    return waveeditor::RunWord(m_engine, command);
  }
  int32_t WordLL(const std::string& command, int32_t a, int32_t b) override {
    return waveeditor::RunWordLL(m_engine, command, a, b);
  }

 private:
  waveeditor::CWaveEditorEngine& m_engine;
};

// A stereo WAV of that many frames of two sawtooths.
std::string StereoFile(const testsupport::TempDir& folder, int32_t frames) {
  const std::string path = folder / "ten.wav";
  plivor::CFileStream out;
  if (!out.Open(path, plivor::CFileStream::kWrite, true)) return std::string();
  waveeditor::WriteWaveHeader(out, static_cast<uint32_t>(frames) * 4, 2, 44100, 16);
  std::vector<int16_t> block(2 * 65536);
  for (int32_t done = 0; done < frames;) {
    const int32_t n = std::min<int32_t>(65536, frames - done);
    for (int32_t k = 0; k < n; ++k) {
      block[2 * size_t(k)] = static_cast<int16_t>(((done + k) * 37) % 20000 - 10000);
      block[2 * size_t(k) + 1] = static_cast<int16_t>(((done + k) * 53) % 16000 - 8000);
    }
    out.Write(block.data(), n * 4);
    done += n;
  }
  return path;
}

struct Studio {
  Studio() {
    if (bench::StartEngineLibrary(dir) == nullptr) return;
    bridge.audioPI = true;
    korvan::UniMatrix::bridge = &bridge;
    if (!engine.Load(StereoFile(dir, kTenMinutes))) return;
    studio.fxEditorElement = &element;
    ready = engine.GetLengthSamples() == kTenMinutes;
  }
  ~Studio() { korvan::UniMatrix::bridge = nullptr; }

  testsupport::TempDir dir{"studio-bench"};
  korvan::VandrelLibrary library{VANDREL_PATH};
  korvan::zv_Vandrel bridge{library};
  waveeditor::CSampleRegistry registry;
  waveeditor::CWaveEditorEngine engine{registry};
  ControlElement element{engine};
  korvan::zv_SampleEditor studio;
  bool ready = false;
};

void BM_HandOverOfTenMinutesStereo(benchmark::State& state) {
  Studio s;
  if (!s.ready) {
    state.SkipWithError("the engine library or the wave did not start");
    return;
  }
  for (auto _ : state) {
    if (!s.studio.SyncEditorSample()) state.SkipWithError("nothing was handed over");
  }
  state.counters["x_real_time"] = benchmark::Counter(
      double(state.iterations()) * kTenMinutes / 44100.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HandOverOfTenMinutesStereo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BankSaveAndLoad(benchmark::State& state) {
  const testsupport::TempDir dir("studio-bank-bench");
  korvan::fxbank::Bank bank;
  for (size_t i = 0; i < bank.size(); ++i) bank[i] = "0500 0300 0600 " + std::to_string(i % 5);
  const std::string path = dir / korvan::fxbank::kFileName;
  korvan::fxbank::Bank read;
  for (auto _ : state) {
    if (!korvan::fxbank::Save(path, bank) || !korvan::fxbank::Load(path, read))
      state.SkipWithError("the bank did not go round");
    benchmark::DoNotOptimize(read.data());
  }
}
BENCHMARK(BM_BankSaveAndLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
