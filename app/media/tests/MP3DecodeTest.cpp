/*
 * Checks the MP3 decoder against a scripted progress window, converter and timer, and once against
 * the outside library on real files. The window's modal run calls the decoder's timer handler in a
 * loop, so each StartFile runs to its end inside ShowModal with no event loop. The converter
 * answers each step from a queue, and every bar the decoder reports is recorded for comparison.
 * The caller reads the result from the window's cancel flag, which the tests show set after a
 * Cancel press, a refused source, a conversion that never starts and an undecodable file. Rig
 * builds the three parts and points the window back at the decoder.
 */
#include "media/convert/MP3Decode.h"

#include <gtest/gtest.h>

#include <deque>

#include "media/fixture/Mp3Fixture.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace korvan {
namespace {

// A progress window whose modal run ticks the decoder's timer itself until
// the decoder closes it, or presses Cancel once the bar reaches cancelAt.
class ScriptedWindow final : public IProgressWindow {
 public:
  // Must be set before ShowModal runs, as the loop calls the decoder through it.
  MP3Decode* decode = nullptr;
  double cancelAt = 2.0;  // never
  bool cancel = false;
  int shows = 0, ends = 0, ticks = 0;
  std::string title;
  std::vector<double> bars;

  void Starten(const std::string& t) override {
    title = t;
    cancel = false;
  }
  void ShowModal() override {
    ++shows;
    m_open = true;
    // The cap ends a run whose decoder never closes the window. The bar check comes before the
    // tick, so Cancel is pressed only after the decoder has reported a bar at or above cancelAt.
    while (m_open && ticks < 100000) {
      if (!bars.empty() && bars.back() >= cancelAt) {
        cancel = true;  // Cancel_Click
        break;
      }
      ++ticks;
      decode->DTimer_Timer();
    }
    // Also covers leaving by Cancel or by the cap, where Beenden was never called.
    m_open = false;
  }
  void SetProzent(double f) override { bars.push_back(f); }
  void Beenden() override {
    ++ends;
    m_open = false;
  }
  bool GetCancelClick() const override { return cancel; }
  void SetCancelClick(bool c) override { cancel = c; }

 private:
  bool m_open = false;
};

class ScriptedConverter final : public IMp3Converter {
 public:
  // What SoundPlay answers. With 1 the tests see the window shown, while 0 and 2000 leave the
  // decoder idle with no window.
  int32_t started = 1;
  std::deque<int32_t> progress;  // answers of the steps; 1000 once empty
  std::vector<std::string> calls;
  int32_t steps = 0;

  int32_t SoundPlay(const std::string& source, int32_t, const std::string& dest) override {
    calls.push_back("SoundPlay " + source);
    return started;
  }
  // Command 1000 ends the conversion. Any other command counts as one step and takes the next
  // queued answer, or 1000 once ended or once the queue is empty.
  int32_t SoundSchritt(int32_t command) override {
    if (command == 1000) {
      calls.push_back("end");
      m_ended = true;
      return 1000;
    }
    ++steps;
    if (m_ended || progress.empty()) return 1000;
    const int32_t v = progress.front();
    progress.pop_front();
    return v;
  }

 private:
  bool m_ended = false;
};

// Records only whether it runs and at what interval. It never calls the callback, so every tick
// comes from ScriptedWindow::ShowModal.
class RecordingTimer final : public IFormTimer {
 public:
  bool running = false;
  uint32_t interval = 0;
  void Start(uint32_t ms, std::function<void()>) override {
    running = true;
    interval = ms;
  }
  void Stop() override { running = false; }
};

// Members are destroyed in reverse order, so decode goes before the window, timer and converters
// it holds references to.
struct Rig {
  ScriptedWindow window;
  RecordingTimer timer;
  std::unique_ptr<IMp3Converter> bound;
  ScriptedConverter scripted;
  std::unique_ptr<MP3Decode> decode;

