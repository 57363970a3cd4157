// The window while a dropped 3-minute MP3 is converted: the conversion runs
// in the ticks of the progress window's 100 ms timer on the window's thread,
// so the longest tick is the longest stall of the window (counter
// stall_max_ms); the whole conversion is the time measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "Vexar_kom/Vexar_kom.h"
#include "media/convert/MP3Decode.h"
#include "media/fixture/Mp3Fixture.h"
#include "shell/handlers/DragsAndDrops.h"
#include "shell/startup/StartUpState.h"
#include "testsupport/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Stands in for the progress window: ShowModal calls the decoder's timer tick back to back until a
// tick calls Beenden, timing each tick. decode must be set before ShowModal is called.
class TimedWindow final : public korvan::IProgressWindow {
 public:
  korvan::MP3Decode* decode = nullptr;
  double longestMs = 0;
  int64_t ticks = 0;

  void Starten(const std::string&) override {}
  void ShowModal() override {
    m_open = true;
    // The loop has no wait between ticks, so the time measured is the ticks' own work.
    while (m_open) {
      const auto start = Clock::now();
      decode->DTimer_Timer();
      // longestMs is never reset, so it holds the longest tick over all iterations.
      longestMs = std::max(longestMs,
                           std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      ++ticks;
    }
  }
  void SetProzent(double) override {}
  void Beenden() override { m_open = false; }
  bool GetCancelClick() const override { return m_cancel; }
  void SetCancelClick(bool c) override { m_cancel = c; }

 private:
  bool m_open = false;
  bool m_cancel = false;
};

// Start drops its callback, so ticks come only from ShowModal's loop.
class NoTimer final : public korvan::IFormTimer {
 public:
  void Start(uint32_t, std::function<void()>) override {}
  void Stop() override {}
};

// Forwards to the linked library's free functions of the same names.
class LinkedConverter final : public korvan::IMp3Converter {
 public:
  int32_t SoundPlay(const std::string& source, int32_t unused,
                    const std::string& destination) override {
    return ::SoundPlay(source.c_str(), unused, destination.c_str());
  }
  int32_t SoundSchritt(int32_t command) override { return ::SoundSchritt(command); }
};

void BM_DroppedMp3Of3Minutes(benchmark::State& state) {
  namespace um = korvan::UniMatrix;
  testsupport::TempDir dir("mp3drop");
  const std::string source = dir.Folder() + "take.mp3";
  if (!mp3fixture::WriteMp3(source, mp3fixture::Sine(180, 44100, 2), 2, 44100)) {
    state.SkipWithError("no MP3");
    return;
  }
  TimedWindow window;
  LinkedConverter converter;
  NoTimer timer;
  korvan::MP3Decode decode(window, converter, timer);
  window.decode = &decode;
  // The global decoder is pointed at this local one for the run and set back to null after the
  // loop.
  um::mp3Decode = &decode;
  um::webWavesFolder = dir.Folder() + "WEBWAVES/";
  for (auto _ : state) {
    const std::string wave = um::ConvertDroppedMp3(source);
    if (wave.empty()) state.SkipWithError("no WAV");
    // The WAV is removed outside the timed part, so each iteration writes it again.
    state.PauseTiming();
    std::remove(wave.c_str());
    state.ResumeTiming();
  }
  um::mp3Decode = nullptr;
  state.counters["stall_max_ms"] = window.longestMs;
  // The tick count is summed over all iterations, so 30 ticks over 3 iterations gives 10 per drop.
  state.counters["ticks_per_drop"] = double(window.ticks) / double(state.iterations());
}
BENCHMARK(BM_DroppedMp3Of3Minutes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
