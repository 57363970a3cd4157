/*
 * Tests the DAC against a sound output that the test pulls by hand, then against the null device
 * driven by a manual clock or by its own. RampCallback writes a counting ramp that carries on from
 * pull to pull, so each pulled sample shows which render produced it and whether frames were
 * zero-filled. Configure sets the rate, the frames per pull, the channels and the callback. The
 * tests cover Start and Stop, short and failing renders, failure reports, resampling by a rate
 * factor, and setters that close the output.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "dsp/DAC.h"
#include "dsp/graph/StreamNodes.h"
#include "testsupport/ManualSound.h"
#include "zvac/ZvException.h"

namespace vandrel {

using namespace std::chrono_literals;

namespace {

// The DAC's outputs are pulled by the test, which looks at what it wrote.
class CapturedDacTest : public ::testing::Test {
 protected:
  testsupport::CapturedSoundOutputs sound;
};

// Writes a ramp that goes on from pull to pull; can write fewer frames,
// throw, or stop its own DAC from inside Render.
class RampCallback final : public DACRenderCallback {
 public:
  // The throw is checked before anything is written, so a failing render advances nothing. next
  // persists across pulls.
  int Render(int16_t* out, int frames) override {
    ++renders;
    if (throwNext) {
      throwNext = false;
      throw zvac::CZvMessageException("render failed");
    }
    if (stopFrom != nullptr) stopFrom->Stop();
    // A writeAtMost of -1 means no limit.
    const int n = writeAtMost >= 0 ? std::min(frames, writeAtMost) : frames;
    for (int i = 0; i < n; ++i, ++next)
      for (int c = 0; c < channels; ++c) out[i * channels + c] = static_cast<int16_t>(next);
    return n;
  }
  int PrepareRender(int maxFrames) override {
    prepared = maxFrames;
    return 0;
  }
  int channels = 2;
  int next = 0;
  int renders = 0;
  int prepared = 0;
  int writeAtMost = -1;
  bool throwNext = false;
  DAC* stopFrom = nullptr;
};

// halfFrames becomes the frames per pull: 4 stereo frames make each pull 8 samples.
DAC& Configure(DAC& dac, int channels, int halfFrames, DACRenderCallback* callback) {
  dac.SetSampleRate(44100);
  dac.SetBufferSize(halfFrames);
  dac.SetChannels(static_cast<uint16_t>(channels));
  dac.SetRenderCallback(callback);
  return dac;
}

}  // namespace

TEST_F(CapturedDacTest, StartOpensOnceAndStopKeepsTheOutputPlayingSilence) {
  RampCallback ramp;
  DAC dac;
  Configure(dac, 2, 4, &ramp);
  EXPECT_EQ(dac.Output(), nullptr);
  dac.Start();
  dac.Start();
  EXPECT_EQ(sound.OpenedCount(), 1) << "a second Start only switches rendering on";
  EXPECT_EQ(ramp.prepared, 4);
  EXPECT_EQ(sound.Format().framesPerPull, 4u);
  EXPECT_EQ(sound.Format().channels, 2);
  // Frame i carries i on both channels.
  EXPECT_EQ(sound.Pull(), (std::vector<int16_t>{0, 0, 1, 1, 2, 2, 3, 3}));

  dac.Stop();
  EXPECT_TRUE(dac.IsRunning());
  // After Stop the output is still pulled, but it plays zeros and Render is not called again.
  EXPECT_EQ(sound.Pull(), std::vector<int16_t>(8, 0));
  EXPECT_EQ(ramp.renders, 1);
  dac.Start();
  EXPECT_EQ(sound.OpenedCount(), 1) << "the same output continues";
  // The ramp resumes at 4 because next was never reset.
  EXPECT_EQ(sound.Pull()[0], 4);
}

TEST_F(CapturedDacTest, ShortRendersAreZeroFilledAndAThrowSilencesUntilStart) {
  RampCallback ramp;
  DAC dac;
  Configure(dac, 2, 4, &ramp).Start();
  ramp.writeAtMost = 1;
  // One frame per render: it holds next = 0, and the other three frames are zero-filled. next
  // becomes 1.
  EXPECT_EQ(sound.Pull(), (std::vector<int16_t>{0, 0, 0, 0, 0, 0, 0, 0}));
  ramp.next = 9;
  // One frame of 9 followed by zeros; next becomes 10.
  EXPECT_EQ(sound.Pull(), (std::vector<int16_t>{9, 9, 0, 0, 0, 0, 0, 0}));

  ramp.throwNext = true;
  EXPECT_EQ(sound.Pull(), std::vector<int16_t>(8, 0));
  EXPECT_FALSE(dac.IsRendering());
  const int renders = ramp.renders;
  sound.Pull();
  EXPECT_EQ(ramp.renders, renders) << "silent until Start";
  dac.Start();
  // Still 10: the throwing render wrote nothing.
  EXPECT_EQ(sound.Pull()[0], 10);
}

TEST_F(CapturedDacTest, AFailureOnTheFeederIsReportedOnceFromTheOwnersThread) {
  static std::vector<std::string> reports;
  reports.clear();
  // A captureless lambda cannot reach a local variable, so reports is static.
  const zvac::ZvReporter previous = zvac::ZvSetReporter(
      [](const zvac::ZvReport& r) { reports.push_back(std::string(r.caption) + ": " + r.text); });
  {
    DAC plain;
    // Without a callback the base FillBuffer runs; the expected report shows it records a failure.
    Configure(plain, 2, 4, nullptr).Start();
    sound.Pull();
    sound.Pull();
    EXPECT_TRUE(reports.empty()) << "the feeder reports nothing itself";
    EXPECT_TRUE(plain.ReportFailure());
    // ReportFailure returns true once per failure, then false.
    EXPECT_FALSE(plain.ReportFailure()) << "told once";

    RampCallback ramp;
    ramp.throwNext = true;
    plain.SetRenderCallback(&ramp);
    plain.Start();
    sound.Pull();
    // Stop reports the render failure recorded since the last report, producing the second
    // expected entry.
    plain.Stop();  // tells what happened since
  }
  zvac::ZvSetReporter(previous);
  EXPECT_EQ(reports, (std::vector<std::string>{"DAC: DAC::FillBuffer - not overloaded",
                                               "DAC: DAC - render failed"}));
}

TEST_F(CapturedDacTest, StopFromInsideTheProducerDoesNotWaitForItself) {
  RampCallback ramp;
  DAC dac;
  Configure(dac, 2, 4, &ramp).Start();
  // Render calls Stop on its own DAC. If Stop waited for the producer to leave, this would
  // deadlock.
  ramp.stopFrom = &dac;
  sound.Pull();
  EXPECT_FALSE(dac.IsRendering());
}

TEST_F(CapturedDacTest, SettersCloseTheOutputAndTheNextStartUsesTheNewSettings) {
  RampCallback ramp;
  DAC dac;
  Configure(dac, 2, 4, &ramp).Start();
  // The setter closes the output, so the next Start opens a second one with 16 frames per pull.
  dac.SetBufferSize(16);
  EXPECT_FALSE(dac.IsRunning());
  EXPECT_EQ(dac.Output(), nullptr);
  dac.Start();
  EXPECT_EQ(sound.OpenedCount(), 2);
  EXPECT_EQ(sound.Format().framesPerPull, 16u);
  EXPECT_EQ(ramp.prepared, 16);

  // A zero-frame output is refused with "DAC - CreateSoundBuffer". ADD_FAILURE runs only if
  // nothing was thrown.
  dac.SetBufferSize(0);
  try {
    dac.Start();
    ADD_FAILURE() << "an output of no frames cannot be made";
  } catch (const zvac::_CZvException& e) {
    EXPECT_STREQ(e.GetErrorText(), "DAC - CreateSoundBuffer");
  }
}

TEST_F(CapturedDacTest, RateFactorResamplesContinuouslyAcrossPulls) {
  struct Case {
    float factor;
    double step;
  };
  // The last two cases show the clamp: 100 plays at step 4, and 0 plays at step 1.
  for (Case c :
       {Case{2.0f, 2.0}, Case{0.5f, 0.5}, Case{1.25f, 1.25}, Case{100.0f, 4.0}, Case{0.0f, 1.0}}) {
    RampCallback ramp;
    ramp.channels = 1;
    DAC dac;
    Configure(dac, 1, 64, &ramp);
    dac.SetRateFactor(c.factor);  // before Start: applied when the output opens
    dac.Start();
    std::vector<int16_t> played;
    for (int i = 0; i < 5; ++i) {
      const auto& pulled = sound.Pull();
      played.insert(played.end(), pulled.begin(), pulled.end());
    }
    for (size_t i = 0; i < played.size(); ++i) {
      // This checks 320 frames across pull boundaries. lrint rounds half to even, so with 1.25
      // frame 2 expects lrint(2.5) = 2.
      ASSERT_EQ(played[i], std::lrint(static_cast<double>(i) * c.step))
          << "factor " << c.factor << " frame " << i;
    }
  }
}

TEST_F(CapturedDacTest, RateFactorChangesAtOnceWhilePlaying) {
  RampCallback ramp;
  DAC dac;
  Configure(dac, 2, 8, &ramp).Start();
  sound.Pull();
  dac.SetRateFactor(2.0f);
  const auto& pulled = sound.Pull();
  // The first pull used frames 0 to 7. At factor 2 the next pull reads frames 8, 10, ..., and
  // sample 14 (frame 7) is 8 + 2 * 7 = 22.
  EXPECT_EQ(pulled[0], 8);
  EXPECT_EQ(pulled[2], 10);
  EXPECT_EQ(pulled[14], 22);
}

TEST_F(CapturedDacTest, DerivedFillBufferProducesWithoutACallback) {
  struct ConstantDac final : DAC {
    // Release runs while the override still exists.
    ~ConstantDac() override { Release(); }
    void FillBuffer(int16_t* out, int frames) override {
      for (int i = 0; i < 2 * frames; ++i) out[i] = 123;
    }
  };
  ConstantDac dac;
  Configure(dac, 2, 4, nullptr).Start();
  EXPECT_EQ(sound.Pull(), std::vector<int16_t>(8, 123));

  DAC plain;
  Configure(plain, 2, 4, nullptr).Start();
  EXPECT_EQ(sound.Pull(), std::vector<int16_t>(8, 0)) << "the base FillBuffer: silence";
  EXPECT_FALSE(plain.IsRendering()) << "and rendering is switched off, once";
}

// ---- the real null device, on its clock ----

namespace {

// Waits with a generous deadline: a loaded machine may wake the feeder late.
template <class Done>
bool WaitFor(Done done) {
  // Waits at most 500 × 10 ms = 5 s.
  for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(10ms);
  return done();
}

class CountingCallback final : public DACRenderCallback {
 public:
  int Render(int16_t*, int frames) override {
    inside.store(true);
    // exchange makes only the first render hold for 150 ms.
    if (holdFirst.exchange(false)) {
      entered.store(true);
      std::this_thread::sleep_for(150ms);
    }
    renders.fetch_add(1);
    inside.store(false);
    return frames;
  }
  std::atomic<int> renders{0};
  std::atomic<bool> inside{false};
  std::atomic<bool> holdFirst{false};
  std::atomic<bool> entered{false};
};

}  // namespace

TEST(DACNullDevice, PlaysOnTheManualClockStopsAndRestarts) {
  // Outputs open as null devices on a manual clock, so only PullNow triggers renders.
  const platform::SoundOutputOpener previous = platform::SetSoundOutputOpener(
      [](const platform::SoundOutputFormat& f, platform::SoundPullCallback& p) {
        return platform::OpenNullSoundOutput(f, p, platform::NullClock::Manual);
      });
  CountingCallback callback;
  {
    DAC dac;
    Configure(dac, 2, 2048, &callback);
    dac.Start();
    platform::SoundOutputStream* output = dac.Output();
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->IsNullDevice());
    // Five pulls of 2048 frames each, one render per pull.
    EXPECT_EQ(output->PullNow(5), 5u);
    EXPECT_EQ(callback.renders.load(), 5);
    EXPECT_EQ(output->FramesPulled(), 5u * 2048);

    dac.Stop();
    EXPECT_EQ(output->PullNow(3), 3u) << "the output keeps running";
    EXPECT_EQ(callback.renders.load(), 5) << "stopped: silence without the producer";

    dac.Start();
    EXPECT_EQ(dac.Output(), output);
    output->PullNow(1);
    EXPECT_EQ(callback.renders.load(), 6);
    // Release closes the output; after it the DAC is no longer running.
    dac.Release();
    EXPECT_FALSE(dac.IsRunning());
  }
  platform::SetSoundOutputOpener(previous);
}

TEST(DACNullDevice, StopWaitsUntilTheFeederHasLeftTheProducer) {
  CountingCallback callback;
  DAC dac;
  Configure(dac, 2, 512, &callback);
  // The first render sleeps 150 ms. Stop is called during that sleep, and inside must be false
  // once Stop returns.
  callback.holdFirst.store(true);
  dac.Start();
  while (!callback.entered.load()) std::this_thread::sleep_for(1ms);
  dac.Stop();
  EXPECT_FALSE(callback.inside.load());
}

TEST(DACNullDevice, TwoOutputsPlayAtOnce) {
  RampCallback unusedRamp;
  CountingCallback a, b;
  {
    OutputNode first;  // owns a DAC of its own
    DAC second;
    Configure(second, 2, 1024, &b);
    first.Dac().SetRenderCallback(&a);
    first.Dac().Start();
    second.Start();
    // Each output is fed by its own clock; the wait only checks that both have rendered.
    EXPECT_TRUE(WaitFor([&] { return a.renders.load() > 0 && b.renders.load() > 3; }));
  }
  const int after = a.renders.load() + b.renders.load();
  std::this_thread::sleep_for(50ms);
  // Counts that stay frozen for 50 ms after both objects are destroyed show that no feeder is
  // still rendering.
  EXPECT_EQ(a.renders.load() + b.renders.load(), after) << "destruction ends both feeders";
}

}  // namespace vandrel
