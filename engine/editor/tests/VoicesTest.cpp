// The sample editor's voices: reads at a tempo and a pitch of their own,
// segment marks, the voice maps with the harmonizer and the vocoder.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EditorSupport.h"
#include "dsp/voices/VoiceReads.h"
#include "editor/SegmentMarks.h"
#include "editor/SourceNode.h"
#include "editor/VoiceMap.h"
#include "testsupport/SignalNodes.h"

namespace vandrel {
namespace {

using test::Constant;
using test::EngineRig;
using test::Samples;
using test::Sine;
using test::WaveFileOf;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Mixes a map block by block until its voices end; answers every frame.
std::vector<StereoFrame> MixAll(VoiceMap& map, size_t limit = 1 << 20) {
  std::vector<StereoFrame> out;
  std::vector<StereoFrame> block(VoiceMap::kMixFrames);
  for (;;) {
    map.ApplySettings();
    const int32_t got = map.MixToFrames(block.data(), VoiceMap::kMixFrames);
    out.insert(out.end(), block.begin(), block.begin() + got);
    if (got < VoiceMap::kMixFrames || out.size() > limit) return out;
  }
}

int32_t StepOf(VoiceMap& map) { return map.Voices().begin()->second.step; }

TEST(Voices, IncrementAndRatioOneCopyTheSampleExactly) {
  const auto sample =
      Samples(5000, 2, [](int32_t i, int c) { return static_cast<int16_t>(i * 37 - 20000 * c); });
  VoiceMap map(2);
  map.InsertVoice(1.0f);
  map.Attach(sample.data(), 5000);
  const std::vector<StereoFrame> out = MixAll(map);
  ASSERT_EQ(out.size(), 5000u);
  int wrong = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    wrong +=
        out[i].left != sample[2 * i] / 32768.0f || out[i].right != sample[2 * i + 1] / 32768.0f;
  }
  EXPECT_EQ(wrong, 0);
}

// Tempo (the increment) and pitch (the tune) change apart: the voice lasts
// frame count / increment frames, and a 441 Hz sine comes out at 441 Hz x
// the tune factor.
TEST(Voices, TimeAndTuneSetDurationAndPitchApart) {
  const double fifth = SampleEditorEngine::TuneFactor(7);
  const struct {
    const char* name;
    double semitones;
    double increment;
    int32_t step;
    size_t frames;
    double hz;
  } cases[] = {
      {"as recorded", 0.0, 1.0, 0x10000, 44100, 441.0},
      {"tune +12 at the same tempo", 12.0, 1.0, 0x20000, 44100, 882.0},
      {"new rate 70 of 140", 0.0, 0.5, 0x10000, 88200, 441.0},
      {"a fifth up, half as fast again", 7.0, 1.5, static_cast<int32_t>(fifth * 65536.0), 29400,
       441.0 * fifth},
      {"an octave down", -12.0, 1.0, 0x8000, 44100, 220.5},
  };
  const std::vector<int16_t> sample = Sine(44100, 441.0, 0.5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VoiceMap map(2);
    map.InsertVoice(1.0f);
    map.Attach(sample.data(), 44100);
    map.SetFactor(SampleEditorEngine::TuneFactor(c.semitones));
    map.SetIncrement(c.increment);
    map.ApplySettings();
    EXPECT_EQ(StepOf(map), c.step);
    const std::vector<StereoFrame> out = MixAll(map);
    EXPECT_EQ(out.size(), c.frames);
    const size_t middle = out.size() / 2 - 4096;
    EXPECT_GT(testsupport::LevelAt(out, middle, 8192, c.hz), 0.4);
    EXPECT_GT(testsupport::LevelAt(out, middle, 8192, c.hz, true), 0.4);
    if (c.hz != 441.0) {
      EXPECT_LT(testsupport::LevelAt(out, middle, 8192, 441.0), 0.05);
    }
  }
}

// Whatever the step, the increment or the marks, every read stays inside the
// sample (an exactly sized block: a read past it is an error of its own) and
// the head never leaves 0 .. frame count.
TEST(Voices, ReadsNeverLeaveTheSample) {
  const struct {
    const char* name;
    int32_t step;
    double increment;
    std::vector<int32_t> marks;
  } cases[] = {
      {"negative increment", 0x10000, -0.75, {0, 400, 800, 1200}},
      {"negative step", -0x18000, 1.0, {0, 400, 800, 1200}},
      {"largest step, faster", 0x1FFFF, 3.0, {0, 400, 2900}},
      {"no step", 0, 1.0, {0, 300, 600}},
      {"marks past the end", 0x20000, 0.25, {0, 1000, 100000}},
      {"a segment longer than the sample", 0x18000, 0.1, {0, 5000}},
      {"one mark", 0x20000, 1.0, {10}},
      {"no marks, slower", 0x10000, 0.5, {}},
      {"increment not a number", 0x14000, kNaN, {0, 500, 1000}},
  };
  constexpr int32_t kCount = 3000;
  for (int channels : {1, 2}) {
    const std::vector<int16_t> sample = Constant(kCount, 1000, channels);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (channels == 2 ? ", stereo" : ", mono"));
      RateReader reader;
      reader.SetSample(sample.data(), kCount, &c.marks);
      reader.step = c.step;
      reader.SetIncrement(c.increment);
      std::vector<int16_t> out(512 * 2);
      int outside = 0;
      for (int block = 0; block < 40; ++block) {
        const int32_t got = ReadVoice(reader, out.data(), 512, channels);
        for (int32_t i = 0; i < got * channels; ++i) outside += out[i] < 990 || out[i] > 1000;
        EXPECT_GE(reader.position, 0);
        EXPECT_LE(reader.position, kCount);
        if (got == 0) break;
      }
      EXPECT_EQ(outside, 0);
    }
  }
}

