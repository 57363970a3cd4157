// The turntable on a stepped clock: the speeds, the angle and value of a
// turning platter, a speed change that keeps the angle, the grab and the
// release, the wrapping setters and the frame the picture shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LookupEngine.h"
#include "PictureSupport.h"
#include "elements/buttons/RQTurnTable.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Surface.h"
#include "testsupport/ManualClock.h"

namespace korvan {
namespace {

using Specials = std::vector<std::pair<std::string, std::string>>;

class Turntable : public ::testing::Test {
 protected:
  Turntable() {
    bridge.SetAppMaster(&engine);
    std::vector<platform::gfx::Colour> frames;
    for (uint32_t i = 0; i < 36; ++i) frames.push_back(0x010101 * (i + 1));
    pictures.Add("Platter", 20, 20, frames);
  }
  // A platter at (10, 20), 100 x 100, centred at (60, 70), with 36 frames.
  RQTurnTable& Make(int32_t range = 360, const Specials& more = {}) {
    RQTransferbutton d;
    d.Buttonsubtyp = "TURNTABLE";
    d.buttonname = "X_Platter";
    d.FunctionName = "Scratch";
    d.left = 10, d.top = 20, d.width = 100, d.height = 100;
    d.Phases = 36;
    d.Passive = "Platter";
    Specials specials = {{"centerx", "50"}, {"Centery", "50"}, {"StartAngle", "0"}, {"Sense", "1"}};
    if (range != 0) specials.push_back({"Range", std::to_string(range)});
    specials.insert(specials.end(), more.begin(), more.end());
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    platter = std::make_unique<RQTurnTable>();
    platter->CreateElement(d, &pictures.list, nullptr, nullptr, &bridge, 5, &engine);
    platter->SetLeinwand(&canvas);
    engine.calls.clear();
    return *platter;
  }
  // Steps the clock to `ms` after the start and runs one pass.
  void At(uint32_t start, uint32_t ms) {
    clock.Set(start + ms);
    EXPECT_TRUE(platter->DoPlayControl());
  }

