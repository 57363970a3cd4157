// One Faden drag step through the scratch surface (the line drawn into the
// memory picture and the whole picture shown on the surface), with the
// scratch library linked in; and the delay of a live scratch step on a
// captured null device: the blocks pulled until the playhead reaches the
// reading's place (counter "blocks"), for a small and a large movement.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Fimbrel/Fimbrel.h"
#include "elements/pictures/RQScratchModul.h"
#include "elements/pictures/ScratchSurface.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/GuiApp.h"
#include "scratch/scratch.h"
#include "testsupport/Files.h"
#include "testsupport/ManualSound.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace {

using namespace korvan;

// The library's routines called directly (linked in, not bound by name).
class LinkedCalls final : public ScratchCalls {
 public:
  // Each drawing and wave routine forwards to the scratch library's function and passes
  // out-parameters by address; the recording, cursor, saving and S routines are empty here.
  int32_t CreateBitmap(int32_t w, int32_t h) override { return scratchCreateBitmap(w, h); }
  void DeleteBitmap() override { scratchDeleteBitmap(); }
  void RGB(int32_t r, int32_t g, int32_t b) override { scratchRGB(r, g, b); }
  void LoadWave(const std::string& p) override { scratchLoadWave(p.c_str()); }
  void DrawWave() override { scratchDrawWave(); }
  void DeleteWave() override { scratchDeleteWave(); }
  void DrawLine(int32_t x, int32_t r) override { scratchDrawLine(x, r); }
  void GetLineUpdate(int32_t& l, int32_t& t, int32_t& r, int32_t& b) override {
    scratchGetLineUpdate(&l, &t, &r, &b);
  }
  void StartFlow(const std::string& p) override { scratchStartFlow(p.c_str()); }
  void DrawFlow(int32_t f, int32_t r, int32_t k, int32_t b) override {
    scratchDrawFlow(f, r, k, b);
  }
  void GetFlowUpdate(int32_t& l, int32_t& t, int32_t& r, int32_t& b) override {
    scratchGetFlowUpdate(&l, &t, &r, &b);
  }
  void StopFlow() override { scratchStopFlow(); }
  void StartAbsoluteCursor(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
  int32_t GetAbsoluteCursorX() override { return 0; }
  void StopAbsoluteCursor() override {}
  int32_t StartRecord(const std::string&) override { return 0; }
  int32_t StopRecord() override { return 0; }
  void SaveAudioStreamWithVolume(const std::string&, const std::string&, const std::string&,
                                 int32_t, int32_t, int32_t) override {}
  void Sinit(const std::string&, int32_t, int32_t, int32_t) override {}
  void Supdate(int32_t) override {}
  void Sclose() override {}
  // Matches the wave written below: 44100 frames x 10 s x 2 channels of 16-bit samples is
  // 1,764,000 bytes, which is 176400 x 10.
  int32_t AWaveDauer(const std::string&) override { return 176400 * 10; }
  void SetCursorPos(int32_t, int32_t) override {}
  // Always down, so every move after the mouse-down reads as a held drag.
  bool LeftButtonDown() override { return true; }
};

std::string TenSecondsStereo() {
  std::vector<int16_t> samples(size_t(44100) * 10 * 2);
  // A sawtooth with values from -10000 to 9999 that steps 37 per sample, so the drawn wave is not
  // flat.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((i * 37) % 20000 - 10000);
  return testsupport::WaveBytes(samples, 2);
}

void BM_FadenDragStep(benchmark::State& state) {
  platform::gfx::ensureGuiApplication();
  testsupport::TempDir dir("scratchbench");
  testsupport::WriteFile(dir / "wave.wav", TenSecondsStereo());
  LinkedCalls calls;
  RQInterface bridge;
  RQTransferbutton d;
  d.buttonname = "SC_SCRATCH";
  d.width = 560, d.height = 120;
  RQScratchModul element(&calls);
  element.CreateElement(d, nullptr, nullptr, nullptr, &bridge);
  element.LoadSample(dir / "wave.wav");
  zv_Scratch& surface = *element.Surface();
  // The button goes down once at the left edge before timing. Each timed step is then a move with
  // the button held, at mid-height of the 120-pixel surface.
  surface.Form_MouseDown(1, 0, 10, 60);
  float x = 10;
  for (auto _ : state) {
    // Steps of 7 pixels from 10 reach 549, then 556, then jump back to 10, so x stays inside the
    // 560-pixel width.
    x = x >= 550 ? 10 : x + 7;
    surface.Form_MouseMove(1, 0, x, 60);
  }
  element.UnloadAll();
}
BENCHMARK(BM_FadenDragStep)->Unit(benchmark::kMicrosecond);

void BM_LiveStepDelayInBlocks(benchmark::State& state) {
  testsupport::TempDir dir("scratchlive");
  testsupport::WriteFile(dir / "wave.wav", TenSecondsStereo());
  testsupport::CapturedSoundOutputs sound;
  const auto pixels = int32_t(state.range(0));
  double blocks = 0;
  for (auto _ : state) {
    // Each iteration starts the live scratch afresh and closes it at the end, so every reading
    // begins from the same start.
    Sinit((dir / "wave.wav").c_str(), 0, 1000, 32767);
    Supdate(pixels);
    int32_t pulled = 0;
    do {
      sound.Pull();
      ++pulled;
    } while (fimbrel::BlocksBehind() >= pulled && pulled < 10000);
    blocks = pulled;
    Sclose();
  }
  // The counter reports the count of the last iteration, not an average.
  state.counters["blocks"] = blocks;
}
// Movements of 5 and 200 pixels: the small and the large step.
BENCHMARK(BM_LiveStepDelayInBlocks)->Arg(5)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
