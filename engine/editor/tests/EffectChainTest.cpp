#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "editor/EffectChainNode.h"
#include "testsupport/SignalNodes.h"

namespace vandrel {

namespace {

using testsupport::Db;
using testsupport::LevelAt;
using testsupport::Pull;
using testsupport::SameFrames;
using testsupport::Signal;
using testsupport::SignalNode;

// A chain fed by a signal node, at its own master tempo.
struct Chain {
  explicit Chain(double bpm = 140.0) : tempo(bpm) { chain.Connect(&source); }
  std::vector<StereoFrame> Run(int64_t frames, int64_t block = 2048, bool restart = false) {
    return Pull(chain, frames, block, restart);
  }
  zvac::AtomicCell<double> tempo;
  SignalNode source;
  EffectChainNode chain{tempo};
};

float Peak(const std::vector<StereoFrame>& frames) {
  float peak = 0.0f;
  for (const StereoFrame& f : frames)
    peak = std::max({peak, std::fabs(f.left), std::fabs(f.right)});
  return peak;
}

}  // namespace

// With every effect off the block passes unchanged (also with the effects'
// parameters set); the upstream sees the master tempo / 60 as time factor,
// read anew for every block.
TEST(EffectChain, AllOffPassesTheBlockUnchanged) {
  Chain c;
  c.source.signal = Signal::Sweep;
  c.chain.EQSetFader(6, 1.0);
  c.chain.PowerSweepSetCutOff(0.2);
  c.chain.OverdriveSetDrive(0.9);
  c.chain.ChorusSetDrive(0.5);
  c.chain.EchoSetVolume(1.0);
  c.chain.ReverbSetVolume(1.0);
  const std::vector<StereoFrame> out = c.Run(8192, 2048, true);
  SignalNode reference;
  reference.signal = Signal::Sweep;
  EXPECT_TRUE(SameFrames(out, Pull(reference, 8192)));
  ASSERT_EQ(c.source.timeFactors.size(), 4u);
  EXPECT_DOUBLE_EQ(c.source.timeFactors[0], 140.0 / 60.0);

  c.tempo.Store(90.0);
  c.Run(2048);
  EXPECT_DOUBLE_EQ(c.source.timeFactors.back(), 1.5);
}

// 21 faders feed 10 bands through pair means (a triple for the top band);
// the gain is the mean mapped to -12 .. +12 dB and the fader keeps the mean.
TEST(EffectChain, EqualiserFaders) {
  const struct {
    int fader;
    double value;
    int band;
    float gainDb;
    double stored;
  } cases[] = {
      {4, 1.0, 2, 6.0f, 0.75}, {5, 0.0, 2, -6.0f, 0.25},      {0, 1.0, 0, 6.0f, 0.75},
      {17, 0.5, 8, 0.0f, 0.5}, {19, 1.0, 9, 4.0f, 2.0 / 3.0}, {20, 0.0, 9, -4.0f, 1.0 / 3.0},
  };
  for (const auto& c : cases) {
    EffectChainNode chain;
    chain.EQSetFader(c.fader, c.value);
    for (int b = 0; b < kEqualizerBands; ++b) {
      EXPECT_NEAR(chain.GetEQBandGain(b), b == c.band ? c.gainDb : 0.0f, 1e-5f)
          << "fader " << c.fader << " band " << b;
    }
    for (int f = 0; f < EffectChainNode::kFaders; ++f) {
      EXPECT_NEAR(chain.GetEQFader(f), f == c.fader ? c.stored : 0.5, 1e-12) << f;
    }
  }

  // The next fader of a pair averages with the mean the first one kept.
  EffectChainNode chain;
  chain.EQSetFader(6, 1.0);
  chain.EQSetFader(7, 1.0);
  EXPECT_NEAR(chain.GetEQFader(7), 0.875, 1e-12);
  EXPECT_NEAR(chain.GetEQBandGain(3), 9.0f, 1e-5f);

  // Out of range: nothing changes.
  for (const auto& [fader, value] : {std::pair{21, 0.5},
                                     {3, 1.5},
                                     {-1, 0.5},
                                     {3, -0.1},
                                     {3, std::numeric_limits<double>::quiet_NaN()}}) {
    chain.EQSetFader(fader, value);
  }
  EXPECT_NEAR(chain.GetEQFader(3), 0.5, 1e-12);
  EXPECT_NEAR(chain.GetEQBandGain(1), 0.0f, 1e-6f);

  chain.EQReset();
  for (int b = 0; b < kEqualizerBands; ++b) EXPECT_EQ(chain.GetEQBandGain(b), 0.0f);
  EXPECT_NEAR(chain.GetEQFader(7), 0.875, 1e-12) << "faders stay";
}

// The equaliser as heard: a sine at a band's frequency rises by its gain.
TEST(EffectChain, EqualiserRaisesASineAtItsBand) {
  const struct {
    int fader;
    double hz;
    double riseDb;
  } cases[] = {{6, 320.0, 6.0}, {14, 4500.0, 6.0}, {19, 16000.0, 4.0}};
  for (const auto& c : cases) {
    Chain chain;
    chain.source.frequency = c.hz;
    chain.chain.EQUse(1);
    chain.chain.EQSetFader(c.fader, 1.0);
    const std::vector<StereoFrame> out = chain.Run(44100);
    EXPECT_NEAR(Db(LevelAt(out, 22050, 22050, c.hz) / 0.5), c.riseDb, 0.5) << c.hz << " Hz";
  }
}

// Direction 0.5: no sweep (depth 0), the filter a low-pass held at the
// cutoff, while the display already draws the high-pass shape. Direction 1:
// a high-pass. The display switches shape at a direction value of 0, the
// filter below it.
TEST(EffectChain, PowerSweepDirection) {
  const struct {
    double direction;
    float depth;
    bool highPass;
    double lowDb, highDb;  // 200 Hz and 10 kHz against the input, bounds below
  } cases[] = {
      {0.5, 0.0f, false, -1.0, -30.0},
      {1.0, 1.0f, true, -10.0, -1.0},
      {0.25, 0.5f, false, -1.0, -30.0},
  };
  for (const auto& c : cases) {
    for (const double hz : {200.0, 10000.0}) {
      Chain chain;
      chain.chain.PowerSweepUse(1);
      chain.chain.PowerSweepSetCutOff(0.3);
      chain.chain.PowerSweepSetDirection(c.direction);
      chain.chain.PowerSweepSetTime(0.001);  // the envelope is gone within a block
      EXPECT_EQ(chain.chain.Sweep().GetDepth(), c.depth);
      EXPECT_EQ(chain.chain.Sweep().IsHighPass(), c.highPass);
      chain.source.frequency = hz;
      const std::vector<StereoFrame> out = chain.Run(16384, 2048, true);
      const double db = Db(LevelAt(out, 8192, 8192, hz) / 0.5);
      if (c.highPass == (hz > 1000.0)) {
        EXPECT_GT(db, -1.0) << c.direction << " passes " << hz;
      } else {
        EXPECT_LT(db, hz > 1000.0 ? c.highDb : c.lowDb) << c.direction << " stops " << hz;
      }
    }
  }
  // The display at x = 0.9 (e = 0.1, below the centre): the level for a
  // low-pass shape, 0 for a high-pass shape; direction 0.5 draws high-pass.
  EffectChainNode chain;
  chain.PowerSweepSetCutOff(0.5);
  chain.Sweep().SetDisplayShape(0.5f, 0.35f, 0.25f);
  chain.PowerSweepSetDirection(0.0);
  EXPECT_NEAR(chain.GetSweepSliderValue(0.9), 0.5, 1e-6);
  chain.PowerSweepSetDirection(0.5);
  EXPECT_NEAR(chain.GetSweepSliderValue(0.9), 0.0, 1e-6);
}

// PowerSweepSetTime(1) at 140 bpm: the envelope halves every 75600 frames
// (one bar); every restart starts it again at the depth.
TEST(EffectChain, PowerSweepEnvelopeHalvesEveryBar) {
  Chain c;
  c.chain.PowerSweepUse(1);
  c.chain.PowerSweepSetDirection(0.0);  // depth 1
  c.chain.PowerSweepSetTime(1.0);
  c.Run(75600, 2100, true);
  EXPECT_NEAR(c.chain.Sweep().GetEnvelope(), 0.5, 0.005);
  c.Run(75600, 2100);
  EXPECT_NEAR(c.chain.Sweep().GetEnvelope(), 0.25, 0.0025);
  c.chain.PowerSweepSetDirection(0.25);  // depth 0.5
  c.Run(1, 1, true);
  EXPECT_NEAR(c.chain.Sweep().GetEnvelope(), 0.5, 1e-5);

  // The half-life follows the master tempo at the time it is set.
  Chain slow(70.0);
  slow.chain.PowerSweepSetTime(1.0);
  EXPECT_NEAR(std::pow(slow.chain.Sweep().GetDecay(), 151200.0), 0.5, 0.005);
}

// The sweep display: the start and end of the drawn sweep follow cutoff,
// direction and sweep cycles; the shape is drawn around a centre that moves
// with the played part.
TEST(EffectChain, SweepDisplay) {
  EffectChainNode chain;
  PowerSweep& sweep = chain.Sweep();
  sweep.SetDisplayShape(0.5f, 0.35f, 0.25f);
  sweep.SetBeatLength(8.0);
  chain.PowerSweepSetTime(1.0);  // 8 beats / 8: one cycle
  chain.PowerSweepSetDirection(0.0);
  chain.PowerSweepSetCutOff(0.5);
  EXPECT_DOUBLE_EQ(sweep.GetDisplayEnd(), 1.5);
  EXPECT_DOUBLE_EQ(sweep.GetDisplayStart(), 0.5);
  // Centre 0.5 - 0.175 = 0.325; low-pass shape of level 0.5, height 0.25.
  const struct {
    double x, played, value;
  } cases[] = {
      {0.9, 0.0, 0.5},                                                   // below the centre: level
      {0.5, 0.0, 0.75},                                                  // top of the rise
      {0.4, 0.0, 0.75 * std::pow(std::cos(1.570796 * 0.1 / 0.175), 2)},  // falling
      {0.3, 0.0, 0.0},                                                   // beyond the shape
      {0.3, 0.5, 0.5},  // centre moved to 1.0 - 0.175: e = 0.7 is below it
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(chain.GetSweepSliderValue(c.x, c.played), c.value, 1e-5)
        << c.x << " played " << c.played;
  }
  // More than one sweep cycle is drawn as one.
  sweep.SetBeatLength(32.0);
  sweep.RecomputeSweepCycles();
  EXPECT_DOUBLE_EQ(sweep.GetSweepCycles(), 4.0);
  chain.GetSweepSliderValue(0.5);
  EXPECT_DOUBLE_EQ(sweep.GetSweepCycles(), 1.0);
}

TEST(EffectChain, EchoDelayAtTheMasterTempo) {
  Chain c;
  c.chain.EchoUse(1);
  c.chain.EchoSetTime(1.0);  // 2 beats: 37800 frames at 140 bpm
  c.Run(64);
  EXPECT_EQ(c.chain.GetEcho().GetDelay(), 5032);
  c.tempo.Store(120.0);  // 44100 frames
  c.Run(64);
  EXPECT_EQ(c.chain.GetEcho().GetDelay(), 44100 - 32768);
}

TEST(EffectChain, TypesOutsideTheirRangeAreRefused) {
  EffectChainNode chain;
  EXPECT_EQ(chain.EchoSetType(3), 0);
  EXPECT_EQ(chain.ReverbSetType(3), 0);
  for (int bad : {5, -1}) {
    EXPECT_EQ(chain.EchoSetType(bad), -1);
    EXPECT_EQ(chain.ReverbSetType(bad), -1);
  }
  EXPECT_EQ(chain.GetEcho().GetTone(), -0.375f);
  EXPECT_EQ(chain.GetReverbSettings().damp, 0.8f);
  EXPECT_EQ(chain.GetReverbSettings().width, 0.5f);
}

TEST(EffectChain, OverdriveAndReverbSettings) {
  // Drive 0: g = 1e-33, so the curve is its slope at 0: about 1.570796 x input.
  Chain c;
  c.source.amplitude = 0.25f;
  c.chain.OverdriveUse(1);
  c.chain.OverdriveSetDrive(0.0);
  const std::vector<StereoFrame> out = c.Run(2048);
  SignalNode in;
  in.amplitude = 0.25f;
  const std::vector<StereoFrame> reference = Pull(in, 2048);
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_NEAR(out[i].left, 1.570796f * reference[i].left, 1e-6f) << i;
  }
  // Full drive clips to a sine of the clamped input.
  c.chain.OverdriveSetDrive(1.0);
  EXPECT_NEAR(Peak(c.Run(2048)), 1.0f, 1e-6f);