  explicit Rig(bool real = false) {
    if (real) bound = BoundMp3Converter();
    // With real set, the decoder uses the bound outside library, otherwise the scripted converter.
    decode = std::make_unique<MP3Decode>(window, real ? *bound : scripted, timer);
    window.decode = decode.get();
  }
  // StartFile; answers the cancel flag.
  bool Start(const std::string& source, const std::string& dest) {
    bool withProgress = true;
    decode->StartFile(source, dest, withProgress);
    return window.cancel;
  }
};

// Missing, 9-byte and 10-byte sources. Only the last reaches SoundPlay and the window. The refused
// ones return with the cancel flag set, and every case ends unloaded, with the timer stopped and
// progress at 1000.
TEST(MP3Decode, SourcesOfNineBytesOrLessAreNotHandedOn) {
  testsupport::TempDir dir("mp3decode");
  struct Case {
    std::string name;
    int bytes;  // -1: no file
    bool handedOn;
  } cases[] = {{"none.mp3", -1, false}, {"nine.mp3", 9, false}, {"ten.mp3", 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bytes >= 0) testsupport::WriteFile(dir / c.name, std::string(c.bytes, 'x'));
    Rig rig;
    // One step answers 500, then the empty queue answers 1000 and the ten-byte run finishes
    // normally.
    rig.scripted.progress = {500};
    const bool cancelled = rig.Start(dir / c.name, dir / "out.wav");
    EXPECT_EQ(!rig.scripted.calls.empty(), c.handedOn);
    EXPECT_EQ(rig.window.shows, c.handedOn ? 1 : 0);
    EXPECT_EQ(cancelled, !c.handedOn);
    EXPECT_FALSE(rig.decode->IsLoaded());
    EXPECT_FALSE(rig.timer.running);
    EXPECT_EQ(rig.decode->Progress(), 1000);
  }
}

TEST(MP3Decode, AConversionThatDoesNotStartShowsNoWindow) {
  testsupport::TempDir dir("mp3decode");
  testsupport::WriteFile(dir / "a.mp3", std::string(100, 'x'));
  // Both answers mean the conversion did not start.
  for (int32_t answer : {0, 2000}) {
    Rig rig;
    rig.scripted.started = answer;
    EXPECT_TRUE(rig.Start(dir / "a.mp3", dir / "a.wav"));
    EXPECT_EQ(rig.window.shows, 0);
    EXPECT_TRUE(rig.decode->IsLoaded());  // loaded and idle until the next start
    // The timer is still started at 100 ms although no window is shown.
    EXPECT_EQ(rig.timer.interval, 100u);
    rig.decode->DTimer_Timer();  // idle: no step
    EXPECT_EQ(rig.scripted.steps, 0);
  }
}

TEST(MP3Decode, TicksStepSixTimesAndShowTheThirdAnswer) {
  testsupport::TempDir dir("mp3decode");
  testsupport::WriteFile(dir / "a.mp3", std::string(100, 'x'));
  Rig rig;
  // The first tick: three steps for the bar (300), three more (600). The
  // second: 900 on the bar, then 1200, taken as the end.
  rig.scripted.progress = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200};
  EXPECT_FALSE(rig.Start(dir / "a.mp3", dir / "a.wav"));
  EXPECT_EQ(rig.window.title, "MP3 Decode");
  // Each bar is a step answer divided by 1000: 300 gives 0.3 and 900 gives 0.9, and the end is
  // reported as 1.0.
  EXPECT_EQ(rig.window.bars, (std::vector<double>{0.3, 0.9, 1.0}));
  EXPECT_EQ(rig.window.ticks, 3);  // the third tick's steps answer 1000 and close
  EXPECT_EQ(rig.window.ends, 1);
  EXPECT_FALSE(rig.decode->IsLoaded());
  EXPECT_FALSE(rig.decode->ProgressMode());
}

TEST(MP3Decode, CancelEndsTheConversionAndSetsTheFlag) {
  testsupport::TempDir dir("mp3decode");
  testsupport::WriteFile(dir / "a.mp3", std::string(100, 'x'));
  Rig rig;
  // The first tick's steps answer 100, 200 and 400, so the bar reads 0.4, equal to cancelAt, and
  // three more steps take 500, 550 and 600. Before the next tick the window sees 0.4 and presses
  // Cancel.
  rig.scripted.progress = {100, 200, 400, 500, 550, 600, 700};
  rig.window.cancelAt = 0.4;
  EXPECT_TRUE(rig.Start(dir / "a.mp3", dir / "a.wav"));
  EXPECT_EQ(rig.scripted.calls.back(), "end");
  // The conversion is ended through SoundSchritt(1000), but the window was left by the Cancel
  // press, not closed by the decoder.
  EXPECT_EQ(rig.window.ends, 0);
  EXPECT_EQ(rig.decode->Progress(), 1000);
}

// The outside library bound by name, on real files.
TEST(MP3Decode, DecodesThroughTheOutsideLibrary) {
  testsupport::TempDir dir("mp3decode");
  // Two seconds of mono at 48 kHz. The output is 44100 Hz stereo, so about 88200 frames, with one
  // 1152-sample MP3 frame of tolerance.
  ASSERT_TRUE(mp3fixture::WriteMp3(dir / "tone.mp3", mp3fixture::Sine(2.0, 48000, 1), 1, 48000));
  {
    Rig rig(true);
    EXPECT_FALSE(rig.Start(dir / "tone.mp3", dir / "tone.wav"));
    const testsupport::WaveData wave =
        testsupport::ReadWaveBytes(testsupport::ReadFile(dir / "tone.wav"));
    EXPECT_EQ(wave.rate, 44100);
    EXPECT_EQ(wave.channels, 2);
    EXPECT_NEAR(static_cast<double>(wave.Frames()), 88200, 1152);
    EXPECT_FALSE(rig.window.bars.empty());
  }
  // Cancelled at 40 %: no file.
  ASSERT_TRUE(mp3fixture::WriteMp3(dir / "long.mp3", mp3fixture::Sine(30.0, 44100, 2), 2, 44100));
  {
    Rig rig(true);
    rig.window.cancelAt = 0.4;
    EXPECT_TRUE(rig.Start(dir / "long.mp3", dir / "long.wav"));
    EXPECT_GE(rig.window.bars.back(), 0.4);
    EXPECT_LT(rig.window.bars.back(), 1.0);
    // After a cancel, neither the output nor its .decoding working file remains.
    EXPECT_FALSE(testsupport::Exists(dir / "long.wav"));
    EXPECT_FALSE(testsupport::Exists(dir / "long.wav.decoding"));
  }
  // Not an MP3: the window closes at the end, the flag tells the caller, no file.
  testsupport::WriteFile(dir / "bad.mp3", std::string(3000, 'z'));
  {
    Rig rig(true);
    EXPECT_TRUE(rig.Start(dir / "bad.mp3", dir / "bad.wav"));
    EXPECT_EQ(rig.window.ends, 1);
    EXPECT_FALSE(testsupport::Exists(dir / "bad.wav"));
  }
}

}  // namespace
}  // namespace korvan
