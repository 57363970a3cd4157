// The sample editor's engine as heard through its sound output: the edit
// buffer, play, stop, loop, position, meters, volume, the metronome and
// tune-A loopers, and saving to WAV.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "EditorSupport.h"
#include "testsupport/WaveBytes.h"

namespace vandrel {
namespace {

using test::Constant;
using test::EngineRig;
using test::Samples;
using test::WaveFileOf;

// Frames [from, to) of interleaved stereo samples all hold `left` and `right`.
::testing::AssertionResult AllFrames(const std::vector<int16_t>& out, size_t from, size_t to,
                                     int left, int right) {
  if (to > out.size() / 2)
    return ::testing::AssertionFailure() << "only " << out.size() / 2 << " frames";
  for (size_t i = from; i < to; ++i) {
    if (std::abs(out[2 * i] - left) > 1 || std::abs(out[2 * i + 1] - right) > 1) {
      return ::testing::AssertionFailure()
             << "frame " << i << " is " << out[2 * i] << ", " << out[2 * i + 1] << " instead of "
             << left << ", " << right;
    }
  }
  return ::testing::AssertionSuccess();
}

std::vector<int16_t> Concat(std::vector<int16_t> a, const std::vector<int16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(SampleEditorEngine, TheEditBufferIsKeptForOneCountAndReplacedForAnother) {
  EngineRig rig;
  SampleEditorEngine& e = rig.engine;
  int16_t* first = rig.Load(Constant(44100, 8000));
  ASSERT_NE(first, nullptr);
  e.EditPlay();
  EXPECT_EQ(e.GetNoStreamedSamples(), 0) << "the first query after a play";
  rig.Pull(4096);
  int16_t* again = nullptr;
  ASSERT_EQ(e.AlocateEditSample(44100, &again), 0);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(e.IsPlaying()) << "the same count does not stop playback";
  EXPECT_TRUE(AllFrames(rig.Pull(2048), 0, 2048, 8000, 8000));
  EXPECT_EQ(e.GetNoStreamedSamples(), 6144);

  int16_t* other = nullptr;
  ASSERT_EQ(e.AlocateEditSample(1000, &other), 0);
  EXPECT_NE(other, nullptr);
  EXPECT_FALSE(e.IsPlaying());
  EXPECT_EQ(e.FrameCount(), 1000);
  EXPECT_TRUE(AllFrames(rig.Pull(2048), 0, 2048, 0, 0));

  // Memory that cannot be had: -1, a null address, no buffer and no frames.
  e.SetBufferAllocator([](size_t) { return std::unique_ptr<int16_t[]>(); });
  int16_t* refused = other;
  EXPECT_EQ(e.AlocateEditSample(2000, &refused), -1);
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(e.Buffer(), nullptr);
  EXPECT_EQ(e.FrameCount(), 0);
  EXPECT_EQ(e.GetNoStreamedSamples(), 0);
  e.EditPlay();
  EXPECT_FALSE(e.IsPlaying());

  // A negative count is refused and changes nothing.
  e.SetBufferAllocator(nullptr);
  ASSERT_EQ(e.AlocateEditSample(500, &other), 0);
  EXPECT_EQ(e.AlocateEditSample(-1, &refused), -1);
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(e.FrameCount(), 500);
  EXPECT_EQ(e.Buffer(), other);
}

TEST(SampleEditorEngine, TwoHundredFramesOrFewerDoNotPlay) {
  const struct {
    int32_t frames;
    bool plays;
  } cases[] = {{200, false}, {201, true}, {0, false}};
  for (const auto& c : cases) {
    EngineRig rig;
    rig.Load(Constant(c.frames, 9000));
    rig.engine.EditPlay();
    EXPECT_EQ(rig.engine.IsPlaying(), c.plays) << c.frames;
    EXPECT_EQ(rig.engine.GetNoStreamedSamples(), 0) << c.frames;
    EXPECT_EQ(rig.sound.OpenedCount(), c.plays ? 1 : 0) << "nothing sounds";
  }
}

// Without loop the position rises, the sound ends with the sample, and the
// first query past the end reports -1 and stops.
TEST(SampleEditorEngine, APlayWithoutLoopRisesThenEnds) {
  EngineRig rig;
  SampleEditorEngine& e = rig.engine;
  rig.Load(Constant(10000, 8000));
  e.EditPlay();
  EXPECT_EQ(e.GetNoStreamedSamples(), 0) << "right after play";
  std::vector<int16_t> out;
  for (int32_t expected : {2048, 4096, 6144, 8192}) {
    out = Concat(out, rig.Pull(2048));
    EXPECT_EQ(e.GetNoStreamedSamples(), expected);
  }
  out = Concat(out, rig.Pull(2048));
  EXPECT_TRUE(AllFrames(out, 0, 10000, 8000, 8000));
  EXPECT_TRUE(AllFrames(out, 10000, out.size() / 2, 0, 0));
  EXPECT_TRUE(e.IsPlaying());
  EXPECT_EQ(e.GetNoStreamedSamples(), -1);
  EXPECT_FALSE(e.IsPlaying());
  EXPECT_TRUE(AllFrames(rig.Pull(4096), 0, 4096, 0, 0));
}

// A looping play wraps at the sample's length; every wrap restarts the voices
// and clears the effects, so each pass sounds like the first (the second
// repeat of the echo, past the loop end, never sounds). A new master tempo
// moves the loop end in time, the beat length staying as it was.
TEST(SampleEditorEngine, ALoopingPlayWrapsAndStartsEachPassAfresh) {
  EngineRig rig;
  SampleEditorEngine& e = rig.engine;
  constexpr int32_t kFrames = 20000;
  rig.Load(Samples(kFrames, 2, [](int32_t i, int) { return int16_t(i < 100 ? 16000 : 0); }));
  EffectChainNode& fx = e.Effects();
  fx.EchoSetTime(0.5);  // one beat: 18900 frames at 140 bpm
  fx.EchoSetFeedback(0.9);
  fx.EchoSetVolume(0.5);
  fx.EchoUse(1);
  e.EditLoop(true);
  e.EditPlay();
  e.GetNoStreamedSamples();
  const std::vector<int16_t> out = rig.Pull(45056);
  EXPECT_NE(out[2 * 18772 + 1], 0) << "the echo sounds inside the pass";

  // The second pass starts where the burst comes again.
  size_t wrap = 0;
  for (size_t i = kFrames - 100; i < kFrames + 100 && wrap == 0; ++i) {
    if (out[2 * i] == out[0] && out[2 * i - 2] == 0) wrap = i;
  }
  ASSERT_NE(wrap, 0u);
  EXPECT_NEAR(static_cast<double>(wrap), kFrames, 1.0);
  int differing = 0;
  for (size_t i = 0; i < 2 * wrap; ++i) differing += std::abs(out[2 * wrap + i] - out[i]) > 1;
  EXPECT_EQ(differing, 0);
  const int32_t position = e.GetNoStreamedSamples();
  EXPECT_NEAR(position, 45056 - 2 * static_cast<double>(wrap), 2.0);
  EXPECT_TRUE(e.IsPlaying());

  rig.tempo.Store(280.0);
  e.MasterTempoChanged(280.0);
  fx.EchoUse(0);
  e.EditPlay();
  const std::vector<int16_t> faster = rig.Pull(24576);
  int bursts = 0;
  for (size_t i = 0; i < faster.size() / 2; ++i)
    bursts += faster[2 * i] != 0 && (i == 0 || faster[2 * i - 2] == 0);
  EXPECT_EQ(bursts, 3) << "a pass of 10000 frames at twice the tempo";
  EXPECT_NEAR(e.BeatLength(), 140.0 / 60.0 * kFrames / 44100.0, 1e-9);
}

// Only positive excursions raise the meters; full scale shows 100 (2/3 of it
// already does), half of it 75.
TEST(SampleEditorEngine, MetersShowPositivePeaks) {
  const struct {
    int16_t left;
    int16_t right;
    double shownLeft;
    double shownRight;
  } cases[] = {
      {32767, 32767, 100.0, 100.0},
      {16384, 16384, 75.0, 75.0},
      {-32768, -32768, 0.0, 0.0},
      {16384, -16384, 75.0, 0.0},
  };
  for (const auto& c : cases) {
    EngineRig rig;
    rig.Load(Samples(44100, 2, [&](int32_t, int ch) { return ch ? c.right : c.left; }));
    rig.engine.EditPlay();
    rig.Pull(4096);
    double left = -1.0, right = -1.0;
    rig.engine.GetEditorVolume(left, right);
    // A steady level alternates between the peak and one decay step.
    EXPECT_NEAR(left, c.shownLeft, 0.01) << c.left;
    EXPECT_NEAR(right, c.shownRight, 0.01) << c.right;
  }
}

// The volume is a gain of sqrt(volume) for the sample and the tune-A tone;
// the metronome keeps its level.
TEST(SampleEditorEngine, VolumeScalesTheSampleAndTheTuneATone) {
  enum class Source { Sample, TuneA, Metronome };
  const struct {
    Source source;
    int expected;
  } cases[] = {{Source::Sample, 8192}, {Source::TuneA, 8192}, {Source::Metronome, 16384}};
  for (const auto& c : cases) {
    EngineRig rig;
    SampleEditorEngine& e = rig.engine;
    rig.Load(Constant(44100, c.source == Source::Sample ? 16384 : 0));
    const std::string wave = WaveFileOf(rig.dir, "tone.wav", Constant(1000, 16384, 1));
    if (c.source == Source::TuneA) {
      e.SetTuneAFile(wave);
      e.EditUseTuneA(true);
    } else if (c.source == Source::Metronome) {
      e.SetMetronomeWave(wave);
      e.EditMetronomUse(true);
    }
    e.EditSetVoulme(0.25);
    e.EditPlay();
    EXPECT_TRUE(AllFrames(rig.Pull(4096), 0, 4096, c.expected, c.expected))
        << static_cast<int>(c.source);
  }
}

// A metronome or tune-A load opens the new file first: a failed load leaves
// the old wave sounding; a good one replaces it (switched off) in the same
// mixer input.
TEST(SampleEditorEngine, FailedLoopLoadsKeepTheOldWave) {
  for (bool metronome : {true, false}) {
    SCOPED_TRACE(metronome ? "metronome" : "tune-A");
    EngineRig rig;
    SampleEditorEngine& e = rig.engine;
    auto load = [&](const std::string& path) {
      metronome ? e.SetMetronomeWave(path) : e.SetTuneAFile(path);
    };
    auto use = [&](bool on) { metronome ? e.EditMetronomUse(on) : e.EditUseTuneA(on); };
    SwitchNode& gate = metronome ? e.MetronomeSwitch() : e.TuneASwitch();
    rig.Load(Constant(44100, 0));
    e.EditPlay();

    use(false);  // no wave yet: the switch stays as it was
    EXPECT_TRUE(gate.IsOn());
    load(WaveFileOf(rig.dir, "a.wav", Constant(500, 8000, 1)));
    EXPECT_FALSE(gate.IsOn()) << "a load switches it off";
    use(true);
    EXPECT_TRUE(AllFrames(rig.Pull(2048), 0, 2048, 8000, 8000));

    testsupport::WriteFile(rig.dir / "empty.wav", testsupport::WaveBytes({}));
    for (const std::string& bad : {rig.dir / "missing.wav", rig.dir / "empty.wav", std::string()})
      load(bad);
    EXPECT_TRUE(gate.IsOn());
    EXPECT_TRUE(AllFrames(rig.Pull(2048), 0, 2048, 8000, 8000));

    load(WaveFileOf(rig.dir, "b.wav", Constant(700, 4000, 1)));
    EXPECT_EQ(e.Mixer().InputCount(), 2u) << "a reload replaces the mixer's input";
    EXPECT_TRUE(AllFrames(rig.Pull(2048), 0, 2048, 0, 0));
    use(true);
    EXPECT_TRUE(AllFrames(rig.Pull(2048), 0, 2048, 4000, 4000));
  }
}

// Saving renders the processed sample stretched by original / new rate;
// before the sample rate is known the beat length is negative and the file
// holds the frame count.
TEST(SampleEditorEngine, SavingWritesTheTimeTunedLength) {
  const struct {
    const char* name;
    bool rateKnown;
    int32_t newRate;
    size_t frames;
  } cases[] = {
      {"new rate 70 of 140", true, 70, 10000},
      {"new rate 280 of 140", true, 280, 2500},
      {"as recorded", true, 140, 5000},
      {"rate not set", false, 70, 5000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EngineRig rig;
    SampleEditorEngine& e = rig.engine;
    int16_t* buffer = nullptr;
    if (c.rateKnown) e.SetEditorSampleRate(44100);
    ASSERT_EQ(e.AlocateEditSample(5000, &buffer), 0);
    const std::vector<int16_t> sine = test::Sine(5000, 441.0, 0.5);
    std::copy(sine.begin(), sine.end(), buffer);
    e.TimeTuneSetNewRate(c.newRate);
    EXPECT_EQ(e.BeatLength() < 0.0, !c.rateKnown);
    const std::string path = rig.dir / "saved.wav";
    e.EditSaveSample(path);
    const testsupport::WaveData saved = testsupport::ReadWaveBytes(testsupport::ReadFile(path));
    ASSERT_EQ(saved.channels, 2);
    EXPECT_EQ(saved.rate, 44100);
    ASSERT_EQ(saved.Frames(), c.frames);
    int peak = 0;
    for (size_t i = saved.samples.size() - 400; i < saved.samples.size(); ++i)
      peak = std::max(peak, std::abs(int{saved.samples[i]}));
    EXPECT_GT(peak, 15000) << "sound to the end";
  }
}

// Saving reads the buffer as it is now: a sample that was never played, or
// a new buffer since the last play, is written, not silence or the old one.
TEST(SampleEditorEngine, SavingWritesTheCurrentBufferWithoutAPlay) {
  EngineRig rig;
  SampleEditorEngine& e = rig.engine;
  rig.Load(Constant(3000, 12000));
  const std::string path = rig.dir / "saved.wav";
  e.EditSaveSample(path);
  EXPECT_TRUE(AllFrames(testsupport::ReadWaveBytes(testsupport::ReadFile(path)).samples, 0, 3000,
                        12000, 12000));
  e.EditPlay();
  rig.Pull(2048);
  rig.Load(Constant(4000, -7000));
  e.EditSaveSample(path);
  const testsupport::WaveData saved = testsupport::ReadWaveBytes(testsupport::ReadFile(path));
  ASSERT_EQ(saved.Frames(), 4000u);
  EXPECT_TRUE(AllFrames(saved.samples, 0, 4000, -7000, -7000));
  EXPECT_EQ(e.GetNoStreamedSamples(), 0) << "a save leaves the engine at the start";
}

// A new rate while playing makes the loop run long (twice the new length)
// until a position query near a sample boundary sets the true length.
TEST(SampleEditorEngine, ANewRateWhilePlayingCorrectsTheLoopAtABoundary) {
  EngineRig rig;
  SampleEditorEngine& e = rig.engine;
  rig.Load(test::Sine(20000, 441.0, 0.5));  // with segment marks to jump between
  e.EditLoop(true);
  e.EditPlay();
  e.GetNoStreamedSamples();
  rig.Pull(8192);
  e.TimeTuneSetNewRate(70);
  const double length = e.BeatLength();
  EXPECT_NEAR(length, 2.0 * 140.0 / 60.0 * 20000 / 44100.0, 1e-9);
  EXPECT_TRUE(e.IsLengthCorrectionPending());
  EXPECT_DOUBLE_EQ(e.LoopPlayer().GetLoopEnd(), 2.0 * length);
  rig.Pull(4096);
  EXPECT_EQ(e.GetNoStreamedSamples(), 10240) << "8192 + 4096 at half speed";
  EXPECT_TRUE(e.IsLengthCorrectionPending()) << "not yet near a boundary";
  rig.Pull(10240);
  EXPECT_EQ(e.GetNoStreamedSamples(), 15360);
  EXPECT_FALSE(e.IsLengthCorrectionPending());
  EXPECT_DOUBLE_EQ(e.LoopPlayer().GetLoopEnd(), length);
}

}  // namespace
}  // namespace vandrel
