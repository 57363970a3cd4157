#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "synth/StepNodes.h"
#include "synth/SynthGraph.h"
#include "synth/WaveOutput.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace wendrak {
namespace {

// A graph pulled block by block the way its player pulls it.
struct GraphFixture {
  GraphFixture() {
    for (int i = 0; i < StepTable::kSteps; ++i) graph.table.entries[i].pitch = i + 1;
    frames.resize(8192);
  }
  // Pulls `n` frames from the recorder at the graph's own time.
  vandrel::StreamBlock Pull(int n, bool restart = false) {
    vandrel::StreamBlock block;
    block.begin = frames.data();
    block.end = block.begin + n;
    block.sampleRate = kSampleRate;
    block.timeFactor = kStepsPerSecond;
    block.restart = restart;
    graph.recorder.Process(block);
    return block;
  }
  // The step whose note sounds now: its saw increment is that pitch's.
  uint32_t Increment() { return graph.voices.First().Sound().saw1.increment; }
  uint32_t IncrementOf(int pitch) {
    VoicePair probe;
    probe.NoteOn(pitch, 2000);
    return probe.First().Sound().saw1.increment;
  }
  SynthGraph graph;
  std::vector<vandrel::StereoFrame> frames;
};

TEST(StepSequencer, BlockAtZeroStartsOnlyStepZeroAndStepOneStartsAtFrame4725) {
  GraphFixture f;
  f.Pull(2048);
  EXPECT_EQ(f.graph.table.index, 1);
  EXPECT_EQ(f.Increment(), f.IncrementOf(1));
  f.Pull(2048);
  EXPECT_EQ(f.graph.table.index, 1);  // up to frame 4096
  f.Pull(628);                        // up to frame 4724
  EXPECT_EQ(f.graph.table.index, 1);
  f.Pull(1);  // frame 4724: step 1 starts at 4725.0002
  EXPECT_EQ(f.graph.table.index, 1);
  f.Pull(1);
  EXPECT_EQ(f.graph.table.index, 2);
  EXPECT_EQ(f.Increment(), f.IncrementOf(2));
}

TEST(StepSequencer, JumpIntoAStepStartsItsNoteAtOnce) {
  GraphFixture f;
  vandrel::StreamBlock block;
  block.begin = f.frames.data();
  block.end = block.begin + 16;
  block.sampleRate = kSampleRate;
  block.timeFactor = kStepsPerSecond;
  block.SetTime(3.5);
  block.restart = true;
  f.graph.sequencer.Process(block);
  EXPECT_EQ(f.graph.table.index, 4);
  EXPECT_EQ(f.Increment(), f.IncrementOf(4));
  EXPECT_GT(f.graph.voices.First().Sound().filter.envelope.value.Get(), 0xF0000000u);
  EXPECT_EQ(block.end, block.begin + 16);
}

TEST(LoopNode, LoopEndInsideABlockRestartsTheBarInThatBlock) {
  GraphFixture f;
  int pulled = 0;
  while (pulled + 2048 < 75600) {
    f.Pull(2048);
    pulled += 2048;
  }
  EXPECT_EQ(f.graph.table.index, 16);
  EXPECT_EQ(static_cast<int>(f.graph.clock.BlockStartTime()), 15);
  const vandrel::StreamBlock block = f.Pull(2048);  // holds frame 75600
  EXPECT_EQ(block.end, block.begin + 2048);
  EXPECT_EQ(f.graph.table.index, 1);  // step 0 started again
  EXPECT_EQ(f.Increment(), f.IncrementOf(1));
  f.Pull(2048);
  EXPECT_LT(f.graph.clock.BlockStartTime(), 1.0);
}

TEST(RecorderNode, TakeStopsAtItsLimitAndRestartsFromStepZero) {
  GraphFixture f;
  f.Pull(3000);
  f.graph.recorder.SetLimit(5000);
  ASSERT_TRUE(f.graph.recorder.Start());
  f.graph.Restart();
  f.Pull(4096);
  EXPECT_EQ(f.graph.clock.BlockStartTime(), 0.0);
  f.Pull(4096);
  EXPECT_FALSE(f.graph.recorder.Recording());
  EXPECT_EQ(f.graph.recorder.Latest()->recorded.load(), 5000);
  f.Pull(4096);
  EXPECT_EQ(f.graph.recorder.Latest()->recorded.load(), 5000);
  // A limit of 0 ends the take at its first block with nothing in it.
  f.graph.recorder.SetLimit(0);
  ASSERT_TRUE(f.graph.recorder.Start());
  f.Pull(100);
  EXPECT_FALSE(f.graph.recorder.Recording());
  EXPECT_EQ(f.graph.recorder.Latest()->recorded.load(), 0);
  // Limits stay within what a WAV file can size.
  f.graph.recorder.SetLimit(-5);
  EXPECT_EQ(f.graph.recorder.Limit(), 0);
}

// A take filled with known values, as the feeder leaves it.
Take* MakeTake(int frames, int16_t value) {
  Take* take = new Take(frames, 1);
  for (int i = 0; i < 2 * frames; ++i) take->values[i] = value;
  take->recorded.store(frames);
  return take;
}

TEST(WaveOutput, FadesTheLast128FramesOrWhatThereIs) {
  testsupport::TempDir dir;
  struct Case {
    int frames;
    int faded;  // values
  };
  for (const Case c : {Case{300, 256}, Case{10, 20}, Case{1, 2}}) {
    std::unique_ptr<Take> take(MakeTake(c.frames, 1000));
    const std::string name = dir / "take.wav";
    ASSERT_TRUE(WriteTakeFile(take.get(), name.c_str()));
    const testsupport::WaveData wave = testsupport::ReadWaveBytes(testsupport::ReadFile(name));
    ASSERT_EQ(wave.channels, 2);
    ASSERT_EQ(wave.samples.size(), 2u * c.frames);
    const size_t first = wave.samples.size() - c.faded;
    for (size_t i = 0; i < first; ++i) ASSERT_EQ(wave.samples[i], 1000);
    for (size_t i = first; i < wave.samples.size(); ++i) {
      ASSERT_EQ(wave.samples[i], 1000 * static_cast<int>(c.faded - (i - first)) / 256) << i;
    }
    EXPECT_EQ(wave.samples.back(), 1000 / 256);
  }
}

TEST(WaveOutput, NamesAndFailures) {
  testsupport::TempDir dir;
  std::unique_ptr<Take> take(MakeTake(200, -7));
  struct Case {
    std::string name;
    bool written;
  };
  const Case cases[] = {
      {dir / "a.wav", true},
      {dir / "LOOP.WAV", true},  // any case of the extension
      {(dir / "b.wav").replace(dir.Folder().size() - 1, 1, "\\"), true},
      {dir / "c.wv", false},
      {".wa", false},
      {"", false},
      {"take.wav", false},  // no folder
      {dir / "missing/d.wav", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteTakeFile(take.get(), c.name.c_str()), c.written) << c.name;
  }
  EXPECT_TRUE(testsupport::Exists(dir / "b.wav"));
  // A file that cannot be created: refused, what is there stays.
  std::filesystem::create_directory(dir / "e.wav");
  EXPECT_FALSE(WriteTakeFile(take.get(), (dir / "e.wav").c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "e.wav"));
  EXPECT_FALSE(WriteTakeFile(nullptr, nullptr));
}

}  // namespace
}  // namespace wendrak
