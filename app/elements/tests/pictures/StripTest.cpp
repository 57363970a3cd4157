// The picture strip: the switch-on and switch-off animations stepped on a
// manual clock, frames set from outside (also outside the strip), the state
// words it keeps, its presses, and the shaped strip's mask file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LookupEngine.h"
#include "PictureSupport.h"
#include "elements/pictures/RQAnimation.h"
#include "elements/pictures/ShapeBox.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Canvas.h"
#include "gfx/Region.h"
#include "gfx/Surface.h"
#include "testsupport/ManualClock.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"

namespace korvan {
namespace {

namespace gfx = platform::gfx;
namespace fs = std::filesystem;

using Specials = std::vector<std::pair<std::string, std::string>>;

// Frame k of the test strip is grey level 10 * k.
gfx::Colour FrameColour(int32_t k) { return gfx::rgb(10 * k, 10 * k, 10 * k); }

// Fixture for one strip named "FX_LIGHT" with index 7 on a 64 x 48 canvas of its own. Running
// animations are registered in the `on` and `off` lists under the key "7", which is what Running
// looks up.
class Strip : public ::testing::Test {
 protected:
  // Registers the picture "Lights" as ten 20 x 10 frames, where frame k has grey level 10 * k.
  // Shown can then tell which frame is on screen from one pixel.
  Strip() {
    bridge.SetAppMaster(&engine);
    std::vector<gfx::Colour> frames;
    for (int32_t k = 1; k <= 10; ++k) frames.push_back(FrameColour(k));
    pictures.Add("Lights", 20, 10, frames);
  }

  // A strip of 10 frames at (10, 20), 20 x 10, on a canvas of its own.
  RQAnimation& Make(const Specials& specials, const std::string& persistent = "") {
    RQTransferbutton d;
    d.Buttonsubtyp = "STRIP";
    d.buttonname = "FX_LIGHT";
    d.FunctionName = "Light";
    d.FunctionValue = "v";
    d.left = 10, d.top = 20, d.width = 20, d.height = 10;
    d.Phases = 10;
    d.Persistent = persistent;
    d.AddSpecial("Animation", "Lights");
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    // Each call replaces the previous strip, but `on`, `off` and `scopes` stay shared across
    // calls. A test that makes several strips must clear `on` itself.
    strip = std::make_unique<RQAnimation>();
    strip->CreateElement(d, &pictures.list, nullptr, &scopes, nullptr, nullptr, &bridge, 7, &on,
                         &off, &engine);
    strip->SetLeinwand(&canvas);
    strip->LoadGraphics(nullptr);
    strip->Paint();
    // Cleared after Paint, so engine.calls holds only the commands caused by the test's own steps.
    engine.calls.clear();
    return *strip;
  }
  // The point (15, 25) lies five pixels inside the strip's top-left corner at (10, 20).
  gfx::Colour Shown() { return canvas.canvas().pixel(15, 25); }
  bool Running(KeyedList<int32_t>& list) const { return list.Find("7") != nullptr; }

