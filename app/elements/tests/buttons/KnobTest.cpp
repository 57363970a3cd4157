// The rotary knob over a recording engine: the angle of the pointer on the
// arcs, drags that report on every pass, the setters, a persisted value,
// the master button and the frame the value shows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "LookupEngine.h"
#include "elements/buttons/RQButton.h"
#include "elements/buttons/RQTurnButton.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"

namespace korvan {
namespace {

using Log = std::vector<std::string>;
using Specials = std::vector<std::pair<std::string, std::string>>;

class Knob : public ::testing::Test {
 protected:
  Knob() { bridge.SetAppMaster(&engine); }
  // A knob at (10, 20), 100 x 100, centred at (60, 70).
  RQTurnButton& Make(int32_t start, int32_t range, int32_t sense, int32_t min = 0, int32_t max = 0,
                     const std::string& scope = "", const Specials& more = {},
                     bool ownCentre = true) {
    RQTransferbutton d;
    d.Buttonsubtyp = "TURNER";
    d.buttonname = "K_Pan";
    d.FunctionName = "Pan";
    d.FunctionValue = "2";
    d.left = 10, d.top = 20, d.width = 100, d.height = 100;
    d.min = min;
    d.max = max;
    d.StartWert = 250;
    d.Phases = 36;
    d.Persistent = scope;
    Specials specials = {{"StartAngle", std::to_string(start)}, {"Range", std::to_string(range)}};
    if (ownCentre) specials.insert(specials.begin(), {{"centerx", "50"}, {"Centery", "50"}});
    if (sense != 0) specials.push_back({"Sense", std::to_string(sense)});
    specials.insert(specials.end(), more.begin(), more.end());
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    knob = std::make_unique<RQTurnButton>();
    knob->CreateElement(d, nullptr, &persistence, nullptr, &bridge, 6, &engine);
    engine.calls.clear();
    return *knob;
  }
  // The pointer at an angle (degrees clockwise from straight down) 4000
  // pixels from the centre (the knob reads the angle alone).
  static std::pair<int32_t, int32_t> At(double degrees) {
    const double r = degrees * 3.14159 / 180.0;  // far out: rounding moves no angle
    return {60 + int32_t(std::lround(-4000 * std::sin(r))),
            70 + int32_t(std::lround(4000 * std::cos(r)))};
  }
  int32_t PromilleAt(double degrees) const {
    const auto [x, y] = At(degrees);
    return knob->GetValueByPromille(x, y);
  }
  Log Reports() {
    Log reports;
    for (const std::string& call : engine.calls) {
      const std::string prefix = "SendBefehl Pan=2 K_Pan#6 [";
      reports.push_back(call.rfind(prefix, 0) == 0
                            ? call.substr(prefix.size(), call.size() - prefix.size() - 1)
                            : call);
    }
    engine.calls.clear();
    return reports;
  }

