// The sample editor's and the master effects' methods that convert, limit or
// answer: fader numbers, the compressor drive, the tune, the edit buffer and
// the statuses and switches passed on.
#include <functional>
#include <limits>

#include "BridgeSupport.h"

namespace korvan::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fader numbers count from one and the engine gets the number less one, so EQ fader 21 arrives as
// 20. Fader 0, fader 22 and the int32 minimum send nothing, and the master EQ stops at 10. A
// compressor drive of 1.0 arrives as 0.5, and the tune passes unchanged.
TEST_F(BridgeTest, FadersCountFromOneAndConvertedValuesReachTheEngine) {
  Start();
  struct Case {
    std::function<void(zv_Vandrel&)> call;
    std::vector<std::string> engineCalls;
  };
  const Case cases[] = {
      {[](zv_Vandrel& b) { b.R_EQSetFader(0, 0.5); }, {}},
      {[](zv_Vandrel& b) { b.R_EQSetFader(1, 0.5); }, {"EQSetFader(0, 0.5)"}},
      {[](zv_Vandrel& b) { b.R_EQSetFader(21, 0.5); }, {"EQSetFader(20, 0.5)"}},
      {[](zv_Vandrel& b) { b.R_EQSetFader(22, 0.5); }, {}},
      {[](zv_Vandrel& b) { b.R_EQSetFader(std::numeric_limits<int32_t>::min(), 0.5); }, {}},
      {[](zv_Vandrel& b) { b.R_MEQSetFader(10, 0.5); }, {"MEQSetFader(9, 0.5)"}},
      {[](zv_Vandrel& b) { b.R_MEQSetFader(11, 0.5); }, {}},
      {[](zv_Vandrel& b) { b.R_SetCompressorDrive(1.0); }, {"SetCompressorDrive(0.5)"}},
      {[](zv_Vandrel& b) { b.R_TimeTuneSetTune(-3); }, {"TimeTuneSetTune(-3)"}},
  };
  for (const Case& c : cases) {
    // Clearing before each case leaves only that case's engine calls to compare, so an empty list
    // means nothing was sent.
    fake.Clear();
    c.call(bridge);
    EXPECT_EQ(Calls(), c.engineCalls);
  }
}

TEST_F(BridgeTest, TheEditBufferIsTheEnginesOrNoneAtAll) {
  int16_t sentinel = 0;
  bridge.editorSampleAddress = &sentinel;
  EXPECT_EQ(bridge.R_AlocateEditSample(100), -1);  // not started: not called
  // Before the start the caller's buffer address is left as it was, not reset to null.
  EXPECT_EQ(bridge.editorSampleAddress, &sentinel);
  EXPECT_THAT(Calls(), IsEmpty());

  Start();
  // After the start the engine's status 0 is passed on and the bridge points at a new buffer,
  // which EditSample spans as 200 values for the 100 asked for.
  EXPECT_EQ(bridge.R_AlocateEditSample(100), 0);
  EXPECT_NE(bridge.editorSampleAddress, nullptr);
  EXPECT_NE(bridge.editorSampleAddress, &sentinel);
  EXPECT_EQ(bridge.EditSample().data(), bridge.editorSampleAddress);
  EXPECT_EQ(bridge.EditSample().size(), 200u);

  // With the engine answering -1, that status is passed on and the address becomes null, so
  // EditSample turns empty instead of spanning the old buffer.
  fake.Answer("AlocateEditSample", -1);
  EXPECT_EQ(bridge.R_AlocateEditSample(1 << 30), -1);
  EXPECT_EQ(bridge.editorSampleAddress, nullptr);
  EXPECT_TRUE(bridge.EditSample().empty());
  // Even a request of 1 << 30 reaches the engine unchanged; only the call made before the start is
  // absent.
  EXPECT_THAT(Calls(), ElementsAre("AlocateEditSample(100)", "AlocateEditSample(1073741824)"));
}

TEST_F(BridgeTest, SavesAnswerTheEnginesStatusAndSwitchesTheirValue) {
  std::string wave = "/r/take.wav", chord = "/r/chord.pat";
  EXPECT_EQ(bridge.R_EditSaveSample(wave), -1);  // not started
  EXPECT_EQ(bridge.R_ChordSave(chord), -1);

  Start();
  EXPECT_EQ(bridge.R_EditSaveSample(wave), 0);
  fake.Answer("EditSaveSample", -1);
  fake.Answer("ChordSave", -1);
  EXPECT_EQ(bridge.R_EditSaveSample(wave), -1);
  EXPECT_EQ(bridge.R_ChordSave(chord), -1);

  fake.Answer("MReverbUsage", 1);
  fake.Answer("MReverbGetTime", 0, 0.9);
  EXPECT_EQ(bridge.R_MReverbUsage(), 1);
  EXPECT_EQ(bridge.R_MEchoUsage(), 0);  // not in the fake: not bound
  double duration = 0.3;
  EXPECT_EQ(bridge.R_MReverbGetTime(duration), 0);
  EXPECT_EQ(duration, 0.3);  // the getters' values are not passed on
  EXPECT_THAT(Calls(),
              ElementsAre("EditSaveSample(\"/r/take.wav\")", "EditSaveSample(\"/r/take.wav\")",
                          "ChordSave(\"/r/chord.pat\")", "MReverbUsage()", "MReverbGetTime()"));
}

}  // namespace
}  // namespace korvan::test
