/*
 * Checks SynthVoice, its MixerStage and VoicePair through their setters and the fields exposed by
 * Sound(). The tests cover envelope divisors held at 1 or more, detune and note pitches scaling
 * the oscillator increments, and retriggering that resets the envelopes but keeps the phases. They
 * also check that rendering to a mono wave file matches samples rendered one by one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "synth/SynthVoice.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace wendrak {
namespace {

TEST(SynthVoice, FreshVoiceIsSilentUntilItsFirstNote) {
  SynthVoice voice;
  // A voice that was never retriggered must give exactly 0 on every sample.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(voice.RenderSample(), 0) << i;
}

TEST(SynthVoice, DivisorOneEnvelopeEndsAfterOneStepAndZeroDivisorActsAsOne) {
  // Divisor 0 must be stored as 1, so both passes expect the same divisor and the same 500 silent
  // samples.
  for (uint32_t divisor : {1u, 0u}) {
    SynthVoice voice;
    voice.SetBase1(5000000);
    voice.SetBase2(7000000);
    voice.SetCutoff(65535);
    voice.SetFilterDecay(divisor);
    voice.SetAmplitudeDecay(100000);
    voice.Retrigger();
    EXPECT_EQ(voice.Sound().filter.envelope.divisor.Get(), 1u);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(voice.RenderSample(), 0) << divisor << " " << i;
  }
  DecayEnvelope e;
  e.SetDivisor(0);
  e.Retrigger();
  EXPECT_EQ(e.Step(), 0u);  // no division by zero
}

TEST(SynthVoice, PitchModDivisorNeverWrapsToZero) {
  SynthVoice voice;
  // Saw1 gets value + 1 and saw2 half of that, so 9 gives 10 and 5; 0xFFFFFFFF would wrap to 0 and
  // must still end at 1 or more.
  voice.SetPitchModDecay(0xFFFFFFFFu);
  EXPECT_GE(voice.Sound().saw1.modulation.divisor.Get(), 1u);
  voice.SetPitchModDecay(9);
  EXPECT_EQ(voice.Sound().saw1.modulation.divisor.Get(), 10u);
  EXPECT_EQ(voice.Sound().saw2.modulation.divisor.Get(), 5u);
}

TEST(MixerStage, ModesAndBalance) {
  struct Case {
    int16_t mode;
    uint16_t balance;
    int32_t s1, s2, expected;
  };
  // Saw 1 is weighted by 65535 - balance and saw 2 by balance, so 0x8000 gives 32767 and 32768.
  // Mode 0 subtracts the weighted saws, and modes 4, 7 and -1 add them. Modes 1 and 2 XOR and AND
  // them, and mode 3 multiplies them after shifting each down 14 bits.
  const Case cases[] = {
      {4, 0x8000, 100, 50, 32767 * 100 + 32768 * 50},
      {7, 0x8000, 100, 50, 32767 * 100 + 32768 * 50},
      {-1, 0x8000, 100, 50, 32767 * 100 + 32768 * 50},
      {0, 0, 100, 50, 65535 * 100},
      {4, 0, 100, 50, 65535 * 100},
      {0, 65535, 100, 50, -65535 * 50},
      {0, 0x8000, 100, 50, 32767 * 100 - 32768 * 50},
      {1, 0x8000, 3, 1, (32767 * 3) ^ 32768},
      {2, 0x8000, 3, 1, (32767 * 3) & 32768},
      {3, 0x8000, 100, 50, ((32767 * 100) >> 14) * ((32768 * 50) >> 14)},
  };
  for (const Case& c : cases) {
    MixerStage m;
    m.mode = c.mode;
    m.balance = c.balance;
    EXPECT_EQ(m.Mix(c.s1, c.s2), c.expected) << c.mode << " " << c.balance;
  }
}

TEST(SynthVoice, DetuneScalesTheBaseIncrements) {
  SynthVoice voice;
  voice.SetBase1(1000000);
  voice.SetBase2(3000000);
  EXPECT_EQ(voice.Sound().saw1.increment.Get(), 1000000u);
  // Detune 1200 doubles both increments and -1200 halves them, each time from the base that was
  // set last.
  voice.SetDetune(1200);
  EXPECT_EQ(voice.Sound().saw1.increment.Get(), 2000000u);
  EXPECT_EQ(voice.Sound().saw2.increment.Get(), 6000000u);
  voice.SetDetune(-1200);
  EXPECT_EQ(voice.Sound().saw1.increment.Get(), 500000u);
}

TEST(VoicePair, StepAndSawPitchesAreSemitonesAndOctaves) {
  VoicePair pair;
  pair.sawPitch1 = 2;
  pair.sawPitch2 = 3;
  // A sawPitch2 one above sawPitch1 puts saw2 an octave up: 5356535 is twice 2678267 plus
  // rounding. The second argument becomes the filter envelope divisor.
  pair.NoteOn(1, 1000);
  const uint32_t at1 = pair.First().Sound().saw1.increment;
  EXPECT_EQ(at1, 2678267u);  // 27.5 Hz
  EXPECT_EQ(pair.First().Sound().saw2.increment.Get(), 5356535u);
  EXPECT_EQ(pair.First().Sound().filter.envelope.divisor.Get(), 1000u);
  pair.NoteOn(13, 1000);
  // Step 13 is 12 steps above step 1, so the increment doubles within one unit.
  EXPECT_NEAR(pair.First().Sound().saw1.increment.Get(), 2.0 * at1, 1.0);
  pair.NoteOn(0, 5);  // no note: nothing changes
  EXPECT_EQ(pair.First().Sound().filter.envelope.divisor.Get(), 1000u);
}

TEST(SynthVoice, RetriggerKeepsThePhases) {
  SynthVoice voice;
  voice.SetBase1(123456789);
  voice.SetBase2(987654);
  voice.Retrigger();
  for (int i = 0; i < 777; ++i) voice.RenderSample();
  const uint32_t p1 = voice.Sound().saw1.phase, p2 = voice.Sound().saw2.phase;
  // Retrigger restores both envelopes to full scale but leaves the phases where 777 samples left
  // them. The next sample adds the increment with unsigned wraparound.
  voice.Retrigger();
  EXPECT_EQ(voice.Sound().saw1.phase.Get(), p1);
  EXPECT_EQ(voice.Sound().saw2.phase.Get(), p2);
  EXPECT_EQ(voice.Sound().amplitude.value.Get(), 0xFFFFFFFFu);
  EXPECT_EQ(voice.Sound().filter.envelope.value.Get(), 0xFFFFFFFFu);
  voice.RenderSample();
  EXPECT_EQ(voice.Sound().saw1.phase.Get(), p1 + 123456789u);
}

TEST(SynthVoice, RendersToAMonoWaveFile) {
  testsupport::TempDir dir;
  const std::string name = (dir / "voice.wav");
  auto setUp = [](SynthVoice& v) {
    v.SetBase1(3000000);
    v.SetBase2(4500000);
    v.SetCutoff(40000);
    v.SetFilterDecay(3000);
    v.SetAmplitudeDecay(5000);
  };
  SynthVoice voice, reference;
  setUp(voice);
  setUp(reference);
  voice.SetSampleCount(0);
  // A count of 0 makes RenderToFile fail without writing anything. SetOutputFile refuses a path in
  // a missing folder and a .txt name.
  EXPECT_FALSE(voice.RenderToFile());  // nothing to render, no file
  EXPECT_FALSE(voice.SetOutputFile((dir / "missing/voice.wav").c_str()));
  EXPECT_FALSE(voice.SetOutputFile((dir / "voice.txt").c_str()));
  ASSERT_TRUE(voice.SetOutputFile(name.c_str()));
  voice.SetSampleCount(300);
  ASSERT_TRUE(voice.RenderToFile());
  voice.CloseOutputFile();

  // The file must hold the same 300 values, rendered from a fresh retrigger. Requiring sample 100
  // to be nonzero keeps the test from matching silence against silence.
  reference.Retrigger();
  std::vector<int16_t> expected;
  for (int i = 0; i < 300; ++i) expected.push_back(static_cast<int16_t>(reference.RenderSample()));
  const testsupport::WaveData wave = testsupport::ReadWaveBytes(testsupport::ReadFile(name));
  EXPECT_EQ(wave.channels, 1);
  EXPECT_EQ(wave.rate, 44100);
  EXPECT_EQ(wave.samples, expected);
  EXPECT_NE(expected[100], 0);
}

}  // namespace
}  // namespace wendrak