  // Predelay trunc(p x 32765 + 1), kept within 32 bits.
  const struct {
    double value;
    int32_t predelay;
  } cases[] = {{0.0, 1},
               {1.0, 32766},
               {0.5, 16383},
               {1e12, std::numeric_limits<int32_t>::max()},
               {-1e12, std::numeric_limits<int32_t>::min()},
               {std::numeric_limits<double>::quiet_NaN(), 1}};
  EffectChainNode chain;
  for (const auto& p : cases) {
    chain.ReverbSetPredelay(p.value);
    EXPECT_EQ(chain.GetReverbSettings().predelay, p.predelay) << p.value;
  }
}

// A block with the restart mark clears the memory of every effect that is
// on: the tails of echo, reverb, chorus and equaliser stop. An effect that
// is off keeps its memory.
TEST(EffectChain, RestartStopsTheTails) {
  const struct {
    const char* name;
    void (*setUp)(EffectChainNode&);
    void (*switchTo)(EffectChainNode&, int);
  } cases[] = {
      {"echo",
       [](EffectChainNode& e) {
         e.EchoSetTime(0.125);  // a quarter beat
         e.EchoSetFeedback(0.7);
         e.EchoSetVolume(1.0);
       },
       [](EffectChainNode& e, int on) { e.EchoUse(on); }},
      {"reverb",
       [](EffectChainNode& e) {
         e.ReverbSetVolume(1.0);
         e.ReverbSetPredelay(0.0);
       },
       [](EffectChainNode& e, int on) { e.ReverbUse(on); }},
      {"chorus", [](EffectChainNode& e) { e.ChorusSetDrive(1.0); },
       [](EffectChainNode& e, int on) { e.ChorusUse(on); }},
      {"equaliser", [](EffectChainNode& e) { e.EQSetFader(10, 1.0); },
       [](EffectChainNode& e, int on) { e.EQUse(on); }},
  };
  for (const auto& c : cases) {
    for (const bool onAtRestart : {true, false}) {
      Chain chain;
      c.setUp(chain.chain);
      c.switchTo(chain.chain, 1);
      chain.source.signal = Signal::Sine;
      chain.source.frequency = 1000.0;
      chain.Run(8192, 2048, true);
      chain.source.signal = Signal::Silence;
      c.switchTo(chain.chain, onAtRestart ? 1 : 0);
      chain.Run(1, 1, true);  // the restart
      c.switchTo(chain.chain, 1);
      const float tail = Peak(chain.Run(4096));
      if (onAtRestart) {
        EXPECT_LT(tail, 1e-20f) << c.name;
      } else {
        EXPECT_GT(tail, 1e-3f) << c.name << " was off at the restart";
      }
    }
  }
}

