/*
 * Tests the helper DAC against captured sound outputs that are pulled by hand. They check that
 * Stop and Play keep the stream while a setter closes it, and that a short callback is padded with
 * silence. They check that a throwing callback turns rendering off after one call, and that
 * polling mode plays the same samples as direct feeding for 1 and 2 channels.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "synth/dac/HelperDAC.h"
#include "testsupport/ManualSound.h"
#include "zvac/ZvException.h"

namespace helpers {
namespace {

// Writes `written` frames of a count-up, or throws when asked to.
struct Producer : DACRenderCallback {
  // Each call counts up from 1 again, and at most `written` frames are delivered.
  int Render(int16_t* out, int frames) override {
    ++calls;
    if (throws) throw std::runtime_error("render failed");
    const int n = std::min(frames, written);
    for (int i = 0; i < n * channels; ++i) out[i] = static_cast<int16_t>(i + 1);
    return n;
  }
  int written = 1 << 20;
  int channels = 2;
  bool throws = false;
  int calls = 0;
};

// Members are destroyed in reverse order, so the DAC shuts down before the producer and the
// captured outputs go.
struct DacFixture {
  DacFixture() {
    dac.SetChannels(2);
    dac.SetBufferFrames(256);
    dac.SetRenderCallback(&producer);
  }
  testsupport::CapturedSoundOutputs outputs;
  Producer producer;
  DAC dac;
};

TEST(HelperDAC, StopAndPlayKeepTheStreamASetterClosesIt) {
  DacFixture f;
  f.dac.Play();
  platform::SoundOutputStream* stream = f.dac.Output();
  ASSERT_NE(stream, nullptr);
  // The count-up starts at 1, so 1 shows that rendered data reached the output.
  EXPECT_EQ(f.outputs.Pull(256)[0], 1);
  f.dac.Stop();
  EXPECT_EQ(f.outputs.Pull(256), std::vector<int16_t>(512, 0));  // silence, stream kept
  f.dac.Play();
  EXPECT_EQ(f.dac.Output(), stream);
  EXPECT_EQ(f.outputs.OpenedCount(), 1);
  EXPECT_EQ(f.outputs.Pull(256)[0], 1);
  f.dac.SetSampleRate(22050);  // closes the stream until the next Play
  EXPECT_FALSE(f.dac.IsRunning());
  EXPECT_TRUE(f.outputs.Pull(256).empty());
  f.dac.Play();
  EXPECT_EQ(f.outputs.OpenedCount(), 2);
  EXPECT_EQ(f.outputs.Format().sampleRate, 22050);
}

TEST(HelperDAC, ShortCallbackLeavesSilenceAndAThrowingOneStopsRenderingOnce) {
  DacFixture f;
  f.producer.written = 100;
  f.dac.Play();
  const std::vector<int16_t> half = f.outputs.Pull(256);
  ASSERT_EQ(half.size(), 512u);
  // 100 stereo frames are 200 values, so value 199 is the last count and everything after it is
  // silence.
  EXPECT_EQ(half[199], 200);
  for (size_t i = 200; i < half.size(); ++i) ASSERT_EQ(half[i], 0) << i;

  f.producer.throws = true;
  const int before = f.producer.calls;
  EXPECT_EQ(f.outputs.Pull(256), std::vector<int16_t>(512, 0));
  EXPECT_EQ(f.outputs.Pull(256), std::vector<int16_t>(512, 0));
  // After the first throw the producer is not called again.
  EXPECT_EQ(f.producer.calls, before + 1);  // rendering went off at the first throw
  EXPECT_FALSE(f.dac.IsRendering());
  // The failure is reported only once.
  EXPECT_TRUE(f.dac.ReportFailure());
  EXPECT_FALSE(f.dac.ReportFailure());
}

// A continuous signal: every sample one more than the one before.
struct Counter : DACRenderCallback {
  // Unlike Producer, the count continues across calls, so any frame that is lost or repeated in
  // the ring changes the sequence.
  int Render(int16_t* out, int frames) override {
    for (int i = 0; i < frames * channels; ++i) out[i] = static_cast<int16_t>(++value);
    return frames;
  }
  int channels = 1;
  int value = 0;
};

TEST(HelperDAC, PollingPlaysWhatNotificationPlays) {
  for (uint16_t channels : {1, 2}) {
    std::vector<int16_t> played[2];
    for (int mode : {0, 1}) {
      testsupport::CapturedSoundOutputs outputs;
      Counter counter;
      counter.channels = channels;
      DAC dac;
      dac.SetFeedingMode(mode);
      dac.SetChannels(channels);
      dac.SetBufferFrames(256);
      dac.SetRenderCallback(&counter);
      dac.Play();
      for (int half = 0; half < 8; ++half) {
        // The poller refills what was played; wait for it (polling mode).
        while (mode != 0 && dac.QueuedFrames() < dac.RingFrames()) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const std::vector<int16_t> part = outputs.Pull(256);
        played[mode].insert(played[mode].end(), part.begin(), part.end());
      }
      // Shutdown joins the poller before the counter and outputs leave scope.
      dac.Shutdown();
    }
    ASSERT_EQ(played[0].size(), 8u * 256 * channels);
    EXPECT_EQ(played[1], played[0]) << channels << " channels";
    EXPECT_EQ(played[0][0], 1);
  }
}

}  // namespace
}  // namespace helpers