// A ratio times the tune factor is halved into the step (8 reads at 2);
// beyond what a step holds it reads at the largest step; below 0, or not a
// number, at no step.
TEST(Voices, TuneFactorsBeyondTheStepAreClamped) {
  const struct {
    float factor;
    int32_t step;
  } cases[] = {{static_cast<float>(kInfinity), 0x1FFFF},
               {8.0f, 0x20000},
               {-2.0f, 0},
               {static_cast<float>(kNaN), 0},
               {SampleEditorEngine::TuneFactor(1e6), 0x1FFFF},
               {SampleEditorEngine::TuneFactor(-1e6), 0}};
  for (const auto& c : cases) {
    VoiceMap map(1);
    map.InsertVoice(1.0f);
    map.SetFactor(c.factor);
    map.ApplySettings();
    EXPECT_EQ(StepOf(map), c.step) << c.factor;
  }
}

TEST(SegmentMarks, OnePeriodApartAndNeverCloserThan200Frames) {
  // 441 Hz: exactly 100 frames a period; the first candidate 200 frames on
  // matches perfectly and later equal matches do not displace it.
  for (int channels : {1, 2}) {
    const std::vector<int16_t> sine = Sine(20000, 441.0, 0.5, channels);
    std::vector<int32_t> marks;
    FindSegmentMarks(sine.data(), 20000, channels == 2, marks);
    ASSERT_GT(marks.size(), 90u);
    EXPECT_EQ(marks[0], 100);
    for (size_t i = 1; i < marks.size(); ++i) ASSERT_EQ(marks[i] - marks[i - 1], 200) << i;
  }
  // A tone rising from 80 to 900 Hz (periods of 551 down to 49 frames):
  // every segment between the shortest and the longest.
  const auto chirp = Samples(60000, 1, [](int32_t i, int) {
    const double phase = 6.283185307179586 * (80.0 * i + 820.0 * i * i / 120000.0) / 44100.0;
    return static_cast<int16_t>(12000.0 * std::sin(phase));
  });
  std::vector<int32_t> marks;
  FindSegmentMarks(chirp.data(), 60000, false, marks);
  ASSERT_GT(marks.size(), 10u);
  for (size_t i = 1; i < marks.size(); ++i) {
    EXPECT_GE(marks[i] - marks[i - 1], kShortestSegment);
    EXPECT_LT(marks[i] - marks[i - 1], kLongestSegment);
  }
  // Silence, and channels that cancel, have no rising crossing: no marks.
  const std::vector<int16_t> cancelling = Samples(
      5000, 2, [](int32_t i, int c) { return static_cast<int16_t>((i % 7 - 3) * (c ? -1 : 1)); });
  FindSegmentMarks(cancelling.data(), 5000, true, marks);
  EXPECT_TRUE(marks.empty());
}

