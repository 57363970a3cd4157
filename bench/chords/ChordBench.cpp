// The chord player's costs: voices mixed per second by the sequencer, one
// feeder pass against the time its block plays, and the owner's side of a
// change up to the first block that plays it. Inputs are made before the
// timed loops; the output is a manual null device pulled by the benchmark.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundOutput.h"
#include "dsp/graph/EventTree.h"
#include "dsp/graph/Sequencer.h"
#include "dsp/voices/ChordPlayer.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace {

constexpr int kStrokes = 64;

std::vector<int16_t> Saw(size_t frames) {
  std::vector<int16_t> s(frames);
  for (size_t i = 0; i < frames; ++i) s[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
  return s;
}

// Installs a manual null device for the life of the object.
struct ManualOutputs {
  ManualOutputs()
      : previous(platform::SetSoundOutputOpener(
            [](const platform::SoundOutputFormat& f, platform::SoundPullCallback& p) {
              return platform::OpenNullSoundOutput(f, p, platform::NullClock::Manual);
            })) {}
  ~ManualOutputs() { platform::SetSoundOutputOpener(previous); }
  platform::SoundOutputOpener previous;
};

// A chord player with a long saw sound and 64 overlapping strokes at
// different pitches, playing.
struct PlayingChord {
  explicit PlayingChord(int strokes) {
    const std::string path = dir / "saw.wav";
    testsupport::WriteFile(path, testsupport::WaveBytes(Saw(10 * 44100)));
    auto sound = std::make_unique<vandrel::SamplePlayer>();
    sound->SetFilePath(path.c_str());
    player.SetSound(std::move(sound));
    for (int i = 0; i < strokes; ++i) player.AddStroke(0.0625 * i, 0.5 + 0.02 * i, 16.0);
    player.SetLoopEnd(16.0);
    player.SetLoopEnabled(true);
    player.Play(true);
  }
  ~PlayingChord() { player.Play(false); }
  platform::SoundOutputStream& Stream() { return *player.Output()->Dac().Output(); }

  ManualOutputs outputs;
  testsupport::TempDir dir{"chord-bench"};
  vandrel::ChordPlayer player;
};

// Voice frames mixed per second: 64 voices at different pitches, blocks of
// 2048 frames; the voices restart every 4 beats.
void BM_SequencerVoices(benchmark::State& state) {
  vandrel::VoiceSound sound;
  sound.samples = Saw(10 * 44100);
  sound.frameCount = static_cast<int32_t>(sound.samples.size());
  vandrel::EventTree tree;
  tree.groups.push_back({0.0, 400.0, {}, &sound});
  for (int i = 0; i < kStrokes; ++i) {
    vandrel::SequenceEvent e;
    e.length = 100.0;
    e.rate = 0.5 + 0.02 * i;
    tree.groups[0].events.push_back(e);
  }
  vandrel::EventTreeCursor cursor;
  cursor.Attach(&tree);
  vandrel::VoiceList voices(kStrokes);
  vandrel::SequencerNode sequencer;
  sequencer.SetCursor(&cursor);
  sequencer.SetVoices(&voices);
  std::vector<vandrel::StereoFrame> frames(2048);
  vandrel::StreamBlock block;
  block.sampleRate = 44100.0;
  block.SetTimeFactor(2.0);
  int64_t voiceFrames = 0;
  for (auto _ : state) {
    block.begin = frames.data();
    block.end = frames.data() + frames.size();
    block.restart = block.time >= 4.0;
    if (block.restart) block.SetTime(0.0);
    sequencer.Process(block);
    voiceFrames += static_cast<int64_t>(voices.Count()) * 2048;
    block.Advance(2048);
    benchmark::DoNotOptimize(frames.data());
  }
  state.SetItemsProcessed(voiceFrames);
}
BENCHMARK(BM_SequencerVoices);

// One feeder pass over the whole chord graph with 64 strokes sounding, as a
// share of the time its block plays (1.0 = all of it).
void BM_ChordFeederBlock(benchmark::State& state) {
  PlayingChord chord(kStrokes);
  chord.player.SetNodeSetting1(true);
  chord.player.SetNodeSetting3(true);
  platform::SoundOutputStream& stream = chord.Stream();
  stream.PullNow(4);  // every stroke has started
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) stream.PullNow(1);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double budget = vandrel::OutputNode::kHalfBufferFrames / 44100.0;
  state.counters["budget_share"] = seconds / (static_cast<double>(state.iterations()) * budget);
}
BENCHMARK(BM_ChordFeederBlock);

// A stroke added on the owner's thread up to the end of the first feeder
// pass that plays it (the list rebuilt and published, taken, the voice
// started). A real output adds the wait for its next pull, at most one block.
void BM_ChangeToFirstBlock(benchmark::State& state) {
  const int strokes = static_cast<int>(state.range(0));
  PlayingChord chord(strokes);
  platform::SoundOutputStream& stream = chord.Stream();
  stream.PullNow(1);
  int i = 0;
  for (auto _ : state) {
    chord.player.AddStroke(chord.player.GetPlayPos() + 0.5, 1.0 + 0.01 * (i++ % 50), 0.25);
    stream.PullNow(1);
    state.PauseTiming();
    if (i % 64 == 0) {
      chord.player.ClearStrokes();
      for (int s = 0; s < strokes; ++s) chord.player.AddStroke(0.0625 * s, 0.5 + 0.02 * s, 16.0);
    }
    state.ResumeTiming();
  }
  state.counters["block_ms"] = 1000.0 * vandrel::OutputNode::kHalfBufferFrames / 44100.0;
}
BENCHMARK(BM_ChangeToFirstBlock)->Arg(16)->Arg(kStrokes);

}  // namespace
