/*
 * Checks SpeachForm's handling of the speech control's text-done event against a host that records
 * each call and a timer that only stores its callback. The first two tests call
 * DirectSS1_TextDataDone directly: after plain speaking only the play button goes idle, while
 * after rendering to a file the wave is inserted once and the saving flag is cleared. The last
 * test drives the real speech control end to end, so it is skipped when the engine is not
 * available.
 */
#include "media/players/SpeachForm.h"

#include <gtest/gtest.h>

#include "media/DirectSS.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace korvan {
namespace {

// Records each host call as text so that the tests can compare the exact order in which the form
// calls the host.
class RecordingVoiceGenerator final : public ISpeechHost {
 public:
  bool saving = false, speaking = true;
  std::vector<std::string> calls;
  // Distinct button numbers (play 11, stop 12, context 7) let a recorded "state 11" or "unlock 7"
  // show which button the form touched.
  int32_t PLAY_I() override { return 11; }
  int32_t STOP_I() override { return 12; }
  int32_t CONTEXT_I() override { return 7; }
  bool isSaving() override { return saving; }
  void SetSaving(bool s) override { saving = s; }
  void SetSpeaking(bool s) override { speaking = s; }
  void SetButtonStateSilent(int32_t e, const std::string& state) override {
    calls.push_back("state " + std::to_string(e) + " " + state);
  }
  void InsertNewWav() override { calls.push_back("InsertNewWav"); }
  void UnlockButton(int32_t e) override { calls.push_back("unlock " + std::to_string(e)); }
  // It records itself and then throws; the tests reach their checks only if the event handler
  // contains the exception.
  void ZeigeZeiger() override {
    calls.push_back("ZeigeZeiger");
    throw std::runtime_error("a failing step");  // the next step still runs
  }
};

// Keeps the callback without ever calling it, so the test decides when a tick happens.
class NoTimer final : public IFormTimer {
 public:
  bool running = false;
  std::function<void()> tick;
  void Start(uint32_t, std::function<void()> t) override {
    running = true;
    tick = std::move(t);
  }
  void Stop() override { running = false; }
};

TEST(SpeachForm, AnEventAfterSpeakingAloudOnlyIdlesThePlayButton) {
  RecordingVoiceGenerator vg;
  NoTimer timer;
  SpeachForm form(vg, timer);
  form.DirectSS1_TextDataDone(0, 0, 0);
  EXPECT_EQ(vg.calls, (std::vector<std::string>{"state 11 passive"}));
  EXPECT_FALSE(vg.speaking);
}

TEST(SpeachForm, AnEventAfterRenderingInsertsOneWave) {
  RecordingVoiceGenerator vg;
  NoTimer timer;
  SpeachForm form(vg, timer);
  // With saving set, the event counts as the end of a render rather than of speech aloud.
  vg.saving = true;
  form.DirectSS1_TextDataDone(0, 0, 0);
  EXPECT_EQ(vg.calls, (std::vector<std::string>{"state 11 passive", "InsertNewWav", "unlock 7",
                                                "unlock 11", "unlock 12", "ZeigeZeiger"}));
  EXPECT_FALSE(vg.saving);
  vg.calls.clear();
  // The first event cleared saving, so this one takes the speaking path.
  form.DirectSS1_TextDataDone(0, 0, 0);  // a second event inserts nothing
  EXPECT_EQ(vg.calls, (std::vector<std::string>{"state 11 passive"}));
}

TEST(SpeachForm, HelloRendersOnceThroughTheControl) {
  if (!platform::media::DirectSS::EngineAvailable())
    GTEST_SKIP() << "no espeak-ng voice data on this machine";
  testsupport::TempDir dir("speachform");
  RecordingVoiceGenerator vg;
  NoTimer timer;
  SpeachForm form(vg, timer);
  form.Load();
  EXPECT_TRUE(timer.running);
  vg.saving = true;
  form.DirectSS1().SetFileName(dir / "vgTemp.wav");
  std::string text = "hello";
  form.DirectSS1().Speak(text);
  form.DirectSS1().WaitIdle();
  timer.tick();  // the timer hands the event over
  // A second tick with no new event must not insert again, so the count at the next check stays at
  // 1.
  timer.tick();
  EXPECT_EQ(std::count(vg.calls.begin(), vg.calls.end(), "InsertNewWav"), 1);
  const testsupport::WaveData wave =
      testsupport::ReadWaveBytes(testsupport::ReadFile(dir / "vgTemp.wav"));
  EXPECT_EQ(wave.rate, 22050);
  EXPECT_GT(wave.Frames(), 0u);
  form.Unload();
  EXPECT_FALSE(timer.running);
  EXPECT_FALSE(form.IsLoaded());
}

}  // namespace
}  // namespace korvan
