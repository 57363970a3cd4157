// Sample voices, the voice list, the event cursor and the sequencer node.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/graph/EventTree.h"
#include "dsp/graph/Sequencer.h"

namespace vandrel {
namespace {

constexpr double kRate = 44100.0;

// A block at 60 bpm (one beat a second) over `frames`.
StreamBlock BlockAt(std::vector<StereoFrame>& frames, double beats, bool restart = false) {
  StreamBlock b;
  b.sampleRate = kRate;
  b.SetTimeFactor(1.0);
  b.SetTime(beats);
  b.restart = restart;
  // The block points into the caller's vector, so rendering writes there and the vector must
  // outlive the block. The time factor of 1 is what makes one beat last one second.
  b.begin = frames.data();
  b.end = frames.data() + frames.size();
  return b;
}

VoiceSound SoundOf(std::vector<int16_t> samples, int32_t channels) {
  VoiceSound s;
  // The frame count is taken before `samples` is moved from; in the other order the size would
  // come from a moved-from vector.
  s.frameCount = static_cast<int32_t>(samples.size()) / channels;
  s.samples = std::move(samples);
  s.channels = channels;
  s.rate = kRate;
  return s;
}

// One group at 0 holding the events, all playing `sound`.
EventTree TreeOf(const VoiceSound& sound, std::vector<SequenceEvent> events) {
  EventTree tree;
  // The group starts at 0 and lasts 400 beats. It keeps a pointer to `sound`, which must outlive
  // the tree.
  tree.groups.push_back({0.0, 400.0, std::move(events), &sound});
  return tree;
}

SequenceEvent EventAt(double position, double length, double rate = 1.0) {
  SequenceEvent e;
  e.position = position;
  e.length = length;
  e.rate = rate;
  return e;
}

TEST(Sequencer, TwoEventsInOneBlockStartAtTheirOwnFrames) {
  const VoiceSound sound = SoundOf(std::vector<int16_t>(88200, 1000), 1);
  // At one beat a second, 0.25 and 0.5 beats fall on frames 11025 and 22050 of the 44100-frame
  // block.
  const EventTree tree = TreeOf(sound, {EventAt(0.25, 4.0), EventAt(0.5, 4.0)});
  EventTreeCursor cursor;
  cursor.Attach(&tree);
  VoiceList voices;
  SequencerNode sequencer;
  sequencer.SetCursor(&cursor);
  sequencer.SetVoices(&voices);

  std::vector<StereoFrame> frames(44100);
  StreamBlock block = BlockAt(frames, 0.0, true);
  sequencer.Process(block);
  ASSERT_EQ(block.Frames(), 44100);
  // Each voice adds 1000/32768 to both channels of the mono sound, so from the second start onward
  // the frames read double.
  const float one = 1000.0f / 32768.0f;
  EXPECT_LT(std::fabs(frames[11024].left), 1e-30f);
  EXPECT_FLOAT_EQ(frames[11025].left, one);
  EXPECT_FLOAT_EQ(frames[22049].right, one);
  EXPECT_FLOAT_EQ(frames[22050].left, 2 * one);
  EXPECT_EQ(voices.Count(), 2u);
}

TEST(Sequencer, AVoiceStartedInsideItsEventPlaysTheRestWithAFadeIn) {
  const VoiceSound sound = SoundOf(std::vector<int16_t>(5 * 44100, 1000), 1);
  const EventTree tree = TreeOf(sound, {EventAt(0.0, 4.0)});
  EventTreeCursor cursor;
  cursor.Attach(&tree);
  // Seeking 1 beat into a 4-beat event starts the voice one second into the sound, with 3 seconds
  // left to play.
  cursor.Seek(1.0);
  ASSERT_FALSE(cursor.AtEnd());
  VoiceList voices;
  std::vector<StereoFrame> frames(256);
  voices.StartVoice(cursor.CurrentStart(), cursor.CurrentSource(), BlockAt(frames, 1.0));
  ASSERT_EQ(voices.Count(), 1u);
  const SampleVoice& v = voices.Voice(0);
  EXPECT_EQ(v.Remaining(), 3 * 44100);
  EXPECT_EQ(v.FadeIn(), 1.0f);
  EXPECT_EQ(v.Reader().current, 44100);
}

// The frames a voice reads, by channel count and pitch.
TEST(Sequencer, VoicesReadFramesByStepAndChannels) {
  const std::vector<int16_t> stereo = {100, -200, 300, -400, 500, -600, 700, -800};
  const std::vector<int16_t> mono = {1000, 3000, -5000, 7000};
  struct Case {
    const char* name;
    std::vector<int16_t> samples;
    int32_t channels;
    double rate;
    std::vector<std::pair<int16_t, int16_t>> expected;  // per frame, as 16-bit values
  };
  // Interpolates with a 16-bit fraction f: next is weighted by f and cur by f ^ 0xFFFF (= 0xFFFF -
  // f), each product shifted right by 16. At f = 0, 1000·65535 >> 16 gives 999, not 1000; at f =
  // 0x8000 it gives 1500 + 499 = 1999.
  const auto between = [](int32_t cur, int32_t next, uint32_t f) {
    return static_cast<int16_t>(((next * static_cast<int32_t>(f)) >> 16) +
                                ((cur * static_cast<int32_t>(f ^ 0xFFFF)) >> 16));
  };
  const int16_t half = between(1000, 3000, 0x8000);
  const std::vector<Case> cases = {
      {"stereo copy", stereo, 2, 1.0, {{100, -200}, {300, -400}, {500, -600}, {700, -800}}},
      {"mono copy", mono, 1, 1.0, {{1000, 1000}, {3000, 3000}, {-5000, -5000}, {7000, 7000}}},
      {"mono half speed",
       mono,
       1,
       0.5,
       {{between(1000, 3000, 0), between(1000, 3000, 0)}, {half, half}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VoiceSound sound = SoundOf(c.samples, c.channels);
    // At rate 0.5 the second output frame is read halfway between the first two samples, as `half`
    // expects; at rate 1 the samples come through unchanged.
    const EventTree tree = TreeOf(sound, {EventAt(0.0, 0.0, c.rate)});
    EventTreeCursor cursor;
    cursor.Attach(&tree);
    VoiceList voices;
    std::vector<StereoFrame> frames(c.expected.size());
    StreamBlock start = BlockAt(frames, 0.0);
    voices.StartVoice(0.0, cursor.CurrentSource(), start);
    StreamBlock block = BlockAt(frames, 0.0);
    voices.Render(block);
    ASSERT_EQ(static_cast<size_t>(block.Frames()), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      // 0.000030517578125 is 1/32768, the 16-bit to float scale; mono samples appear on both
      // channels.
      EXPECT_EQ(frames[i].left, c.expected[i].first * 0.000030517578125f) << i;
      EXPECT_EQ(frames[i].right, c.expected[i].second * 0.000030517578125f) << i;
    }
  }
}

TEST(Sequencer, AFinishedSingleVoiceStaysUntilASecondStartsOrARestart) {
  const VoiceSound sound = SoundOf(std::vector<int16_t>(100, 500), 1);
  const EventTree tree = TreeOf(sound, {EventAt(0.0, 0.0)});
  EventTreeCursor cursor;
  cursor.Attach(&tree);
  std::vector<StereoFrame> frames(256);
  for (const bool byRestart : {false, true}) {
    SCOPED_TRACE(byRestart ? "restart" : "second voice");
    VoiceList voices;
    voices.StartVoice(0.0, cursor.CurrentSource(), BlockAt(frames, 0.0));
    StreamBlock first = BlockAt(frames, 0.0);
    // The 100-frame sound ends inside this block, but the block still reports all 256 frames
    // because the voice started with data.
    voices.Render(first);
    EXPECT_EQ(first.Frames(), 256);  // it started with data
    StreamBlock second = BlockAt(frames, 0.1);
    voices.Render(second);
    // The finished voice yields no frames but stays in the list until a restart or a new start
    // removes it.
    EXPECT_EQ(second.Frames(), 0);
    EXPECT_EQ(voices.Count(), 1u);
    if (byRestart) {
      StreamBlock restart = BlockAt(frames, 0.0, true);
      voices.Render(restart);
      EXPECT_EQ(voices.Count(), 0u);
    } else {
      voices.StartVoice(0.0, cursor.CurrentSource(), BlockAt(frames, 0.0));
      StreamBlock both = BlockAt(frames, 0.0);
      voices.Render(both);
      EXPECT_EQ(voices.Count(), 1u);  // the finished one is dropped
    }
  }
}

TEST(Sequencer, ReleaseFadeAndAFullPoolReusesTheOldestVoice) {
  const VoiceSound sound = SoundOf(std::vector<int16_t>(44100, 16384), 1);
  // 0.0625 beats at one beat a second: 2756 frames before the release.
  const EventTree tree = TreeOf(sound, {EventAt(0.0, 0.0625)});
  EventTreeCursor cursor;
  cursor.Attach(&tree);
  // A pool of two voices.
  VoiceList voices(2);
  std::vector<StereoFrame> frames(2900);
  voices.StartVoice(0.0, cursor.CurrentSource(), BlockAt(frames, 0.0));
  StreamBlock block = BlockAt(frames, 0.0);
  voices.Render(block);
  // 16384/32768 = 0.5. 0.0625 beats is 2756.25 frames, so frame 2756 still plays at full level,
  // and the release then multiplies by 0.997 per frame; frame 2855 is 99 steps into it.
  EXPECT_FLOAT_EQ(frames[2755].left, 0.5f);
  EXPECT_FLOAT_EQ(frames[2756].left, 0.5f);  // the release starts here
  EXPECT_NEAR(frames[2855].left, 0.5f * std::pow(0.997f, 99.0f), 1e-4f);

  // One voice plus three starts is more than the pool of two holds, so the oldest voices are taken
  // over and the count stays at 2.
  for (int i = 0; i < 3; ++i) voices.StartVoice(0.0, cursor.CurrentSource(), BlockAt(frames, 0.0));
  EXPECT_EQ(voices.Count(), 2u);
  EXPECT_EQ(voices.PoolSize(), 2u);
  // A restart gives every voice back to the pool.
  StreamBlock restart = BlockAt(frames, 0.0, true);
  voices.Render(restart);
  EXPECT_EQ(voices.Count(), 0u);
  for (int i = 0; i < 3; ++i) voices.StartVoice(0.0, cursor.CurrentSource(), BlockAt(frames, 0.0));
  EXPECT_EQ(voices.Count(), 2u);
}

// A tree of groups: a later group cuts off the rest of the one before, and
// groups far behind the cursor are released (never the first one).
TEST(Sequencer, CursorWalksGroupsInOrderAndReleasesThoseFarBehind) {
  // Records the group indices that the cursor hands back.
  struct Released final : EventGroupReleaser {
    std::vector<size_t> groups;
    void ReleaseGroup(size_t index) override { groups.push_back(index); }
  } released;
  EventTree tree;
  // Groups start every 4 beats and last 2, each with events at offsets 0 and 1.
  for (int g = 0; g < 10; ++g)
    tree.groups.push_back({g * 4.0, 2.0, {EventAt(0.0, 1.0), EventAt(1.0, 1.0)}, nullptr});
  // Group 1 reaches into group 2: its event at 4.5 (absolute 8.5) is cut.
  tree.groups[1].events.push_back(EventAt(4.5, 1.0));
  EventTreeCursor cursor;
  cursor.Attach(&tree, &released);
  std::vector<double> starts;
  // Group 1's extra event at 8.5 falls after group 2 starts at 8 and is skipped, so 20 starts are
  // seen, not 21: start i is (i / 2)·4 + i mod 2.
  for (; !cursor.AtEnd(); cursor.Next()) starts.push_back(cursor.CurrentStart());
  ASSERT_EQ(starts.size(), 20u);
  for (size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(starts[i], (i / 2) * 4.0 + (i % 2)) << i;
  ASSERT_FALSE(released.groups.empty());
  for (size_t g : released.groups) EXPECT_GT(g, 0u);
  EXPECT_EQ(released.groups.front(), 1u);  // when the cursor entered group 5

  cursor.Seek(9.5);  // group 2 ends at 10: its second event
  EXPECT_EQ(cursor.CurrentStart(), 9.0);
  // SeekStartingAt passes over the event still sounding at 9.5 and lands on the next start, the
  // first event of group 3 at 12.
  cursor.SeekStartingAt(9.5);
  EXPECT_EQ(cursor.CurrentStart(), 12.0);
}

}  // namespace
}  // namespace vandrel
