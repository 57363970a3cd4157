// The chord player: stroke timing, tempo-bound effects, looping, and the
// hand-over of changes to a feeder that pulls while they are made.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "dsp/voices/ChordPlayer.h"
#include "testsupport/Files.h"
#include "testsupport/ManualSound.h"
#include "testsupport/TempDir.h"
#include "testsupport/ThreadAllocations.h"
#include "testsupport/WaveBytes.h"

namespace vandrel {
namespace {

class ChordPlayerTest : public ::testing::Test {
 protected:
  // A mono sample of `frames` frames from a WAV file.
  std::unique_ptr<SamplePlayer> Sample(const std::vector<int16_t>& samples) {
    const std::string path = dir / ("s" + std::to_string(++m_files) + ".wav");
    testsupport::WriteFile(path, testsupport::WaveBytes(samples));
    auto player = std::make_unique<SamplePlayer>();
    player->SetFilePath(path.c_str());
    return player;
  }

  // Pulls the graph by hand for `frames` frames at `bpm`, the first block
  // with a restart, in blocks of 1024; `after` sees each block's end.
  template <class After>
  std::vector<StereoFrame> Pull(ChordPlayer& p, int64_t frames, double bpm, After&& after) {
    std::vector<StereoFrame> out(static_cast<size_t>(frames));
    StreamBlock block;
    block.sampleRate = 44100.0;
    block.SetTimeFactor(bpm / 60.0);
    for (int64_t at = 0; at < frames; at += 1024) {
      block.begin = out.data() + at;
      block.end = out.data() + std::min<int64_t>(frames, at + 1024);
      const int64_t n = block.Frames();
      p.Graph().Process(block);
      after(at + n);
      block.Advance(n);
    }
    return out;
  }
  std::vector<StereoFrame> Pull(ChordPlayer& p, int64_t frames, double bpm) {
    return Pull(p, frames, bpm, [](int64_t) {});
  }

  testsupport::CapturedSoundOutputs sound;
  testsupport::TempDir dir{"chords"};