TEST(SegmentMarks, ASearchOverSilencePicksTheLastCandidate) {
  const struct {
    std::vector<double> mismatches;
    size_t picked;
  } cases[] = {
      {{kNaN, kNaN, kNaN, kNaN}, 3},  // silence throughout the window
      {{0.5, 0.2, 0.2, 0.3}, 1},      // the first of equals
      {{0.5, kNaN, 0.4}, 2},          // anything counts as smaller than silence
      {{kNaN, 0.1, 0.7}, 1},         {{0.9}, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PickSegmentEnd(c.mismatches.data(), c.mismatches.size()), c.picked);
}

// With fewer than two marks a voice runs without jumps: a pitched head ends
// at the end of the sample, a slower one too.
TEST(Voices, ShortOrSilentSamplesReadWithoutJumps) {
  const struct {
    double semitones;
    double increment;
    size_t frames;
  } cases[] = {{12.0, 1.0, 150}, {0.0, 0.5, 300}, {0.0, 2.0, 150}};
  const std::vector<int16_t> silence = Constant(300, 0);
  for (const auto& c : cases) {
    VoiceMap map(2);
    map.InsertVoice(1.0f);
    map.Attach(silence.data(), 300);
    EXPECT_TRUE(map.Marks().empty());
    map.SetFactor(SampleEditorEngine::TuneFactor(c.semitones));
    map.SetIncrement(c.increment);
    EXPECT_EQ(MixAll(map).size(), c.frames) << c.semitones << " " << c.increment;
  }
}

// The harmonizer's five intervals; voices go into the maps of the path in
// use only while it is on.
TEST(Voices, HarmonizerSlotsAndVoices) {
  EngineRig rig;
  SampleEditorEngine& e = rig.engine;
  SourceNode& source = e.Source();
  const float seventh = SampleEditorEngine::HarmonizerRatio(7);
  EXPECT_NEAR(seventh, std::pow(2.0, 7.0 / 12.0), 1e-6);

  e.AddHarmonizerVoice(3);  // no such slot
  for (int s = 0; s < SampleEditorEngine::kHarmonizerSlots; ++s)
    EXPECT_EQ(e.HarmonizerSlot(s), -1.0f);

  e.AddHarmonizerVoice(7);  // while off: only the slot
  EXPECT_EQ(e.HarmonizerSlot(3), seventh);
  EXPECT_EQ(source.EditStereoMap().VoiceCount(), 1u);

  e.UseHarmonizer(true);
  for (VoiceMap* map : {&source.EditMonoMap(), &source.EditStereoMap()}) {
    EXPECT_TRUE(map->HasVoice(seventh));
    EXPECT_EQ(map->VoiceCount(), 2u);
  }
  e.AddHarmonizerVoice(-12);  // while on: at once
  EXPECT_TRUE(source.EditStereoMap().HasVoice(0.5f));

  e.UseHarmonizer(false);  // the voices go, the slots stay
  EXPECT_EQ(source.EditStereoMap().VoiceCount(), 1u);
  EXPECT_EQ(e.HarmonizerSlot(0), 0.5f);
  e.RemoveHarmonizerVoice(7);
  EXPECT_EQ(e.HarmonizerSlot(3), -1.0f);
  e.UseHarmonizer(true);
  EXPECT_EQ(source.EditStereoMap().VoiceCount(), 2u);
}

TEST(Voices, VocoderSoundsLoadSwitchAndRoute) {
  EngineRig rig;
  SampleEditorEngine& e = rig.engine;
  SourceNode& source = e.Source();
  e.VocoderUse(true);  // no sound yet: nothing changes
  EXPECT_FALSE(source.IsVocoderOn());

  const std::string first = WaveFileOf(rig.dir, "first.wav", Constant(3000, 500, 1));
  const std::string second = WaveFileOf(rig.dir, "second.wav", Constant(4000, 500, 2), 2);
  testsupport::WriteFile(rig.dir / "broken.wav", "RIFF....WAVE");
  e.VocoderSetSound(first);
  ASSERT_TRUE(source.HasVocoderSound());
  EXPECT_EQ(source.VocoderMap().FrameCount(), 3000);
  e.VocoderSetSound(rig.dir / "broken.wav");  // a failed load keeps the old sound
  e.VocoderSetSound(rig.dir / "missing.wav");
  EXPECT_EQ(source.VocoderMap().FrameCount(), 3000);
  EXPECT_EQ(&source.VocoderMap(), &source.VocoderMonoMap());

  e.VocoderUse(true);
  EXPECT_TRUE(source.IsVocoderOn());
  e.UseHarmonizer(true);
  e.AddHarmonizerVoice(5);  // into the vocoder's maps while it is on
  EXPECT_TRUE(source.VocoderStereoMap().HasVoice(SampleEditorEngine::HarmonizerRatio(5)));
  EXPECT_EQ(source.EditStereoMap().VoiceCount(), 1u);

  e.VocoderSetSound(second);
  EXPECT_EQ(&source.VocoderMap(), &source.VocoderStereoMap());
  EXPECT_EQ(source.VocoderMap().FrameCount(), 4000);
  EXPECT_EQ(source.VocoderMonoMap().FrameCount(), 0) << "no map keeps the closed sound";

  e.VocoderSetSound("");  // no sound: off
  EXPECT_FALSE(source.HasVocoderSound());
  EXPECT_FALSE(source.IsVocoderOn());
  e.VocoderUse(true);
  EXPECT_FALSE(source.IsVocoderOn());
}

// A vocoder sound that ends inside a block leaves the rest of that block's
// second input silent; the next block finds no frame and starts it again.
TEST(Voices, AVocoderSoundThatEndsInsideABlockStartsAgainInTheNext) {
  EngineRig rig;
  SourceNode& source = rig.engine.Source();
  const std::vector<int16_t> edit = Sine(20000, 441.0, 0.5);
  source.AttachEditSample(edit.data(), 20000);
  const std::string sound = WaveFileOf(rig.dir, "sound.wav", Sine(3000, 200.0, 0.5, 1));
  rig.engine.VocoderSetSound(sound);
  rig.engine.VocoderUse(true);
  std::vector<StereoFrame> frames(2048);
  std::vector<int32_t> positions;
  for (int block = 0; block < 4; ++block) {
    StreamBlock b;
    b.sampleRate = 44100.0;
    b.restart = block == 0;
    b.begin = frames.data();
    b.end = frames.data() + frames.size();
    source.Process(b);
    EXPECT_EQ(b.Frames(), 2048) << "the vocoder keeps every frame";
    positions.push_back(source.VocoderMap().FirstPosition());
  }
  EXPECT_EQ(positions, (std::vector<int32_t>{2048, 3000, 2048, 3000}));
}

}  // namespace
}  // namespace vandrel