  test::LookupEngine engine;
  RQInterface bridge;
  RQPersistanceMaster2 persistence;
  std::unique_ptr<RQTurnButton> knob;
};

TEST_F(Knob, AnglesGrowClockwiseFromStraightDown) {
  struct Case {
    double dx, dy, angle;
  };
  for (const Case& c :
       {Case{0, 10, 0}, Case{-10, 0, 90}, Case{0, -10, 180}, Case{10, 0, 270}, Case{0, 0, -1}}) {
    EXPECT_EQ(RQTurnButton::GetAngle(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
  }
  EXPECT_NEAR(RQTurnButton::GetAngle(-10, 10), 45, 0.01);
  EXPECT_NEAR(RQTurnButton::GetAngle(-10, -10), 135, 0.01);
  EXPECT_NEAR(RQTurnButton::GetAngle(10, -10), 225, 0.01);
  EXPECT_NEAR(RQTurnButton::GetAngle(10, 10), 315, 0.01);
}

TEST_F(Knob, EachArcMapsThePointerToPromille) {
  struct Case {
    int32_t start, range, sense;
    double angle;
    int32_t promille;
  };
  for (const Case& c :
       {// Clockwise from lower left over the top to lower right.
        Case{45, 270, 1, 180, 500}, Case{45, 270, 1, 90, 167}, Case{45, 270, 1, 270, 833},
        Case{45, 270, 1, 0, 0}, Case{45, 270, 1, 325, 1000}, Case{45, 270, 1, 30, 0},
        // Counter-clockwise from lower right over the top to lower left.
        Case{315, -270, -1, 180, 500}, Case{315, -270, -1, 90, 833}, Case{315, -270, -1, 350, 0},
        Case{315, -270, -1, 20, 1000},
        // From the right over the bottom to the left.
        Case{270, 180, 1, 300, 167}, Case{270, 180, 1, 0, 500}, Case{270, 180, 1, 60, 833},
        Case{270, 180, 1, 180, 0},
        // No sense or no arc: the usual arc, clockwise from lower left.
        Case{45, 270, 0, 180, 500}, Case{45, 0, 1, 180, 500}, Case{0, 0, 0, 90, 167},
        Case{0, 0, -1, 270, 833}, Case{0, 0, 0, 0, 0}, Case{0, 0, 0, 325, 1000}}) {
    Make(c.start, c.range, c.sense);
    EXPECT_EQ(PromilleAt(c.angle), c.promille)
        << c.start << "+" << c.range << " sense " << c.sense << " at " << c.angle;
  }
  Make(45, 270, 1);
  EXPECT_EQ(knob->GetValueByPromille(60, 70), 0);  // on the centre
}

// A knob whose skin names no centre turns around its middle, (60, 70) here,
// and one without an arc still follows a drag up and down.
TEST_F(Knob, WithoutItsOwnCentreOrArcAKnobTurnsBothWays) {
  RQTurnButton& k = Make(0, 0, 0, 0, 0, "", {}, false);
  EXPECT_EQ(k.GetValueByPromille(60, 70), 0);
  struct Step {
    int32_t x, y, promille;
  };
  // Pressed left of the middle, dragged up over the top, then down again.
  for (const Step& s : {Step{20, 70, 167}, Step{20, 30, 333}, Step{60, 20, 500}, Step{100, 30, 667},
                        Step{60, 20, 500}, Step{20, 110, 0}}) {
    k.DoScrollControl(s.x, s.y);
    EXPECT_EQ(k.StartWert, s.promille) << s.x << "," << s.y;
  }
  EXPECT_FALSE(k.MousewheelEvents);
  EXPECT_TRUE(Make(0, 0, 0, 0, 0, "", {{"MOUSEWHEEL", "TRUE"}}).MousewheelEvents);
}

TEST_F(Knob, APressReportsTheOldValueAndEveryDragPassReportsAgain) {
  RQTurnButton& k = Make(45, 270, 1);
  EXPECT_FALSE(k.MausDownCheck(10, 50, 1, 0));  // the edge is outside
  EXPECT_TRUE(k.MausDownCheck(60, 30, 1, 0));
  EXPECT_EQ(Reports(), Log{"250"});
  const auto [x, y] = At(180);
  k.DoScrollControl(x, y);
  k.DoScrollControl(x, y);  // held still: the same report again
  EXPECT_EQ(k.StartWert, 500);
  EXPECT_EQ(Reports(), (Log{"500", "500"}));
  k.PushMe(false);  // reports all the same
  EXPECT_EQ(Reports(), Log{"500"});
  EXPECT_FALSE(k.MausUpCheck(0, 0));
  EXPECT_EQ(Reports(), Log{});

  // A drag stores the promille whatever the range; the setters use it.
  RQTurnButton& midi = Make(45, 270, 1, 0, 127);
  midi.DoScrollControl(x, y);
  EXPECT_EQ(midi.StartWert, 500);
  midi.SetScrollerByPromille(500, true);
  EXPECT_EQ(midi.StartWert, 63.5);
}

TEST_F(Knob, SettersClampAndReportUnlessSilent) {
  RQTurnButton& k = Make(45, 270, 1);
  k.SetScrollerByPromille(1500);
  EXPECT_EQ(k.StartWert, 1000);
  k.SetScrollerByPromille(-5);
  EXPECT_EQ(k.StartWert, 0);
  k.SetScrollerByPromille(0);  // already there: still reported
  EXPECT_EQ(Reports(), (Log{"1000", "0", "0"}));
  k.SetScrollerByPercent(50, true);
  EXPECT_EQ(k.GetScrollerByPercent(), 50);
  EXPECT_EQ(Reports(), Log{});

  RQTurnButton& inverted = Make(45, 270, 1, 100, 20);
  inverted.SetScrollerByValue(5, true);
  EXPECT_EQ(inverted.StartWert, 20);
  inverted.SetScrollerByValue(500, true);
  EXPECT_EQ(inverted.StartWert, 100);

  RQTurnButton& empty = Make(45, 270, 1, 300, 300);
  empty.StartWert = 300;
  EXPECT_EQ(empty.GetScrollerByPromille(), 0);
  EXPECT_EQ(empty.GetScrollerByPercent(), 0);
}

TEST_F(Knob, APersistedValueStartsTheKnobAndDragsRewriteIt) {
  const int32_t scope = RQPersistanceMaster2::CPersistenz("Preset");
  persistence.SetPersistantValue(scope, "K_Pan", "750");
  RQTurnButton& k = Make(45, 270, 1, 0, 0, "Preset");
  EXPECT_EQ(k.StartWert, 750);
  const auto [x, y] = At(90);
  k.DoScrollControl(x, y);
  EXPECT_EQ(persistence.GetPersistantValue("K_Pan", scope), "167");
}

TEST_F(Knob, ThePressSwitchesAnOffMasterOn) {
  RQTransferbutton d;
  d.Buttonsubtyp = "BUTTON on off";
  d.buttonname = "B_Fx";
  RQButton master;
  master.CreateElement(d, nullptr, nullptr, nullptr, nullptr, nullptr, &bridge, &engine, 2);
  engine.byName["B_Fx"] = &master;
  RQTurnButton& k = Make(45, 270, 1, 0, 0, "", {{"MASTER", "B_Fx"}});
  k.MausDownCheck(60, 30, 1, 0);
  EXPECT_EQ(master.BStatus, 2);
  k.MausDownCheck(60, 30, 1, 0);  // already on: left alone
  EXPECT_EQ(master.BStatus, 2);
  k.UnloadAll();
}

TEST_F(Knob, TheValueChoosesTheFrameOfTheStrip) {
  RQTurnButton& k = Make(45, 270, 1);
  RQTransferBitmap strip;
  strip.SubTyp = "MultiBitmap";
  strip.width = 100;
  strip.height = 3600;
  strip.loaded = 1;
  RQBitmap picture;
  picture.CreateBitmap(strip, nullptr, false, nullptr);
  for (const auto& [promille, frame] : {std::pair{999, 34}, {1000, 35}, {0, 0}}) {
    k.SetScrollerByPromille(promille, true);
    picture.Paint(nullptr, k, 0, 0, false, false);
    EXPECT_EQ(picture.CurrentPhase(), frame) << promille;
    EXPECT_EQ(picture.BMPTop, frame * 100) << promille;
  }
}

}  // namespace
}  // namespace korvan