 private:
  int m_files = 0;
};

TEST_F(ChordPlayerTest, EffectLengthsFollowTheTempo) {
  struct Case {
    double bpm;
    int32_t eighth;
    int32_t sixteenth;
  };
  for (const Case& c : {Case{120, 11025, 5512}, Case{140, 9450, 4725}}) {
    EXPECT_EQ(ChordPlayer::EighthFrames(c.bpm), c.eighth);
    EXPECT_EQ(ChordPlayer::SixteenthFrames(c.bpm), c.sixteenth);
    auto effects = ChordPlayer::EffectsForTempo(c.bpm);
    auto* swell = dynamic_cast<EnvelopeEffect*>(effects[0].Get());
    auto* decay = dynamic_cast<EnvelopeEffect*>(effects[1].Get());
    ASSERT_TRUE(swell && decay && effects[2].Get()->IsId(ChordPlayer::kVibrato));
    // Half way to the target after an eighth (a sixteenth) note.
    EXPECT_NEAR(std::pow(1.0 - swell->Rate(), c.eighth), 0.5, 1e-3);
    EXPECT_NEAR(std::pow(1.0 - decay->Rate(), c.sixteenth), 0.5, 1e-3);
    EXPECT_FALSE(swell->IsEnabled());
  }
}

// A 1-beat stroke at beat 2, 120 bpm: it sounds from frame 44100 and falls
// from frame 66150 on, at the gain of 0.5 and the stroke volume 1 / 1.8.
TEST_F(ChordPlayerTest, AStrokeSoundsFromItsFrameAndReleasesAtItsEnd) {
  ChordPlayer p;
  p.SetTempo(120);
  p.SetSound(Sample(std::vector<int16_t>(200000, 16384)));
  p.AddStroke(2.0, 1.0, 1.0);
  const auto out = Pull(p, 70000, 120);
  const float level = 0.5f * 0.5f * 0.5555555702727522f;
  EXPECT_LT(std::fabs(out[44099].left), 1e-20f);
  EXPECT_FLOAT_EQ(out[44100].left, level);
  EXPECT_FLOAT_EQ(out[66149].right, level);
  EXPECT_FLOAT_EQ(out[66150].left, level);
  EXPECT_NEAR(out[66250].left, level * std::pow(0.997f, 100.0f), 1e-5f);
  EXPECT_EQ(p.GetLength(), 3.0);
}

TEST_F(ChordPlayerTest, PlayRewindsAndLoopingRestartsTheVoices) {
  ChordPlayer p;
  std::vector<int16_t> ramp(100000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i % 20000);
  p.SetSound(Sample(ramp));
  p.AddStroke(0.0, 1.0, 4.0);
  p.SetLoopStart(0.0);
  p.SetLoopEnd(4.0);
  p.SetLoopEnabled(true);
  // 4 beats at 140 bpm are 75600 frames; three loops.
  double highest = 0.0;
  const auto out =
      Pull(p, 3 * 75600 + 500, 140, [&](int64_t) { highest = std::max(highest, p.GetPlayPos()); });
  EXPECT_GT(highest, 3.9);
  EXPECT_LE(highest, 4.0);
  // The ramp starts again at each jump (within a frame of where it would).
  const float perFrame = 0.5f * 0.5555555702727522f / 32768.0f;
  for (int64_t jump : {75600, 2 * 75600})
    for (int64_t k = 2; k < 400; k += 7)
      EXPECT_NEAR(out[jump + k].left, out[k].left, 3.5f * perFrame) << jump << " " << k;

  EXPECT_GT(p.GetPlayPos(), 0.0);
  p.Play(true);
  EXPECT_EQ(p.GetPlayPos(), 0.0);
  p.Play(false);
}

TEST_F(ChordPlayerTest, ATempoChangeSwitchesEveryEffectOff) {
  ChordPlayer p;
  p.SetSound(Sample(std::vector<int16_t>(100000, 8000)));
  p.AddStroke(0.0, 1.0, 4.0);
  p.SetNodeSetting1(true);
  p.SetNodeSetting2(true);
  p.SetNodeSetting3(true);
  Pull(p, 2048, 140);
  ASSERT_EQ(p.Voices().Count(), 1u);
  const auto enabled = [&](size_t i) {
    VoiceEffect* e = p.Voices().Voice(0).Effect(i);
    if (auto* env = dynamic_cast<EnvelopeEffect*>(e)) return env->IsEnabled();
    return dynamic_cast<VibratoEffect*>(e)->IsEnabled();
  };
  ASSERT_EQ(p.Voices().Voice(0).EffectCount(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(enabled(i)) << i;

  p.SetTempo(120);
  StreamBlock next;
  std::vector<StereoFrame> frames(64);
  next.sampleRate = 44100.0;
  next.SetTimeFactor(2.0);
  next.begin = frames.data();
  next.end = frames.data() + frames.size();
  p.Graph().Process(next);
  ASSERT_EQ(p.Voices().Count(), 1u);  // the voice plays on
  EXPECT_EQ(p.Voices().Voice(0).EffectCount(), 3u);
  for (int32_t id = 1; id <= 3; ++id) EXPECT_FALSE(p.IsEffectOn(id));
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(enabled(i)) << i;
}

TEST_F(ChordPlayerTest, ACloneRendersTheSameWithoutAnOutput) {
  ChordPlayer p;
  p.SetSound(Sample(std::vector<int16_t>(50000, 12000)));
  p.AddStroke(1.0, 2.0, 1.0);
  p.AddStroke(2.0, 0.5, 2.0);
  std::unique_ptr<ChordPlayer> copy(static_cast<ChordPlayer*>(p.Clone()));
  EXPECT_FALSE(copy->HasOutput());
  copy->Play(true);  // only rewinds
  const std::string a = dir / "a.wav";
  const std::string b = dir / "b.wav";
  EXPECT_EQ(p.RenderToWave(a, 44100 * 2, 140), 88200u);
  EXPECT_EQ(copy->RenderToWave(b, 44100 * 2, 140), 88200u);
  const auto wa = testsupport::ReadWaveBytes(testsupport::ReadFile(a));
  EXPECT_EQ(wa.channels, 2);
  EXPECT_EQ(wa.Frames(), 88200u);
  EXPECT_EQ(wa.samples, testsupport::ReadWaveBytes(testsupport::ReadFile(b)).samples);
  // The first stroke starts one beat in: 18900 frames at 140 bpm.
  EXPECT_EQ(wa.samples[2 * 18899], 0);
  EXPECT_NE(wa.samples[2 * 18900], 0);
}

// Strokes, sound, tempo, effects and loop change every few milliseconds
// while another thread pulls the output as fast as it can; that thread
// never allocates. Built with ThreadSanitizer it reports nothing.
TEST_F(ChordPlayerTest, ListsReplacedWhileNoFeederRunsAreFreedAtOnce) {
  // Stopped, a copy without output, and stopped again after playing: edits
  // leave no replaced list behind, however many there are.
  ChordPlayer stopped;
  stopped.SetSound(Sample(std::vector<int16_t>(3000, 9000)));
  const std::unique_ptr<ChordPlayer> copy(static_cast<ChordPlayer*>(stopped.Clone()));
  ChordPlayer played;
  played.Play(true);
  played.Play(false);
  for (ChordPlayer* p : {&stopped, copy.get(), &played}) {
    Pull(*p, 1024, 120.0);  // the list pulled last is held
    for (int i = 0; i < 50; ++i) p->AddStroke(i * 0.25, 1.0, 0.25);
    p->SetTempo(90.0);
    EXPECT_EQ(p->RetiredLists(), 0u);
  }
  // What was edited last is what plays.
  const std::vector<StereoFrame> out = Pull(*copy, 44100, 90.0);
  EXPECT_TRUE(
      std::any_of(out.begin(), out.end(), [](const StereoFrame& f) { return f.left != 0.0f; }));
}

TEST_F(ChordPlayerTest, ChangesWhilePlayingReachTheFeederWithoutRacesOrAllocation) {
  ChordPlayer p;
  p.SetSound(Sample(std::vector<int16_t>(30000, 9000)));
  p.Play(true);
  std::atomic<bool> done{false};
  std::atomic<int64_t> pulls{0};
  std::atomic<int64_t> loud{0};
  std::thread feeder([&] {
    std::vector<int16_t> out(2 * 1024);
    testsupport::t_countAllocations = true;
    while (!done.load()) {
      if (sound.Pull(out.data(), 1024)) {
        pulls.fetch_add(1);
        for (int16_t s : out)
          if (s != 0) {
            loud.fetch_add(1);
            break;
          }
      }
    }
    testsupport::t_countAllocations = false;
  });
  for (int i = 0; i < 200; ++i) {
    p.AddStroke((i % 16) * 0.25, 1.0 + (i % 5) * 0.1, 0.5 + (i % 3));
    if (i % 7 == 0) p.SetTempo(100 + i % 60);
    p.SetNodeSetting1(i % 2 == 0);
    p.SetNodeSetting2(i % 3 == 0);
    p.SetNodeSetting3(i % 5 == 0);
    p.SetLoopEnd(1.0 + i % 4);
    p.SetLoopEnabled(i % 11 != 0);
    if (i % 13 == 0) p.SetSoundReversed(i % 2 == 0);
    if (i % 17 == 0) p.ClearStrokes();
    if (i % 50 == 0) p.SetSound(Sample(std::vector<int16_t>(20000, -7000 + i)));
    if (i % 40 == 0) p.Play(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Let the feeder play the last state for a while.
  const int64_t before = pulls.load();
  while (pulls.load() < before + 20) std::this_thread::yield();
  done.store(true);
  feeder.join();
  p.Play(false);
  EXPECT_GT(pulls.load(), 20);
  EXPECT_GT(loud.load(), 0);
  EXPECT_EQ(testsupport::countedAllocations.load(), 0);
}

}  // namespace
}  // namespace vandrel
