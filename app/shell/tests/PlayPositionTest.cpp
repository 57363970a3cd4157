/*
 * Tests of how the shell follows the play position. They cover how a bar becomes milliseconds, the
 * display pass that reads the engine's position, the engine windows redrawn per scene, the stop at
 * the mix end, and the bar transport run by held WIND, REWIND or arrow keys. Each case builds a
 * fresh FollowRig. Its fake engine answers queries set with Answer, and its platform clock
 * advances with each pass, so timed cases measure elapsed milliseconds on that clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FollowSupport.h"

namespace korvan::test::program {
namespace {

using BarAt = std::pair<uint32_t, int32_t>;  // milliseconds after the press, bar

// Bar 1 is time zero and each bar after it adds four beats. At tempo 140 on base 140, bar 2 is
// 1714 ms and bar 3 is 3429 ms, doubling the tempo halves both, and bar 1.875 (3.5 beats) is 1500
// ms. A zero tempo or a zero base yields 0.
TEST(PlayPosition, TimeOfABarFollowsTheTempoAndSurvivesAZeroTempo) {
  struct Case {
    double bar;
    int32_t tempo;
    double bpmBase;
    int32_t milliseconds;
  };
  for (const Case& c :
       {Case{1.0, 140, 140.0, 0}, Case{2.0, 140, 140.0, 1714}, Case{3.0, 140, 140.0, 3429},
        Case{2.0, 280, 140.0, 857}, Case{3.0, 280, 140.0, 1714}, Case{1.875, 140, 140.0, 1500},
        Case{2.0, 0, 140.0, 0}, Case{1.0, 0, 140.0, 0}, Case{2.0, 140, 0.0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.bar << " at " << c.tempo << "/" << c.bpmBase);
    EXPECT_EQ(UniMatrix::PlayTimeMilliseconds(c.bar, c.tempo, c.bpmBase), c.milliseconds);
  }
}

// MAIN, MIXER and DRUMMATRIX redraw the arranger. ANIMATOR sends the 3D update before the
// arranger, or only the 3D update when full screen. The sample window is added on MIXER or
// RECORDINGSTUDIO when the pool is in use, and FXBOX sends nothing.
TEST(PlayPosition, ThePassDrawsTheEngineWindowsOfTheScreenShown) {
  struct Case {
    const char* scene;
    bool pool;
    bool fullScreen;
    std::vector<std::string> calls;
  };
  const std::string arranger = "SendProxyCommand(\"UpdateArranger\", 0)";
  const std::string animator = "SendProxyCommand(\"Update3D\", 0)";
  const std::string pool = "SendProxyCommand(\"UpdateSampleWindow\", 0)";
  const Case cases[] = {
      {"MAIN", false, false, {arranger}},       {"MIXER", true, false, {arranger, pool}},
      {"DRUMMATRIX", false, false, {arranger}}, {"ANIMATOR", false, false, {animator, arranger}},
      {"ANIMATOR", true, true, {animator}},     {"FXBOX", false, false, {}},
      {"RECORDINGSTUDIO", true, false, {pool}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    FollowRig rig;
    rig.organizer.actualScene = c.scene;
    rig.organizer.poolInUse = c.pool;
    UniMatrix::animatorFullScreen = c.fullScreen;
    UniMatrix::UpdateEngineWindows();
    EXPECT_EQ(rig.engine.Calls(), c.calls);
  }
}

// The bar is beats over four rounded, plus one, while the time uses the unrounded bar: 3.5 beats
// show bar 2 but the time of bar 1.875. The stale currentBar of 7 checks that the pass overwrites
// it.
TEST(PlayPosition, ThePassShowsBarAndTimeOfTheEnginePosition) {
  struct Case {
    double beats;
    int32_t bar;
    int32_t milliseconds;  // the time shown
  };
  // 3.5 beats round to the second bar; the time is that of bar 1.875.
  for (const Case& c :
       {Case{0.0, 1, 0}, Case{3.5, 2, 1500}, Case{4.0, 2, 1714}, Case{8.0, 3, 3429}}) {
    SCOPED_TRACE(c.beats);
    FollowRig rig;
    UniMatrix::currentBar = 7;
    rig.engine.Answer("GetPlayPos", 0, c.beats);
    const uint32_t before = rig.platform.clock;
    UniMatrix::UpdatePlayPosition();
    EXPECT_EQ(rig.platform.clock - before, 10u);  // the pace while the song stands
    EXPECT_EQ(UniMatrix::currentBar, c.bar);
    EXPECT_EQ(rig.skin.shownTexts[kBarDisplay], "Bar " + std::to_string(c.bar));
    EXPECT_EQ(rig.skin.shownTexts[kTimeDisplay], ToolBox().TimeToString2(c.milliseconds));
    EXPECT_EQ(UniMatrix::displayTexts[1].timeText, ToolBox().TimeToString2(c.milliseconds));
  }
}

// ShowPlayTime returns 1 for bar 3 and 0 for a negative bar, which shows 0 ms. The text is kept
// only while shownNumberFlag is 0, and it reaches the display only outside RECORDINGSTUDIO.
TEST(PlayPosition, TheTimeDisplayYieldsToTheRecordingStudioAndTheEnginesNumber) {
  struct Case {
    const char* scene;
    int32_t shownNumber;
    bool stored;
    bool shown;
  };
  for (const Case& c : {Case{"MAIN", 0, true, true}, Case{"RECORDINGSTUDIO", 0, true, false},
                        Case{"MAIN", 1, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.scene << " " << c.shownNumber);
    FollowRig rig;
    rig.organizer.actualScene = c.scene;
    UniMatrix::shownNumberFlag = c.shownNumber;
    UniMatrix::displayTexts[1].timeText = "old";
    EXPECT_EQ(UniMatrix::ShowPlayTime(3.0), 1);
    const std::string time = ToolBox().TimeToString2(3429);
    EXPECT_EQ(UniMatrix::displayTexts[1].timeText, c.stored ? time : "old");
    EXPECT_EQ(rig.skin.shownTexts.count(kTimeDisplay), c.shown ? 1u : 0u);
  }
  FollowRig rig;
  EXPECT_EQ(UniMatrix::ShowPlayTime(-1.0), 0);
  EXPECT_EQ(rig.skin.shownTexts[kTimeDisplay], ToolBox().TimeToString2(0));
}

// 160 beats is bar 41, past the 40-bar mix, so STOP is pushed only while the song plays.
TEST(PlayPosition, TheEndOfTheMixStopsTheSongThatPlays) {
  for (const bool playing : {true, false}) {
    SCOPED_TRACE(playing);
    FollowRig rig;
    if (playing) rig.Play();
    rig.engine.Answer("GetMixLength", 0, 40.0);
    rig.engine.Answer("GetPlayPos", 0, 160.0);
    UniMatrix::UpdatePlayPosition();
    EXPECT_EQ(Has(rig.log, "skin.PushButton " + std::to_string(kStop)), playing);
  }
}

// Starting from firstVisibleBar 5, bar 12 on MAIN gives 12 minus 11, which is 1, and bar 5 clamps
// to 0. On MIXER bar 12 leaves 5 while bar 5 still gives 0. Bar 1000 on MAIN stops at 978.
TEST(PlayPosition, TheViewFollowsTheBarExceptOnTheMixerWithinItsMargin) {
  struct Case {
    const char* scene;
    double beats;
    int32_t firstVisibleBar;
  };
  // Margin 11, page 20: the first bar is the bar less the margin, at most 978.
  for (const Case& c :
       {Case{"MAIN", 4.0 * 11, 1}, Case{"MAIN", 4.0 * 4, 0}, Case{"MIXER", 4.0 * 11, 5},
        Case{"MIXER", 4.0 * 4, 0}, Case{"MAIN", 4.0 * 999, 978}}) {
    SCOPED_TRACE(testing::Message() << c.scene << " " << c.beats);
    FollowRig rig;
    rig.organizer.actualScene = c.scene;
    UniMatrix::cursorMargin = 11;
    UniMatrix::scrollPage = 20;
    UniMatrix::firstVisibleBar = 5;
    rig.engine.Answer("GetPlayPos", 0, c.beats);
    UniMatrix::UpdatePlayPosition();
    EXPECT_EQ(UniMatrix::firstVisibleBar, c.firstVisibleBar);
  }
}

// The whole part is the bar and the fraction becomes a one-based count of quarters, eighths or
// sixteenths: .25 gives 2/4, .875 gives 8/8, .0625 gives 2/16, and .98 shows 17/16.
TEST(PlayPosition, TheEnginesNumberShowsBarAndPosition) {
  struct Case {
    double number;
    const char* text;
  };
  for (const Case& c :
       {Case{3.25, "Bar 3   2/4"}, Case{3.0625, "Bar 3   2/16"}, Case{3.98, "Bar 3   17/16"},
        Case{3.0, "Bar 3   1/4"}, Case{5.875, "Bar 5   8/8"}}) {
    SCOPED_TRACE(c.number);
    FollowRig rig;
    rig.engine.Answer("NumberToBeShowm", 0, c.number);
    UniMatrix::ShowEngineNumber();
    EXPECT_EQ(rig.skin.shownTexts[kTimeDisplay], c.text);
    EXPECT_EQ(UniMatrix::displayTexts[1].timeText, c.text);
  }
}

// WIND held with the mouse from bar 1 in a mix of 40 bars; also across the
// wrap of the millisecond clock.
TEST(BarTransport, HeldWindStepsOneBarThenFiveUpToTheMixEnd) {
  // 0xFFFFF000 lies 4096 ms below the wrap of the 32-bit clock, so that run crosses zero. The
  // unsigned differences keep the expected times the same.
  for (const uint32_t start : {100000u, 0xFFFFF000u}) {
    SCOPED_TRACE(start);
    FollowRig rig;
    rig.platform.clock = start;
    UniMatrix::mixLength = 40.0;
    // The press: the WIND command marks the run and its first due time.
    UniMatrix::stepForwardHeld = true;
    UniMatrix::nextStepTime = start;
    std::vector<BarAt> steps;
    UniMatrix::StepBarForward();
    steps.emplace_back(0, UniMatrix::currentBar);
    while (rig.platform.clock - start < 10000) {
      const int32_t bar = UniMatrix::currentBar;
      rig.TransportPass();
      if (UniMatrix::currentBar != bar)
        steps.emplace_back(rig.platform.clock - start, UniMatrix::currentBar);
    }
    // The first step is followed by a 900 ms pause, then one bar every 700 ms four times, then
    // five bars a step. Bar 36 plus five would pass the mix, so the next pass clamps to bar 40 and
    // seeks with 39.
    EXPECT_EQ(steps, (std::vector<BarAt>{{0, 2},
                                         {900, 3},
                                         {1600, 4},
                                         {2300, 5},
                                         {3000, 6},
                                         {3700, 11},
                                         {4400, 16},
                                         {5100, 21},
                                         {5800, 26},
                                         {6500, 31},
                                         {7200, 36},
                                         {7210, 40}}));
    EXPECT_EQ(rig.engine.Calls().back(), "AudioSeekToBar(39)");
  }
}

// The run goes one bar at a time five times, then five bars a step, and clamps at bar 1, where it
// clears stepBackHeld itself. The 1000-pass cap only ends a run that never stops.
TEST(BarTransport, HeldRewindStepsBackToBarOneAndEndsItsRun) {
  FollowRig rig;
  UniMatrix::mixLength = 40.0;
  UniMatrix::currentBar = 20;
  UniMatrix::stepBackHeld = true;
  UniMatrix::nextStepTime = rig.platform.clock;
  std::vector<int32_t> bars;
  for (int pass = 0; pass < 1000 && UniMatrix::stepBackHeld; ++pass) {
    const int32_t bar = UniMatrix::currentBar;
    rig.TransportPass();
    if (UniMatrix::currentBar != bar) bars.push_back(UniMatrix::currentBar);
  }
  EXPECT_EQ(bars, (std::vector<int32_t>{19, 18, 17, 16, 15, 10, 5, 1}));
  EXPECT_FALSE(UniMatrix::stepBackHeld);
}

// A held arrow pauses a playing song. Reaching bar 1 going left pushes STOP, so release leaves the
// song stopped, while an arrow that cannot step lets play resume on release. Release clears the
// key flags, the step count and the paused-by-step mark.
TEST(BarTransport, ArrowKeysWindAndStopTheSongForGood) {
  struct Case {
    const char* name;
    int32_t key;
    int32_t startBar;
    bool playing;
    std::vector<int32_t> bars;  // after each pass the key is held
    bool stopPushed;
    bool playingAfterRelease;
  };
  const Case cases[] = {
      {"left at bar 1", kLeftArrow, 1, true, {1, 1}, false, true},
      {"left at bar 2", kLeftArrow, 2, true, {1, 1}, true, false},
      {"right at the end", kRightArrow, 40, true, {40, 40}, false, true},
      {"right standing", kRightArrow, 1, false, {2, 2}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FollowRig rig;
    UniMatrix::mixLength = 40.0;
    UniMatrix::currentBar = c.startBar;
    if (c.playing) rig.Play();
    rig.arrows.held = {c.key};
    std::vector<int32_t> bars;
    for (size_t pass = 0; pass < c.bars.size(); ++pass) {
      rig.TransportPass();
      bars.push_back(UniMatrix::currentBar);
    }
    EXPECT_EQ(bars, c.bars);
    EXPECT_EQ(Has(rig.log, "skin.PushButton " + std::to_string(kStop)), c.stopPushed);
    EXPECT_FALSE(rig.Arranger().isPlaying);
    rig.arrows.held.clear();
    rig.TransportPass();
    EXPECT_EQ(rig.Arranger().isPlaying, c.playingAfterRelease);
    EXPECT_FALSE(UniMatrix::windKeyHeld || UniMatrix::rewindKeyHeld);
    EXPECT_EQ(UniMatrix::windStepCount, 0);
    EXPECT_FALSE(UniMatrix::playPausedByStep);
  }
}

// The first step falls on the first pass. After a 900 ms pause the due times follow every 125 ms
// (1025, 1150), which the 10 ms passes meet at 1030 and 1150.
TEST(BarTransport, KeyWindStepsEvery125MillisecondsAfterTheFirstPause) {
  FollowRig rig;
  UniMatrix::mixLength = 40.0;
  rig.arrows.held = {kRightArrow};
  const uint32_t start = rig.platform.clock + 10;  // the first pass
  std::vector<BarAt> steps;
  for (int pass = 0; pass < 120; ++pass) {
    const int32_t bar = UniMatrix::currentBar;
    rig.TransportPass();
    if (UniMatrix::currentBar != bar)
      steps.emplace_back(rig.platform.clock - start, UniMatrix::currentBar);
  }
  EXPECT_EQ(steps, (std::vector<BarAt>{{0, 2}, {900, 3}, {1030, 4}, {1150, 5}}));
}

// An open dialog, or a scene flagged noPlay, makes the pass ignore held arrows.
TEST(BarTransport, TheKeysRestWhileADialogIsOpenOrTheScreenHasNoTransport) {
  for (const bool dialog : {true, false}) {
    FollowRig rig;
    UniMatrix::mixLength = 40.0;
    UniMatrix::dialogOpen = dialog;
    rig.organizer.noPlay = !dialog;
    rig.arrows.held = {kRightArrow};
    rig.TransportPass();
    EXPECT_EQ(UniMatrix::currentBar, 1);
    EXPECT_FALSE(UniMatrix::windKeyHeld);
  }
}

// Paging right adds scrollPage up to 978 (970 gives 978), and paging left subtracts it down to 0.
// Each scroll tells the arranger once and leaves currentBar alone.
TEST(BarTransport, PageScrollsStayWithinTheArrangerView) {
  struct Case {
    int32_t first;
    bool right;
    int32_t expected;
  };
  for (const Case& c : {Case{0, true, 20}, Case{970, true, 978}, Case{978, true, 978},
                        Case{15, false, 0}, Case{60, false, 40}}) {
    SCOPED_TRACE(testing::Message() << c.first << (c.right ? " right" : " left"));
    FollowRig rig;
    UniMatrix::scrollPage = 20;
    UniMatrix::currentBar = 9;
    UniMatrix::firstVisibleBar = c.first;
    c.right ? UniMatrix::ScrollTracksRight() : UniMatrix::ScrollTracksLeft();
    EXPECT_EQ(UniMatrix::firstVisibleBar, c.expected);
    EXPECT_EQ(Only(rig.log, "arranger."), Log{"ScrollTracksSilent " + std::to_string(c.expected)});
    EXPECT_EQ(UniMatrix::currentBar, 9);
  }
  // Held down, Page Down never passes 978.
  FollowRig rig;
  UniMatrix::scrollPage = 20;
  // Sixty pages of 20 would reach 1200, so this checks that the ceiling holds when repeated.
  for (int press = 0; press < 60; ++press) UniMatrix::ScrollTracksRight();
  EXPECT_EQ(UniMatrix::firstVisibleBar, 978);
}

}  // namespace
}  // namespace korvan::test::program
