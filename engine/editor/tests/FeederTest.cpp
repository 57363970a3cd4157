// What the sound output's feeder does while the user interface works the
// engine: it allocates nothing, and it shares nothing with the user
// interface except through atomic values and rendering switched off.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "EditorSupport.h"
#include "audio/SoundOutput.h"
#include "testsupport/ThreadAllocations.h"

namespace vandrel {
namespace {

using test::Constant;
using test::EngineRig;
using test::Sine;
using test::WaveFileOf;

// Everything that sounds at once: five harmonizer voices, time and tune, the
// vocoder, every effect, the metronome and tune-A, looping.
void EverythingOn(EngineRig& rig) {
  SampleEditorEngine& e = rig.engine;
  rig.Load(Sine(3 * 44100, 330.0, 0.4));
  e.EditLoop(true);
  for (int interval : SampleEditorEngine::kHarmonizerIntervals) e.AddHarmonizerVoice(interval);
  e.UseHarmonizer(true);
  e.TimeTuneSetNewRate(100);
  e.TimeTuneSetTune(3.0);
  e.TimeTuneUse(true);
  e.VocoderSetSound(WaveFileOf(rig.dir, "voice.wav", Sine(30000, 180.0, 0.5, 1)));
  e.VocoderUse(true);
  EffectChainNode& fx = e.Effects();
  fx.EQSetFader(4, 0.9);
  fx.PowerSweepSetTime(0.5);
  fx.ChorusSetSpeed(0.4);
  fx.ChorusSetDrive(0.3);
  fx.EchoSetTime(0.25);
  fx.EchoSetVolume(0.4);
  fx.ReverbSetVolume(0.3);
  for (int on : {1}) {
    fx.EQUse(on);
    fx.PowerSweepUse(on);
    fx.OverdriveUse(on);
    fx.ChorusUse(on);
    fx.EchoUse(on);
    fx.ReverbUse(on);
  }
  e.SetMetronomeWave(WaveFileOf(rig.dir, "click.wav", Constant(3000, 3000, 1)));
  e.SetTuneAFile(WaveFileOf(rig.dir, "a.wav", Sine(1000, 440.0, 0.2, 1)));
  e.EditMetronomUse(true);
  e.EditUseTuneA(true);
}

TEST(Feeder, AllocatesNothingWhilePlaying) {
  EngineRig rig;
  EverythingOn(rig);
  SampleEditorEngine& e = rig.engine;
  e.EditPlay();
  std::vector<int16_t> room(2 * 8192);
  auto pull = [&](unsigned frames) {
    testsupport::t_countAllocations = true;
    const bool pulled = rig.sound.Pull(room.data(), frames);
    testsupport::t_countAllocations = false;
    EXPECT_TRUE(pulled);
  };
  // Several passes of the loop, a volume from 0 (a restart), tempo changes.
  for (int round = 0; round < 40; ++round) {
    pull(round % 3 == 0 ? 8192 : 2048);
    if (round == 10) e.EditSetVoulme(0.0);
    if (round == 12) e.EditSetVoulme(0.5);
    if (round == 20) e.TimeTuneSetNewRate(160);
    e.GetNoStreamedSamples();
  }
  EXPECT_EQ(testsupport::countedAllocations.load(), 0);
  int peak = 0;
  for (int16_t s : room) peak = std::max(peak, std::abs(int{s}));
  EXPECT_GT(peak, 0) << "it did play";
}

// The feeder on a thread of its own (a null device on its clock) while the
// user interface changes everything it may change during playback.
TEST(Feeder, RunsBesideTheUserInterface) {
  EngineRig rig;
  // In place of the rig's captured output (which puts its own opener back).
  platform::SetSoundOutputOpener(
      [](const platform::SoundOutputFormat& format, platform::SoundPullCallback& producer) {
        return platform::OpenNullSoundOutput(format, producer, platform::NullClock::RealTime);
      });
  EverythingOn(rig);
  SampleEditorEngine& e = rig.engine;
  e.EditPlay();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  const int32_t frames = 3 * 44100;
  auto pulled = [&] { return e.Output().Dac().Output()->FramesPulled(); };
  for (int round = 0; pulled() < 12 * 2048 && std::chrono::steady_clock::now() < deadline;
       ++round) {
    const int interval = SampleEditorEngine::kHarmonizerIntervals[round % 5];
    if (round % 2) {
      e.RemoveHarmonizerVoice(interval);
    } else {
      e.AddHarmonizerVoice(interval);
    }
    e.UseHarmonizer(round % 7 != 0);
    e.TimeTuneSetTune(round % 13 - 6);
    e.TimeTuneSetNewRate(90 + round % 80);
    e.VocoderUse(round % 3 != 0);
    e.VocoderSetContour((round % 10) / 10.0);
    e.EditSetVoulme((round % 4) / 3.0);
    e.Effects().EchoSetTime((round % 8) / 8.0);
    e.EditMetronomUse(round % 2 == 0);
    e.EditLoop(round % 5 != 0);
    int16_t* buffer = nullptr;
    e.AlocateEditSample(frames, &buffer);  // the same count: playback goes on
    double left = 0.0, right = 0.0;
    e.GetEditorVolume(left, right);
    e.GetSweepSliderValue(0.5);
    if (e.GetNoStreamedSamples() == -1 || round % 50 == 49) e.EditPlay();
    if (round % 200 == 199) e.VocoderSetSound(rig.dir / "voice.wav");
  }
  EXPECT_GE(pulled(), 12u * 2048) << "the feeder ran";
  e.EditStop();
}

}  // namespace
}  // namespace vandrel