  // Starts at 5000 ms; each step sets the clock to 5000 plus the milliseconds since the press.
  testsupport::ManualClock clock{5000};
  test::LookupEngine engine;
  RQInterface bridge;
  test::Pictures pictures;
  RQPersistanceMaster2 scopes;
  KeyedList<int32_t> on, off;
  gfx::Surface canvas{64, 48, false};
  std::unique_ptr<RQAnimation> strip;
};

// The frame follows 1 + floor(t * 24 / 1000). For example, 100 ms gives 2.4, so frame 3; 209 ms
// gives 5.016, so frame 6; 376 ms gives 9.024, so frame 10.
TEST_F(Strip, TheSwitchOnAnimationRunsItsFramesAndEndsActive) {
  RQAnimation& s = Make({{"ActivePhase", "10"}, {"PassivePhase", "1"}});
  EXPECT_TRUE(s.MausDownCheck(15, 25, 1, 0));
  EXPECT_EQ(engine.calls, std::vector<std::string>{"SendBefehl Light=v FX_LIGHT#7 []"});
  EXPECT_TRUE(Running(on));
  // 10 frames at 24 per second: 416.7 ms.
  const struct {
    uint32_t at;  // ms since the press
    int32_t frame;
    int32_t state;
    bool running;
  } steps[] = {
      {0, 1, 0, true},    {100, 3, 0, true},  {209, 6, 0, true},   {370, 9, 0, true},
      {376, 10, 2, true}, {416, 10, 2, true}, {418, 10, 2, false},
  };
  // At frame 10 the state is already 2, but the control still reports running until the whole
  // 416.7 ms have passed. So 416 still runs and 418 stops.
  for (const auto& step : steps) {
    clock.Set(5000 + step.at);
    const bool running = s.DoAnimationOnControl();
    EXPECT_EQ(running, step.running) << step.at;
    EXPECT_EQ(s.BStatus, step.state) << step.at;
    // Once active, the active frame is kept; before that the animation's.
    EXPECT_EQ(s.ActualPhase, step.frame) << step.at;
    EXPECT_EQ(Shown(), FrameColour(step.frame == 0 ? 1 : step.frame)) << step.at;
  }
}

// PushMe(false) on an active strip starts the switch-off animation in `off` and sends no command.
TEST_F(Strip, TheSwitchOffAnimationMirrorsItAndEndsPassive) {
  RQAnimation& s = Make({{"ActivePhase", "10"}, {"PassivePhase", "2"}});
  s.SetElementState(2);
  s.PushMe(false);
  EXPECT_TRUE(engine.calls.empty());
  EXPECT_TRUE(Running(off));
  const struct {
    uint32_t at;
    int32_t frame;
    int32_t state;
    bool running;
  } steps[] = {
      {0, 10, 2, true}, {209, 5, 2, true}, {400, 1, 2, true}, {416, 1, 2, true}, {417, 2, 0, false},
  };
  // Frames count down as 10 - floor(t * 24 / 1000); 209 ms gives 10 - 5 = 5, and 400 ms gives 10 -
  // 9 = 1. At 417 ms, past 416.7, the strip becomes passive on PassivePhase 2.
  for (const auto& step : steps) {
    clock.Set(5000 + step.at);
    EXPECT_EQ(s.DoAnimationOffControl(), step.running) << step.at;
    EXPECT_EQ(s.ActualPhase, step.frame) << step.at;
    EXPECT_EQ(s.BStatus, step.state) << step.at;
  }
}

TEST_F(Strip, NoFrameRateOrNoPhasesEndsTheAnimationAtOnce) {
  RQAnimation& s = Make({{"ActivePhase", "10"}, {"PassivePhase", "1"}});
  // With no frame rate, the first on step lands at once on ActivePhase 10 with state 2.
  s.SetFramesPerSecond(0);
  s.OrganiseAnimation();
  EXPECT_FALSE(s.DoAnimationOnControl());
  EXPECT_EQ(s.BStatus, 2);
  EXPECT_EQ(s.ActualPhase, 10);
  s.SetFramesPerSecond(24);
  // With no phases, the off step lands at once on PassivePhase 1 with state 0.
  s.Phases = 0;
  s.OrganiseAnimation();
  EXPECT_FALSE(s.DoAnimationOffControl());
  EXPECT_EQ(s.BStatus, 0);
  EXPECT_EQ(s.ActualPhase, 1);
}

TEST_F(Strip, PressesNeedAnActivePhaseAndNoNoTouch) {
  struct Case {
    Specials specials;
    bool takes;
  };
  // A strip takes presses only when ActivePhase is a number and NOTOUCH is not "true".
  const Case cases[] = {
      {{}, false},
      {{{"ActivePhase", "10"}}, true},
      {{{"ActivePhase", "x"}}, false},
      {{{"ActivePhase", "10"}, {"NOTOUCH", "true"}}, false},
      {{{"ActivePhase", "10"}, {"NOTOUCH", "no"}}, true},
  };
  for (const Case& c : cases) {
    RQAnimation& s = Make(c.specials);
    EXPECT_EQ(s.MausDownCheck(15, 25, 1, 0), c.takes);
    EXPECT_EQ(Running(on), c.takes);
    EXPECT_EQ(engine.calls.size(), c.takes ? 1u : 0u);
    // Make does not clear `on`, so each case clears it to keep the next case's check honest.
    on.Clear();
  }
  // Borders are outside; an invisible strip takes nothing.
  RQAnimation& s = Make({{"ActivePhase", "10"}});
  // x = 10 is the left border and does not count. (29, 29) is the last inside pixel, since 10 + 20
  // - 1 = 29 and 20 + 10 - 1 = 29.
  EXPECT_FALSE(s.MausUpCheck(10, 25));
  EXPECT_TRUE(s.MausUpCheck(29, 29));
  EXPECT_FALSE(s.MausMoveCheck(15, 25));
  s.SetElementState(4);
  EXPECT_FALSE(s.MausDownCheck(15, 25, 1, 0));
}

TEST_F(Strip, FramesFromOutsideAreKeptAndPaintOnlyInsideTheStrip) {
  RQAnimation& s = Make({});
  const gfx::Colour background = canvas.canvas().pixel(15, 25);
  // Phases outside 1..10 are stored as given but draw nothing, so the background pixel stays.
  for (int32_t phase : {0, -3, 11, 99}) {
    s.SetPhase(phase);
    EXPECT_EQ(s.ActualPhase, phase);
    EXPECT_EQ(s.GetPhases(), 10);
    EXPECT_EQ(Shown(), background) << phase;
  }
  for (int32_t phase : {1, 7, 10}) {
    s.SetPhase(phase);
    EXPECT_EQ(Shown(), FrameColour(phase)) << phase;
  }
  // Below the strip's rectangle nothing was drawn.
  EXPECT_EQ(canvas.canvas().pixel(15, 31), background);
  // A "Phases" special that is no number leaves the description's count.
  EXPECT_EQ(Make({{"Phases", "many"}}).GetPhases(), 10);
  EXPECT_EQ(Make({{"Phases", "13"}}).GetPhases(), 13);
}

TEST_F(Strip, ResetStopsBothAnimationsSilentlyOrLoud) {
  RQAnimation& s = Make({{"ActivePhase", "10"}, {"PassivePhase", "1"}});
  // In state 0 OrganiseAnimation starts the on animation; after SetElementState(2) a second call
  // starts the off animation too.
  s.OrganiseAnimation();
  s.SetElementState(2);
  s.OrganiseAnimation();
  EXPECT_TRUE(Running(on) && Running(off));
  // The state word is matched without regard to case ("active" here, "PASSIVE" below). The silent
  // reset stops both lists and sends nothing.
  s.ResetAnimation("active");
  EXPECT_FALSE(Running(on) || Running(off));
  EXPECT_EQ(s.BStatus, 2);
  EXPECT_EQ(s.ActualPhase, 10);
  EXPECT_TRUE(engine.calls.empty());
  s.OrganiseAnimation();
  // The loud reset ends passive on frame 1 and sends the strip's command once.
  s.ResetAnimationLoud("PASSIVE");
  EXPECT_FALSE(Running(off));
  EXPECT_EQ(s.ActualPhase, 1);
  EXPECT_EQ(engine.calls, std::vector<std::string>{"SendBefehl Light=v FX_LIGHT#7 []"});
  // The radio group's reset takes only an active strip of that group.
  s.BRadiogroup = "Lights";
  s.SetElementState(2);
  // The group name is compared without regard to case, so "LIGHTS" resets the strip of group
  // "Lights".
  s.ResetRadioGroup("other");
  EXPECT_EQ(s.BStatus, 2);
  s.ResetRadioGroup("LIGHTS");
  EXPECT_EQ(s.BStatus, 0);
}

TEST_F(Strip, APersistentStripKeepsItsStateWord) {
  RQAnimation& s = Make({{"ActivePhase", "10"}}, "Globale");
  const int32_t scope = RQPersistanceMaster2::CPersistenz("Globale");
  // A persistent strip stores "passive" already at creation, under the scope number that
  // CPersistenz gives for "Globale".
  EXPECT_EQ(scopes.GetPersistantValue("FX_LIGHT", scope), "passive");
  s.PaintSilent(2);
  EXPECT_EQ(scopes.GetPersistantValue("FX_LIGHT", scope), "active");
  s.SetElementState(1);  // rollover states are not kept
  EXPECT_EQ(scopes.GetPersistantValue("FX_LIGHT", scope), "active");
  // The next start takes the stored word.
  EXPECT_EQ(Make({{"ActivePhase", "10"}}, "Globale").BStatus, 2);
  EXPECT_EQ(strip->ActualPhase, 10);
}

// Builds its own bridge and engine so that masks are written into a fresh temporary picture
// folder.
TEST(StripShaped, WritesItsMaskFileOnceAndReadsItAfterwards) {
  testsupport::TempDir dir{"strip"};
  test::LookupEngine engine;
  RQInterface bridge;
  bridge.SetAppMaster(&engine);
  bridge.picPath = dir.Path() + "/";
  // Two frames: the left half of each is the transparency colour.
  auto picture = std::make_unique<gfx::Canvas>(40, 40, gfx::rgb(200, 200, 200));
  // Magenta matches the "&HFF00FF" transparency special, read as blue, green, red digits. The left
  // 20 columns are therefore cut from the outline.
  picture->fillRect(gfx::Rect::sized(0, 0, 20, 40), gfx::rgb(255, 0, 255));
  gfx::Canvas* pixels = picture.get();
  test::Pictures pictures;
  pictures.Add("Round", std::move(picture), "MultiBitmap");
  (*pictures.list.Find("Round"))->Path = "round.bmp";

  RQTransferbutton d;
  d.Buttonsubtyp = "STRIP";
  d.buttonname = "RS_ROUND";
  d.left = 5, d.top = 6, d.width = 40, d.height = 20;
  d.Phases = 2;
  for (const auto& [name, value] : Specials{{"Animation", "Round"},
                                            {"SHAPED", "TRUE"},
                                            {"TRANSPARENCY", "&HFF00FF"},
                                            {"ActivePhase", "2"},
                                            {"PassivePhase", "1"}}) {
    d.AddSpecial(name, value);
  }
  // Passes no on or off lists and no persistence, since only the shape is under test.
  const auto start = [&] {
    auto s = std::make_unique<RQAnimation>();
    s->CreateElement(d, &pictures.list, nullptr, nullptr, nullptr, nullptr, &bridge, 3, nullptr,
                     nullptr, &engine);
    s->LoadGraphics(nullptr);
    return s;
  };
  auto s = start();
  ASSERT_NE(s->OwnWindow(), nullptr);
  EXPECT_TRUE(fs::exists(fs::path(dir.Path()) / "round.msk"));
  auto region = s->OwnWindow()->Surface().region();
  ASSERT_TRUE(region);
  // (5, 5) falls in the transparent columns and (30, 5) in the opaque ones.
  EXPECT_FALSE(region->contains(5, 5));
  EXPECT_TRUE(region->contains(30, 5));
  s->Paint();
  EXPECT_TRUE(s->OwnWindow()->IsShown());
  const std::string path = testsupport::ScreenshotPath("shaped-strip.png");
  // The screenshot is saved only when ScreenshotPath gives a non-empty path.
  if (!path.empty()) {
    EXPECT_TRUE(s->OwnWindow()->Surface().canvas().savePng(path)) << path;
  }
  // The scene's own presses pass a shaped strip by; its window's come in.
  engine.windowUnder = s->OwnWindow()->Handle();
  // Without the final true argument the press counts as coming from the scene, which a shaped
  // strip ignores. The accepting case is checked only when the window has a real handle.
  EXPECT_FALSE(s->MausDownCheck(30, 10, 1, 0));
  if (s->OwnWindow()->Handle() != 0) {
    EXPECT_TRUE(s->MausDownCheck(30, 10, 1, 0, true));
  }
  s->UnloadAll();

  // The picture changes; the next start takes the outline from the file.
  pixels->fill(gfx::rgb(200, 200, 200));
  s = start();
  region = s->OwnWindow()->Surface().region();
  ASSERT_TRUE(region);
  EXPECT_FALSE(region->contains(5, 5));
  s->UnloadAll();
}

}  // namespace
}  // namespace korvan
