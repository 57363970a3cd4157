/*
 * Tests the stream-graph building blocks by pulling nodes by hand, with a RecordingSource upstream
 * so that each pull's size, time and restart mark can be checked afterwards. The StreamBlock tests
 * fix how beats, seconds and frames convert. The node tests run blocks through StreamInput,
 * GainNode, LimiterNode, MixerNode, TransportNode and OutputNode. BlockOver builds each block over
 * a frame vector the caller owns, so a test reads a node's output straight from that vector after
 * Process returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/graph/StreamNodes.h"
#include "dsp/tests/TestNodes.h"

namespace vandrel {

namespace {

// A block over `frames` frames of `storage` at 44100 Hz, one beat per second.
StreamBlock BlockOver(std::vector<StereoFrame>& storage, double timeFactor = 1.0,
                      double rate = 44100) {
  StreamBlock b;
  b.sampleRate = rate;
  // The block's time is left at its default of 0, so each block built here starts at beat 0 unless
  // a node moves it.
  b.SetTimeFactor(timeFactor);
  b.begin = storage.data();
  b.end = storage.data() + storage.size();
  return b;
}

}  // namespace

TEST(StreamBlock, TimeInBeatsAndSecondsStayTogether) {
  StreamBlock b;
  EXPECT_EQ(b.time, 0.0);
  EXPECT_EQ(b.Frames(), 0);
  EXPECT_EQ(b.BeatsToSeconds(4.0), 0.0) << "no tempo yet: no division by zero";

  b.sampleRate = 44100;
  b.SetTimeFactor(1.0);
  b.SetScaledTime(1.5);
  // With factor 1, a scaled time of 1.5 s is 1.5 beats. Switching the factor to 2 keeps the 1.5 s,
  // so the beat time becomes 1.5 × 2 = 3.0.
  b.SetTimeFactor(2.0);
  EXPECT_DOUBLE_EQ(b.GetTime(), 3.0) << "the time in seconds stays, beats follow";
  EXPECT_DOUBLE_EQ(b.GetScaledTime(), 1.5);

  b.SetTime(0.5);
  // SetTime(0.5) is 0.25 s at factor 2. Adding 44100 frames at 44100 Hz adds 1 s, giving 1.25 s
  // and 2.5 beats. One more beat is 0.5 s, which is 22050 frames.
  b.Advance(44100);
  EXPECT_DOUBLE_EQ(b.GetScaledTime(), 1.25);
  EXPECT_DOUBLE_EQ(b.GetTime(), 2.5);
  EXPECT_EQ(b.FramesUntil(2.5 + 1.0), 22050);
}

TEST(StreamBlock, FramesUntilStaysInRangeWithoutTempo) {
  StreamBlock b;
  b.sampleRate = 44100;
  // With no time factor set there is no tempo to divide by. The result saturates to the int32
  // limit in the direction of the target, and a target equal to the block's time of 0 gives 0.
  EXPECT_EQ(b.FramesUntil(1.0), INT32_MAX);
  EXPECT_EQ(b.FramesUntil(-1.0), INT32_MIN);
  EXPECT_EQ(b.FramesUntil(0.0), 0);
}

TEST(StreamInput, ConnectingMarksOnlyTheNextPull) {
  RecordingSource source;
  StreamInput input;
  std::vector<StereoFrame> frames(4);
  StreamBlock b = BlockOver(frames);
  // Before Connect, the pull leaves the block with zero frames.
  input.Pull(b);
  EXPECT_EQ(b.Frames(), 0) << "no upstream: nothing produced";

  input.Connect(&source);
  // Of the pulls after Connect, only the first carries a restart upstream, and the input never
  // sets that mark on the consumer's block.
  for (int i = 0; i < 2; ++i) {
    b = BlockOver(frames);
    input.Pull(b);
    EXPECT_FALSE(b.restart);
  }
  b = BlockOver(frames);
  // A restart that the consumer sets itself is forwarded upstream on any pull, not only the first.
  b.restart = true;
  input.Pull(b);
  EXPECT_TRUE(b.restart) << "the consumer's own mark passes unchanged";
  ASSERT_EQ(source.pulls.size(), 3u);
  EXPECT_TRUE(source.pulls[0].restart);
  EXPECT_FALSE(source.pulls[1].restart);
  EXPECT_TRUE(source.pulls[2].restart);
}

TEST(StereoFrameBuffer, GrowsButNeverShrinks) {
  StereoFrameBuffer buffer;
  // Shrinking keeps the allocation and its address and lowers only the count; only growing past
  // the capacity raises it.
  buffer.Resize(2048);
  StereoFrame* storage = buffer.Data();
  buffer.Resize(512);
  EXPECT_EQ(buffer.Capacity(), 2048u);
  EXPECT_EQ(buffer.Count(), 512u);
  EXPECT_EQ(buffer.Data(), storage);
  buffer.Resize(4096);
  EXPECT_EQ(buffer.Capacity(), 4096u);
}

TEST(StreamGraph, ParamOperationsANodeDoesNotTakeThrowTypeMismatch) {
  GainNode gain;
  StreamParamReceiver& receiver = gain;
  // GainNode accepts only a double. Text, address and integer changes each throw a zvac exception
  // whose text is "type mismatch".
  for (auto call : {+[](StreamParamReceiver& r) { r.TextChanged("x"); },
                    +[](StreamParamReceiver& r) { r.AddressChanged(nullptr); },
                    +[](StreamParamReceiver& r) { r.IntegerChanged(3); }}) {
    try {
      call(receiver);
      ADD_FAILURE() << "no throw";
    } catch (const zvac::_CZvException& e) {
      EXPECT_STREQ(e.GetErrorText(), "type mismatch");
    }
  }
  receiver.DoubleChanged(0.25);
  EXPECT_FLOAT_EQ(gain.GetGain(), 0.25f);
}

TEST(SampleConversion, FloatToSixteenBit) {
  struct Case {
    float in;
    int16_t out;
  };
  // The cases pin a scale of 32768 with saturation. 0.5 gives 16384, while 1.0 and 0.99999994
  // (32767.998 after scaling) clamp to 32767. Out-of-range inputs saturate at either end, and NaN
  // and tiny values give 0.
  for (Case c : {Case{1.0f, 32767}, Case{-1.0f, -32768}, Case{0.5f, 16384}, Case{1e-34f, 0},
                 Case{2.5f, 32767}, Case{-7.0f, -32768}, Case{-0.5f, -16384},
                 Case{0.99999994f, 32767}, Case{std::nanf(""), 0}}) {
    EXPECT_EQ(FloatToSample(c.in), c.out) << c.in;
  }
  // The reverse conversion divides by 32768, so -32768 maps exactly to -1.
  EXPECT_FLOAT_EQ(SampleToFloat(-32768), -1.0f);
  EXPECT_FLOAT_EQ(SampleToFloat(16384), 0.5f);
}

TEST(GainNode, ScalesAndRestartsTheUpstreamAfterSilence) {
  RecordingSource source;
  GainNode gain;
  gain.Connect(&source);
  std::vector<StereoFrame> frames(8);

  // The default source writes 0.25 / -0.25, so a left value of 0.25 shows a starting gain of 1.
  StreamBlock b = BlockOver(frames);
  gain.Process(b);
  EXPECT_FLOAT_EQ(frames[3].left, 0.25f);
  EXPECT_TRUE(b.restart)
      << "the first pull after Connect is a restart and the mark stays on the block";

  gain.SetGain(0.0);
  b = BlockOver(frames);
  gain.Process(b);
  EXPECT_EQ(b.Frames(), 0) << "gain 0 produces nothing";
  EXPECT_EQ(source.pulls.back().frames, 0) << "but still pulls the upstream with an empty block";

  // At gain 0.5 the source's 0.25 / -0.25 comes out as 0.125 / -0.125.
  gain.SetGain(0.5);
  b = BlockOver(frames);
  gain.Process(b);
  EXPECT_TRUE(source.pulls.back().restart) << "0 -> 0.5 restarts the upstream";
  EXPECT_FLOAT_EQ(frames[0].left, 0.125f);
  EXPECT_FLOAT_EQ(frames[0].right, -0.125f);

  gain.SetGain(0.75);
  b = BlockOver(frames);
  gain.Process(b);
  EXPECT_FALSE(source.pulls.back().restart) << "a change between non-zero gains does not restart";
}

TEST(LimiterNode, CutsPeaksAtOnceAndCreepsBack) {
  // The left peaks 2.0 and -4.0 need gains 0.5 and 0.25 to reach full scale. Between the peaks,
  // the test recomputes the recovery step g = g * 0.99999 + 0.00001 per frame, so the gain creeps
  // back towards 1 rather than jumping. The right channel stays at 0.5 and is never touched.
  std::vector<float> input = {0.0f, 0.0f, 2.0f, 0.5f, 0.5f, -4.0f};
  RecordingSource source;
  source.frameAt = [&](int64_t p) { return StereoFrame{input[p], 0.5f}; };
  LimiterNode limiter;
  limiter.Connect(&source);
  std::vector<StereoFrame> frames(input.size());
  StreamBlock b = BlockOver(frames);
  limiter.Process(b);

  EXPECT_FLOAT_EQ(frames[2].left, 1.0f) << "2.0 after silence comes out at full scale";
  float g = 0.5f;
  g = g * 0.99999f + 0.00001f;
  EXPECT_FLOAT_EQ(frames[3].left, 0.5f * g);
  g = g * 0.99999f + 0.00001f;
  EXPECT_FLOAT_EQ(frames[4].left, 0.5f * g);
  EXPECT_FLOAT_EQ(frames[5].left, -1.0f);
  EXPECT_FLOAT_EQ(limiter.GainLeft(), 0.25f);
  EXPECT_FLOAT_EQ(limiter.GainRight(), 1.0f)
      << "channels are limited apart; below full scale nothing changes";
  EXPECT_FLOAT_EQ(frames[5].right, 0.5f);

  b = BlockOver(frames);
  b.restart = true;
  limiter.Process(b);
  EXPECT_FLOAT_EQ(frames[2].left, 1.0f)
      << "restart: both gains back to 1, so the peak is cut again";
}

TEST(MixerNode, AddsInputsAndTreatsMissingFramesAsSilence) {
  RecordingSource a, b, empty;
  // Input a writes 0.25 / -0.25 for all 4 frames, b writes 0.5 / 0.5 for only 2 frames, and empty
  // writes none. Frame 0 sums to 0.25 + 0.5 = 0.75, and frame 3 holds a alone.
  b.frameAt = [](int64_t) { return StereoFrame{0.5f, 0.5f}; };
  b.produceAtMost = 2;
  empty.produceAtMost = 0;
  MixerNode mixer;
  mixer.AddInput(&a);
  mixer.AddInput(&empty);
  mixer.AddInput(&b);
  std::vector<StereoFrame> frames(4);
  StreamBlock block = BlockOver(frames);
  mixer.Process(block);
  EXPECT_EQ(block.Frames(), 4);
  EXPECT_FLOAT_EQ(frames[0].left, 0.75f);
  EXPECT_FLOAT_EQ(frames[3].left, 0.25f);
  EXPECT_FLOAT_EQ(frames[3].right, -0.25f);
  EXPECT_TRUE(a.pulls[0].restart && b.pulls[0].restart) << "each input restarts after being added";

  MixerNode silent;
  silent.AddInput(&empty);
  block = BlockOver(frames);
  silent.Process(block);
  // When every input is empty, the mixer produces zero frames rather than a silent block.
  EXPECT_EQ(block.Frames(), 0);
}

class TransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    transport.ConnectUpstream(&source);
    transport.SetPositionListener(&positions);
    transport.SetEndListener(&ends);
    frames.resize(100);
  }
  StreamBlock Pull() {
    // With factor 1, every Pull advances exactly one beat, and frame counts read as hundredths of
    // a beat.
    StreamBlock b = BlockOver(frames, 1.0, 100);  // 100 frames per beat
    transport.Process(b);
    return b;
  }
  struct Listener : PositionListener {
    std::vector<double> seen;
    void PositionChanged(double beats) override { seen.push_back(beats); }
  } positions, ends;
  RecordingSource source;
  TransportNode transport;
  std::vector<StereoFrame> frames;
};

TEST_F(TransportTest, WithoutLoopTheLoopEndSplitsOnce) {
  transport.SetLoopEnd(1.3);
  for (int i = 0; i < 3; ++i) Pull();
  // The second block stops at the loop end 1.3 after 30 frames and continues for 70 frames from
  // 1.3 without a restart. The position listener gets one value per block, the block's starting
  // beat. The end listener gets the final position, 3.0.
  ASSERT_EQ(source.Sizes(), (std::vector<int64_t>{100, 30, 70, 100}));
  EXPECT_TRUE(source.pulls[0].restart);
  EXPECT_FALSE(source.pulls[2].restart);
  EXPECT_DOUBLE_EQ(source.pulls[2].time, 1.3);
  ASSERT_EQ(positions.seen.size(), 3u);
  EXPECT_DOUBLE_EQ(positions.seen[1], 1.0);
  EXPECT_DOUBLE_EQ(positions.seen[2], 2.0);
  EXPECT_DOUBLE_EQ(ends.seen.back(), 3.0);
  EXPECT_DOUBLE_EQ(transport.GetPosition(), 3.0);
}

TEST_F(TransportTest, RewindRestartsAtTheGivenPosition) {
  Pull();
  // Rewind reports 0.25 at once. The next pull restarts the upstream at 0.25 and plays one beat,
  // ending at 1.25.
  transport.Rewind(0.25);
  EXPECT_DOUBLE_EQ(transport.GetLastReportedPosition(), 0.25);
  StreamBlock b = Pull();
  EXPECT_FALSE(b.restart) << "the mark is cleared when the transport returns";
  EXPECT_TRUE(source.pulls.back().restart);
  EXPECT_DOUBLE_EQ(source.pulls.back().time, 0.25);
  EXPECT_DOUBLE_EQ(transport.GetPosition(), 1.25);
}

TEST_F(TransportTest, ShortLoopsJumpManyTimesInOneBlock) {
  transport.SetLoopStart(0.5);
  transport.SetLoopEnd(0.8);
  transport.SetLoopEnabled(true);
  Pull();
  // The first block plays 80 frames to 0.8, jumps to 0.5, then plays 20 frames to 0.7. The second
  // block plays 10 frames to 0.8, then three full 30-frame passes of 0.5..0.8, for 100 frames in
  // total.
  EXPECT_EQ(source.Sizes(), (std::vector<int64_t>{80, 20}));
  Pull();
  EXPECT_EQ(source.Sizes(), (std::vector<int64_t>{80, 20, 10, 30, 30, 30}));
  EXPECT_TRUE(source.pulls[3].restart);
  EXPECT_DOUBLE_EQ(source.pulls[3].time, 0.5);
  EXPECT_DOUBLE_EQ(transport.GetPosition(), 0.8) << "the last piece ends on the loop end";
}

TEST_F(TransportTest, LoopsThatCannotMakeProgressDoNotJump) {
  transport.SetLoopEnabled(true);
  // Three loops never jump: equal points, an end before the start, and a loop of 0.005 beats,
  // which is half a frame at 100 frames per beat. In each case two pulls play 200 frames straight
  // through.
  for (auto [start, end] : {std::pair{0.5, 0.5}, std::pair{0.9, 0.2}, std::pair{0.5, 0.505}}) {
    transport.SetLoopStart(start);
    transport.SetLoopEnd(end);
    transport.Rewind(0.0);
    source.pulls.clear();
    Pull();
    Pull();
    int64_t total = 0;
    for (int64_t s : source.Sizes()) total += s;
    EXPECT_EQ(total, 200) << start << ".." << end;
    EXPECT_GE(transport.GetPosition(), 2.0 - 1e-9) << "plays on past the loop end";
    for (size_t i = 1; i < source.pulls.size(); ++i) EXPECT_FALSE(source.pulls[i].restart);
  }
}

TEST_F(TransportTest, AFailingPullIsCaught) {
  // The thrown zvac exception stays inside Process, and the transport still reports its end
  // position once.
  source.throwOnPull = true;
  StreamBlock b;
  EXPECT_NO_THROW(b = Pull());
  EXPECT_FALSE(b.restart);
  EXPECT_EQ(ends.seen.size(), 1u) << "the end listener still hears the position";
}

TEST(OutputNode, RendersSilenceForWhatTheGraphDidNotProduce) {
  RecordingSource source;
  source.frameAt = [](int64_t) { return StereoFrame{0.5f, -1.0f}; };
  source.produceAtMost = 3;
  OutputNode output;
  // Output samples are interleaved left/right. The fill value 99 shows which samples Render
  // writes.
  std::vector<int16_t> out(2 * 5, 99);
  EXPECT_EQ(output.Render(out.data(), 5), 0) << "no upstream: the DAC writes silence";

  output.Connect(&source);
  output.SetTimeFactor(2.0);
  EXPECT_EQ(output.Render(out.data(), 5), 5);
  // Only 3 frames come from the source: 0.5 becomes 16384 and -1.0 becomes -32768. The last 2
  // frames are zero-filled, yet Render still answers 5.
  EXPECT_EQ(out, (std::vector<int16_t>{16384, -32768, 16384, -32768, 16384, -32768, 0, 0, 0, 0}));
  EXPECT_TRUE(source.pulls[0].restart);

  source.produceAtMost = 0;
  EXPECT_EQ(output.Render(out.data(), 5), 5);
  EXPECT_EQ(out, std::vector<int16_t>(10, 0))
      << "a node that returns end = begin gives a silent block";

  source.throwOnPull = true;
  std::fill(out.begin(), out.end(), 7);
  EXPECT_EQ(output.Render(out.data(), 5), 5);
  EXPECT_EQ(out, std::vector<int16_t>(10, 0)) << "a throwing pull gives a silent block";
}

TEST(OutputNode, LargeRequestsArePulledInPiecesOfThePreparedBuffer) {
  RecordingSource source;
  OutputNode output;
  output.Connect(&source);
  output.SetTimeFactor(1.0);
  std::vector<int16_t> out(2 * 20000);
  EXPECT_EQ(output.Render(out.data(), 20000), 20000);
  // Without PrepareRender, pulls are limited to 8192 frames, so 20000 = 8192 + 8192 + 3616. The
  // last left sample is 0.25 × 32768 = 8192.
  EXPECT_EQ(source.Sizes(), (std::vector<int64_t>{8192, 8192, 3616}));
  EXPECT_EQ(out[2 * 19999], 8192);
  // Preparing for 20000 frames lets the same request go upstream in a single pull.
  output.PrepareRender(20000);
  source.pulls.clear();
  output.Render(out.data(), 20000);
  EXPECT_EQ(source.Sizes(), (std::vector<int64_t>{20000}));
}

}  // namespace vandrel