// ClearTails (before play) mutes the reverb and clears echo and chorus lines.
TEST(EffectChain, ClearTailsBeforePlay) {
  Chain c;
  c.chain.EchoUse(1);
  c.chain.ReverbUse(1);
  c.chain.ChorusUse(1);
  c.chain.EchoSetVolume(1.0);
  c.chain.EchoSetTime(0.125);
  c.chain.ReverbSetVolume(1.0);
  c.chain.ChorusSetDrive(1.0);
  c.Run(8192);
  c.source.signal = Signal::Silence;
  c.chain.ClearTails();
  EXPECT_LT(Peak(c.Run(4096)), 1e-20f);
}

// The feeder pulls the chain while the user-interface thread changes every
// setting: each reaches the feeder whole (the thread sanitizer checks the
// hand-off), and the output stays finite.
TEST(EffectChain, SettingsChangeWhileTheFeederPulls) {
  Chain c;
  c.chain.EQUse(1);
  c.chain.PowerSweepUse(1);
  c.chain.OverdriveUse(1);
  c.chain.ChorusUse(1);
  c.chain.EchoUse(1);
  c.chain.ReverbUse(1);
  std::atomic<bool> done{false};
  std::atomic<bool> finite{true};
  std::thread feeder([&] {
    for (int i = 0; i < 200; ++i) {
      for (const StereoFrame& f : c.Run(256, 256, i % 50 == 0)) {
        if (!std::isfinite(f.left) || !std::isfinite(f.right)) finite = false;
      }
    }
    done = true;
  });
  for (int i = 0; !done; ++i) {
    const double v = (i % 11) / 10.0;
    c.chain.EQSetFader(i % 21, v);
    c.chain.PowerSweepSetCutOff(v);
    c.chain.PowerSweepSetResonance(v);
    c.chain.PowerSweepSetDirection(v);
    c.chain.PowerSweepSetTime(v + 0.1);
    c.chain.OverdriveSetDrive(v);
    c.chain.ChorusSetSpeed(v);
    c.chain.ChorusSetDrive(v * 0.5);
    c.chain.EchoSetType(i % 5);
    c.chain.EchoSetTime(v);
    c.chain.EchoSetFeedback(v * 0.5);
    c.chain.EchoSetVolume(v);
    c.chain.ReverbSetTime(v);
    c.chain.ReverbSetType(i % 5);
    c.chain.ReverbSetPredelay(v);
    c.chain.ReverbSetVolume(v);
    c.chain.EQUse(i % 3 != 0);
    c.tempo.Store(60.0 + i % 100);
  }
  feeder.join();
  EXPECT_TRUE(finite);
}

}  // namespace vandrel
