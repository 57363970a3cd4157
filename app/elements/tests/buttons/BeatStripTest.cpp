// The beat strip on a stepped clock: its step time, the member its own clock
// lights, re-anchoring on a tempo change, an outside position and the
// members it finds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LookupEngine.h"
#include "elements/buttons/RQButton.h"
#include "elements/buttons/RQTaktleiste.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "testsupport/ManualClock.h"

namespace korvan {
namespace {

using Specials = std::vector<std::pair<std::string, std::string>>;

class BeatStrip : public ::testing::Test {
 protected:
  BeatStrip() { bridge.SetAppMaster(&engine); }
  // n member buttons "B1" ... and a strip over them.
  RQTaktleiste& Make(int32_t n, int32_t bpm, const Specials& extra = {}) {
    Specials specials;
    for (int32_t i = 1; i <= n; ++i) {
      char key[16];
      // Two digits with a leading zero, so member 1 is "takt01".
      std::snprintf(key, sizeof key, "takt%02d", int(i));
      specials.push_back({key, "B" + std::to_string(i)});
    }
    specials.insert(specials.end(), extra.begin(), extra.end());
    return MakeWith(n, bpm, specials);
  }
  RQTaktleiste& MakeWith(int32_t buttons, int32_t bpm, const Specials& specials) {
    members.clear();
    // The lookup restarts from the non-button entries on each call, because members.clear() has
    // just destroyed the buttons registered by the previous call.
    engine.byName = others;
    for (int32_t i = 1; i <= buttons; ++i) {
      RQTransferbutton d;
      d.Buttonsubtyp = "BUTTON";
      d.buttonname = "B" + std::to_string(i);
      members.push_back(std::make_unique<RQButton>());
      // Each button gets its own number as its index.
      members.back()->CreateElement(d, nullptr, nullptr, nullptr, nullptr, nullptr, &bridge,
                                    &engine, i);
      engine.byName[d.buttonname] = members.back().get();
    }
    RQTransferbutton d;
    d.Buttonsubtyp = "TAKTLEISTE";
    d.buttonname = "X_Strip";
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    strip = std::make_unique<RQTaktleiste>();
    strip->CreateElement(d, nullptr, nullptr, nullptr, &bridge, &engine, bpm);
    return *strip;
  }
  // The members lit (state 2), by number.
  std::vector<int32_t> Lit() const {
    std::vector<int32_t> lit;
    for (size_t i = 0; i < members.size(); ++i)
      if (members[i]->BStatus == ElementState::Active) lit.push_back(int32_t(i) + 1);
    return lit;
  }