  testsupport::ManualClock clock{10000};
  test::LookupEngine engine;
  RQInterface bridge;
  test::Pictures pictures;
  platform::gfx::Surface canvas{200, 200, false};
  std::unique_ptr<RQTurnTable> platter;
};

TEST_F(Turntable, TurnsAtItsSpeed) {
  const struct {
    int32_t speed;
    double rpm;
  } speeds[] = {{0, 33.0}, {45000, 45.0}, {33333, 33.333}};
  for (const auto& c : speeds) {
    Make().StartPlaying(c.speed);
    EXPECT_DOUBLE_EQ(platter->Speed(), c.rpm) << c.speed;
    EXPECT_TRUE(platter->Playing);
  }
  Make().StartPlaying(33000);
  const uint32_t start = clock.Get();
  const struct {
    uint32_t ms;
    int32_t angle;
    double value;
  } steps[] = {{500, 99, 275}, {2000, 36, 100}, {2001, 36, 100}};
  for (const auto& s : steps) {
    At(start, s.ms);
    EXPECT_EQ(platter->LastAngle(), s.angle) << s.ms;
    EXPECT_DOUBLE_EQ(platter->StartWert, s.value) << s.ms;
  }
  EXPECT_TRUE(engine.calls.empty());  // the rotation sends nothing
  platter->StopPlaying();
  EXPECT_FALSE(platter->Playing);
  EXPECT_FALSE(platter->DoPlayControl());
  EXPECT_EQ(platter->StartWert, 0);
}

TEST_F(Turntable, ASpeedChangeKeepsTheAngle) {
  Make().StartPlaying(33000);
  const uint32_t start = clock.Get();
  At(start, 1000);
  EXPECT_EQ(platter->LastAngle(), 198);
  platter->SetSpeed(45000);
  At(start, 1000);
  EXPECT_EQ(platter->LastAngle(), 198);
  At(start, 2000);
  EXPECT_EQ(platter->LastAngle(), (198 + 270) % 360);
  // Speed 0: the platter stands at angle 0 until a new speed comes.
  platter->SetSpeed(0);
  At(start, 3000);
  EXPECT_EQ(platter->LastAngle(), 0);
  // Stopped, a new speed is only stored.
  platter->StopPlaying();
  platter->SetSpeed(20000);
  EXPECT_DOUBLE_EQ(platter->Speed(), 20.0);
  EXPECT_FALSE(platter->Playing);
}

TEST_F(Turntable, WithoutAnArcTheValueStaysWhileTheAngleTurns) {
  Make(0).StartPlaying(33000);
  platter->SetScrollerByValue(400, true);
  At(clock.Get(), 500);
  EXPECT_EQ(platter->LastAngle(), 99);
  EXPECT_EQ(platter->StartWert, 400);
}

TEST_F(Turntable, TheClockWrapTurnsNoPlatterBackwards) {
  clock.Set(0xFFFFFF00u);
  Make().StartPlaying(33000);
  clock.Set(0xFFFFFF00u + 500);  // past the wrap
  platter->DoPlayControl();
  EXPECT_EQ(platter->LastAngle(), 99);
}

TEST_F(Turntable, PromilleAndPercentWrapRound) {
  Make();
  const struct {
    int32_t promille, shown;
  } cases[] = {{1250, 250}, {-250, 750}, {1000, 1000}, {2000, 0}, {0, 0}, {-1000, 1000}};
  for (const auto& c : cases) {
    platter->SetScrollerByPromille(c.promille, true);
    EXPECT_EQ(platter->GetScrollerByPromille(), c.shown) << c.promille;
  }
  platter->SetScrollerByPercent(125, true);
  EXPECT_EQ(platter->GetScrollerByPercent(), 25);
}

TEST_F(Turntable, AGrabTurnsWithTheHandAndAReleaseSnapsBack) {
  Make();
  // On the centre the angle is -1: the grab angle is 1.
  EXPECT_TRUE(platter->MausDownCheck(60, 70, 1, 0));
  EXPECT_EQ(platter->GrabAngle(), 1);
  // Grabbed at 90 degrees (left of the centre): the rest frame shows.
  EXPECT_TRUE(platter->MausDownCheck(20, 70, 1, 0));
  EXPECT_EQ(platter->GrabAngle(), -90);
  EXPECT_EQ(platter->phasenOffset, -8);
  EXPECT_EQ(engine.calls.size(), 2u);  // each press reports the value
  // The hand turns on by 90 degrees: the frame of 180 less the grab's.
  platter->DoScrollControl(60, 30);
  EXPECT_EQ(platter->ShownFrame(), 17 - 8);
  EXPECT_EQ(engine.calls.size(), 3u);
  EXPECT_FALSE(platter->MausUpCheck(60, 30));
  EXPECT_EQ(platter->phasenOffset, 0);
  EXPECT_EQ(platter->StartWert, 0);
  EXPECT_EQ(platter->ShownFrame(), 0);

  // "notouch" refuses every press but answers moves.
  Make(360, {{"notouch", "true"}});
  EXPECT_FALSE(platter->MausDownCheck(20, 70, 1, 0));
  EXPECT_TRUE(platter->MausMoveCheck(20, 70));
  EXPECT_TRUE(engine.calls.empty());
  // Without an arc a grab leaves the offset.
  Make(0);
  platter->phasenOffset = 5;
  EXPECT_TRUE(platter->MausDownCheck(20, 70, 1, 0));
  EXPECT_EQ(platter->phasenOffset, 5);
}

TEST_F(Turntable, ThePictureShowsTheValueFrameMovedByTheOffset) {
  Make();
  const struct {
    int32_t offset;
    double value;
    int32_t frame;
  } cases[] = {{-8, 0, 28}, {0, 500, 17}, {20, 500, 1}, {0, -20.0 / 360 * 1000, 35}};
  for (const auto& c : cases) {
    platter->phasenOffset = c.offset;
    platter->SetStartWert(c.value);
    platter->Paint();
    EXPECT_EQ(platter->ShownFrame(), c.frame) << c.offset << " " << c.value;
  }
  // Turning backwards: angle -20 shows frame 35.
  platter->phasenOffset = 0;
  platter->StartPlaying(-33000);
  clock.Advance(101);
  platter->DoPlayControl();
  EXPECT_EQ(platter->LastAngle(), -20);
  EXPECT_EQ(platter->ShownFrame(), 35);
}

}  // namespace
}  // namespace korvan
