// The voice generator's speech: loading a speech text file; rendering 1,000
// characters into a wave file; and the pause of the user interface on
// VG_PLAY, which makes a fresh speech control each time before the text is
// handed to the control's worker.
#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>

#include "media/DirectSS.h"
#include "media/FormTimer.h"
#include "media/players/SpeachForm.h"
#include "screens/recording/SpeechText.h"
#include "testsupport/TempDir.h"

namespace {

class NoTimer : public korvan::IFormTimer {
 public:
  void Start(uint32_t, std::function<void()>) override {}
  void Stop() override {}
};

std::string Words(size_t characters) {
  const std::string sentence = "The robot voice reads this line for the benchmark. ";
  std::string text;
  while (text.size() < characters) text += sentence;
  text.resize(characters);
  return text;
}

void BM_SpeechTextLoad(benchmark::State& state) {
  testsupport::TempDir dir("speech-bench");
  korvan::SpeechText speech;
  speech.text = Words(1000);
  const std::string path = dir.Folder() + "speech.txt";
  if (!korvan::WriteSpeechTextFile(path, speech)) {
    state.SkipWithError("cannot write the speech file");
    return;
  }
  for (auto _ : state) {
    std::optional<korvan::SpeechText> read = korvan::ReadSpeechTextFile(path);
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_SpeechTextLoad);

void BM_SpeechRender1000Characters(benchmark::State& state) {
  if (!platform::media::DirectSS::EngineAvailable()) {
    state.SkipWithError("no speech engine data");
    return;
  }
  testsupport::TempDir dir("speech-bench");
  platform::media::DirectSS control;
  control.SetFileName(dir.Folder() + "render.wav");
  std::string text = Words(1000);
  for (auto _ : state) {
    control.Speak(text);
    control.WaitIdle();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
}
BENCHMARK(BM_SpeechRender1000Characters)->Unit(benchmark::kMillisecond);

// What VG_PLAY does on the user-interface thread: the form made afresh, the
// voice and values set, the text handed over. The speech itself runs on the
// control's worker (here into a file, so no sound device is needed) and is
// waited for outside the timing.
void BM_SpeechPlayPause(benchmark::State& state) {
  testsupport::TempDir dir("speech-bench");
  korvan::ISpeechHost host;
  NoTimer timer;
  korvan::SpeachForm form(host, timer);
  std::string text = "Play Your Music Loud!";
  for (auto _ : state) {
    form.Unload();
    form.Load();
    platform::media::DirectSS& control = form.DirectSS1();
    control.SelectVoice(2);
    control.SetSpeed(265);
    control.SetPitch(50);
    control.SetVolume(100);
    control.SetVolume2(50);
    control.SetFileName(dir.Folder() + "play.wav");
    control.Speak(text);
    state.PauseTiming();
    control.WaitIdle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SpeechPlayPause)->Unit(benchmark::kMicrosecond);

}  // namespace