  // The strip reads this clock; tests move it with Set and Advance.
  testsupport::ManualClock clock{50000};
  test::LookupEngine engine;
  RQInterface bridge;
  std::vector<std::unique_ptr<RQButton>> members;
  std::map<std::string, RQElement*> others;  // found by name beside the buttons
  std::unique_ptr<RQTaktleiste> strip;
};

TEST_F(BeatStrip, TheOwnClockStepsOncePerBarOverTheMembers) {
  // A tempo of 0 with no usable BPM special, "fast" included, gives 125 ms over 8 members, a 1000
  // ms bar. The lit member is 1 plus whole steps elapsed, wrapping after the last. At 120 bpm,
  // 1999 / 125 = 15.99 lights 16 and 2000 wraps to 1; at 90 bpm, 167 / 166.67 just passes 1 and
  // lights 2.
  const struct {
    int32_t members, bpm;
    Specials extra;
    // The step is a four-beat bar split over the members. At 120 bpm the bar is 2000 ms, and 2000
    // / 16 = 125. At 90 bpm it is 2666.7 / 16 = 1000 / 6. At 60 bpm over 8 members it is 4000 / 8
    // = 500.
    double step;
    std::vector<std::pair<uint32_t, int32_t>> at;  // ms after the start, member lit
  } cases[] = {
      {16, 120, {}, 125, {{0, 1}, {124, 1}, {125, 2}, {1999, 16}, {2000, 1}}},
      {16, 90, {}, 1000.0 / 6, {{166, 1}, {167, 2}, {333, 2}, {334, 3}}},
      {8, 0, {}, 125, {{0, 1}, {125, 2}, {1000, 1}}},
      {8, 0, {{"BPM", "60"}}, 500, {{499, 1}, {500, 2}}},
      {8, 0, {{"BPM", "fast"}}, 125, {{125, 2}}},
  };
  for (const auto& c : cases) {
    Make(c.members, c.bpm, c.extra);
    EXPECT_NEAR(strip->StepTime(), c.step, 1e-9) << c.bpm;
    // StartMeAt(0) on a stopped strip anchors at the current clock, which StartTime then reports.
    strip->StartMeAt(0);
    const uint32_t start = clock.Get();
    EXPECT_EQ(strip->StartTime(), start);
    // Exactly one member is lit after each PlayMe, so the previously lit one has been unlit.
    for (const auto& [after, member] : c.at) {
      clock.Set(start + after);
      strip->PlayMe();
      EXPECT_EQ(Lit(), std::vector<int32_t>{member}) << c.bpm << " bpm at +" << after;
    }
  }
}

TEST_F(BeatStrip, ATempoChangeReanchorsFromTheLastStart) {
  Make(16, 120);
  const uint32_t t0 = clock.Get();
  strip->StartMeAt(0);
  clock.Set(t0 + 1000);
  strip->PlayMe();
  // 1000 ms at 125 ms a step is 8 steps, so member 9.
  EXPECT_EQ(strip->ActualMember(), 9);
  // At 60 bpm a step is 250 ms. Keeping member 9 lit now needs 8 × 250 = 2000 ms behind the clock,
  // so the start moves to t0 − 1000.
  strip->SetBPMZahl(60);
  EXPECT_EQ(strip->StartTime(), t0 - 1000);
  strip->PlayMe();
  EXPECT_EQ(Lit(), std::vector<int32_t>{9});
  clock.Set(t0 + 2000);
  // The start lands back on t0: 2000 ms at 125 ms is 16 steps, one full bar, so member 1 is lit.
  strip->SetBPMZahl(120);
  EXPECT_EQ(strip->StartTime(), t0);
  strip->PlayMe();
  EXPECT_EQ(Lit(), std::vector<int32_t>{1});
  // The current tempo or 0 change nothing.
  for (int32_t bpm : {120, 0}) {
    // A tempo equal to the current one, or 0, leaves both the tempo and the start unchanged.
    strip->SetBPMZahl(bpm);
    EXPECT_EQ(strip->BPMZahl(), 120);
    EXPECT_EQ(strip->StartTime(), t0);
  }
  // A second start while started takes the time given.
  EXPECT_EQ(strip->StartMeAt(int32_t(t0 + 7)), int32_t(t0 + 7));
}

TEST_F(BeatStrip, TheClockWrapMovesNoLightBackwards) {
  Make(16, 120);
  // The start sits 100 ms before the 32-bit clock wraps.
  clock.Set(std::numeric_limits<uint32_t>::max() - 99);
  strip->StartMeAt(0);
  // In unsigned arithmetic, 150 − (max − 99) is 250 ms: two 125 ms steps, member 3.
  clock.Set(150);  // 250 ms later, past the wrap
  strip->PlayMe();
  EXPECT_EQ(Lit(), std::vector<int32_t>{3});
  strip->SetBPMZahl(60);  // re-anchored across the wrap: still member 3
  strip->PlayMe();
  EXPECT_EQ(Lit(), std::vector<int32_t>{3});
}

TEST_F(BeatStrip, AnOutsidePositionPicksTheMemberOfTheBar) {
  Make(16, 120);
  const struct {
    double time, bar;
    int32_t member;
  } cases[] = {{5.5, 4.0, 7},           {4.0, 4.0, 1},
               {-1.0, 4.0, 13},         {9.0, 0.0, 13},
               {std::nan(""), 4.0, 13}, {std::numeric_limits<double>::infinity(), 4.0, 13}};
  // (5.5 mod 4) / 4 × 16 = 6 whole steps, member 7; 4.0 is a full bar, member 1; −1.0 wraps to 3.0
  // of the bar, 12 steps, member 13. The cases share one strip, so a zero bar, NaN or infinity
  // leaves member 13 from the −1.0 case lit.
  for (const auto& c : cases) {
    strip->PlayMeExtern(c.time, c.bar);
    EXPECT_EQ(Lit(), std::vector<int32_t>{c.member}) << c.time << "/" << c.bar;
    // An outside position lights a member without starting the strip's own clock.
    EXPECT_FALSE(strip->Running());
  }
}

TEST_F(BeatStrip, MembersEndAtAGapAndNonButtonsLeaveEmptySlots) {
  RQCommon plain;
  others["Plain"] = &plain;
  // takt02 names a non-button, leaving slot 2 empty. The missing takt04 ends the scan, so takt05
  // is never read and B4 is not a member.
  MakeWith(4, 120, {{"takt01", "B1"}, {"takt02", "Plain"}, {"takt03", "B3"}, {"takt05", "B4"}});
  EXPECT_EQ(strip->MemberCount(), 3);
  EXPECT_NE(strip->Member(1), nullptr);
  EXPECT_EQ(strip->Member(2), nullptr);
  EXPECT_EQ(strip->Member(4), nullptr);
  MakeWith(4, 120, {{"takt01", "B1"}, {"takt02", "B2"}, {"takt04", "B4"}});
  // Two members at 120 bpm: 2000 ms / 2 = 1000 ms a step.
  EXPECT_EQ(strip->MemberCount(), 2);
  EXPECT_NEAR(strip->StepTime(), 1000, 1e-9);

  // Lighting an empty slot does nothing; the next member still lights.
  MakeWith(3, 120, {{"takt01", "B1"}, {"takt02", "Nobody"}, {"takt03", "B3"}});
  strip->PlayElement(2);
  EXPECT_TRUE(Lit().empty());
  strip->PlayElement(3);
  EXPECT_EQ(Lit(), std::vector<int32_t>{3});
}

TEST_F(BeatStrip, WithoutMembersOrAStepNothingLights) {
  Make(0, 120);
  strip->StartMeAt(0);
  clock.Advance(500);
  strip->PlayMe();
  strip->PlayMeExtern(1.0, 4.0);
  // With no members the step is 0, neither PlayMe nor PlayMeExtern lights anything, and a new
  // tempo is ignored.
  EXPECT_EQ(strip->StepTime(), 0);
  strip->SetBPMZahl(90);
  EXPECT_EQ(strip->BPMZahl(), 120);
  // A tempo so fast that a step rounds to 0 ms lights nothing.
  Make(16, 40000);
  strip->StartMeAt(0);
  clock.Advance(3);
  strip->PlayMe();
  EXPECT_TRUE(Lit().empty());
}

TEST_F(BeatStrip, StopPaintsTheLitMemberPassiveAndKeepsIt) {
  Make(16, 120);
  strip->StartMeAt(0);
  clock.Advance(130);
  strip->PlayMe();
  EXPECT_EQ(Lit(), std::vector<int32_t>{2});
  // Stopping unlights the member, but ActualMember keeps 2, the start time goes to 0 and Running
  // turns false.
  strip->StopMe();
  EXPECT_TRUE(Lit().empty());
  EXPECT_EQ(strip->ActualMember(), 2);
  EXPECT_EQ(strip->StartTime(), 0u);
  EXPECT_FALSE(strip->Running());
  // Started again, member 1 is lit from the start.
  EXPECT_EQ(strip->StartMeAt(123), int32_t(clock.Get()));
  strip->PlayMe();
  EXPECT_EQ(Lit(), std::vector<int32_t>{1});
}

}  // namespace
}  // namespace korvan
