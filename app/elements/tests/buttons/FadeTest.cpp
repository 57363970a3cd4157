// The button's rollover on a stepped clock: the cross-fade after the mouse
// leaves, "nofade", the mouse-out events, the phases of an "animated"
// button up and back, and the fade-back of an active animated button set
// passive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LookupEngine.h"
#include "elements/buttons/Blend.h"
#include "elements/buttons/RQButton.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "testsupport/ManualClock.h"

namespace korvan {
namespace {

namespace gfx = platform::gfx;
using Log = std::vector<std::string>;

constexpr gfx::Colour kPlain = gfx::rgb(0, 0, 0);
constexpr gfx::Colour kRollover = gfx::rgb(200, 100, 50);

// A loaded picture of one colour in a memory canvas of its own.
struct Picture {
  Picture(const std::string& name, gfx::Colour colour) {
    handle = gfx::addMemoryCanvas(std::make_unique<gfx::Canvas>(50, 30, colour));
    record.name = name;
    record.SubTyp = "Bitmap";
    record.width = 50;
    record.height = 30;
    record.loaded = 1;
    record.memdc = handle;
  }
  ~Picture() { gfx::deleteMemoryCanvas(handle); }
  int32_t handle = 0;
  RQTransferBitmap record;
};

class Fade : public ::testing::Test {
 protected:
  Fade() {
    bridge.SetAppMaster(&engine);
    pictures.Add(&plain.record, "P");
    pictures.Add(&rollover.record, "PR");
    canvas.canvas().fill(gfx::rgb(255, 255, 255));
  }
  // A button at (10, 20), 50 x 30, with a plain and a rollover picture.
  RQButton& Make(const std::string& keyword, const std::string& special = "") {
    RQTransferbutton d;
    d.Buttonsubtyp = keyword;
    d.buttonname = "B_Fx";
    d.left = 10, d.top = 20, d.width = 50, d.height = 30;
    d.Phases = 10;
    d.Passive = "P";
    d.PassiveRollover = "PR";
    if (!special.empty()) d.AddSpecial(special, "TRUE");
    button = std::make_unique<RQButton>();
    button->CreateElement(d, &pictures, nullptr, nullptr, nullptr, nullptr, &bridge, &engine, 3);
    button->SetLeinwand(&canvas);
    button->SetSpecialFadeColl(&fades);
    // The fade picture's own copy, as the exclusive load gives it.
    if (RQBitmap* fade = button->FadePicture()) fade->memdc = copy.handle;
    engine.calls.clear();
    return *button;
  }
  gfx::Colour Shown() { return canvas.canvas().pixel(30, 30); }

  testsupport::ManualClock clock{10000};
  test::LookupEngine engine;
  RQInterface bridge;
  Picture plain{"P", kPlain}, rollover{"PR", kRollover}, copy{"P", kPlain};
  KeyedList<RQTransferBitmap*> pictures;
  KeyedList<int32_t> fades;
  gfx::Surface canvas{100, 100, false};
  std::unique_ptr<RQButton> button;
};

TEST_F(Fade, TheCrossFadeBeginsWhenTheMouseLeavesAndEndsAfterHalfASecond) {
  RQButton& b = Make("BUTTON on off rollover");
  ASSERT_NE(b.FadePicture(), nullptr);
  b.StartFade();
  EXPECT_EQ(b.BStatus, 1);
  clock.Advance(400);
  EXPECT_TRUE(b.DoFadeControl(30, 30));  // still over it: the fade waits
  EXPECT_EQ(b.BFadestarttime, 10400);
  clock.Advance(250);
  EXPECT_TRUE(b.DoFadeControl(0, 0));
  const gfx::Colour half = Shown();
  EXPECT_NEAR(gfx::redOf(half), 100, 1);
  EXPECT_NEAR(gfx::greenOf(half), 50, 1);
  EXPECT_NEAR(gfx::blueOf(half), 25, 1);
  clock.Advance(251);
  EXPECT_FALSE(b.DoFadeControl(0, 0));
  EXPECT_EQ(b.BStatus, 0);
  EXPECT_EQ(b.BFadestarttime, 0);

  // An active rollover without its pictures is not blended, and ends too.
  b.BStatus = 3;
  b.BFadestarttime = int32_t(clock.Get());
  canvas.canvas().fill(gfx::rgb(255, 255, 255));
  EXPECT_TRUE(b.DoFadeControl(0, 0));
  EXPECT_EQ(Shown(), gfx::rgb(255, 255, 255));
  clock.Advance(501);
  EXPECT_FALSE(b.DoFadeControl(0, 0));
  EXPECT_EQ(b.BStatus, 2);
}

TEST_F(Fade, NofadeEndsAtOnceAndMouseOutEventsComeOnEveryStep) {
  RQButton& quick = Make("BUTTON on off rollover nofade");
  EXPECT_EQ(quick.FadePicture(), nullptr);
  quick.StartFade();
  EXPECT_FALSE(quick.DoFadeControl(0, 0));
  EXPECT_EQ(quick.BStatus, 0);

  RQButton& b = Make("BUTTON rollover", "MOUSEOUTEVENTS");
  b.StartFade();
  b.DoFadeControl(30, 30);
  b.DoFadeControl(0, 0);
  b.DoFadeControl(0, 0);
  const std::string out = "Universalereignis MouseOutEvent i3 s'B_Fx' - - - - - - - -";
  EXPECT_EQ(engine.calls, (Log{out, out}));
}

TEST_F(Fade, AnimatedPhasesRunUpAfterTheDeadTimeAndBackAfterLeaving) {
  RQButton& b = Make("BUTTON on off rollover animated");
  b.StartAnim();
  EXPECT_EQ(b.BStatus, 1);
  struct Step {
    uint32_t at;  // ms after the start
    int32_t phase;
    bool goesOn;
  };
  for (const Step& s : {Step{50, 1, true}, Step{100, 1, true}, Step{220, 6, true},
                        Step{340, 10, true}, Step{341, 10, false}}) {
    clock.Set(10000 + s.at);
    EXPECT_EQ(b.DoAnimControl(30, 30), s.goesOn) << s.at;
    EXPECT_EQ(b.ActualPhase, s.phase) << s.at;
  }
  // The engine moves it to the fade collection when the mouse has left.
  b.BFadestarttime = int32_t(clock.Get());
  for (const Step& s : {Step{0, 1, true}, Step{120, 6, true}, Step{240, 1, true}}) {
    clock.Set(10341 + s.at);
    EXPECT_EQ(b.DoFadeControl(0, 0), s.goesOn) << s.at;
    EXPECT_EQ(b.ActualPhase, s.phase) << s.at;
  }
  clock.Advance(1);
  EXPECT_FALSE(b.DoFadeControl(0, 0));
  EXPECT_EQ(b.BStatus, 0);

  // Leaving within the dead time ends the animation in the plain state.
  RQButton& early = Make("BUTTON rollover animated");
  early.StartAnim();
  clock.Advance(60);
  EXPECT_FALSE(early.DoAnimControl(0, 0));
  EXPECT_EQ(early.BStatus, 0);
  // A longer dead time holds phase 1 longer.
  RQButton& slow = Make("BUTTON rollover animated");
  slow.SetDeadTime(200);
  slow.StartAnim();
  clock.Advance(220);
  slow.DoAnimControl(30, 30);
  EXPECT_EQ(slow.ActualPhase, 1);
}

TEST_F(Fade, AnActiveAnimatedButtonSetPassiveFadesBackFromItsRollover) {
  RQButton& b = Make("BUTTON on off rollover animated");
  b.BStatus = 2;
  b.SetElementState(0);
  EXPECT_EQ(b.BStatus, 1);
  EXPECT_NE(fades.Find("3"), nullptr);
  b.SetElementState(0);  // during the fade-back: passive at once
  EXPECT_EQ(b.BStatus, 0);
  EXPECT_TRUE(b.DoFadeControl(0, 0));  // stays without drawing until 240 ms
  clock.Advance(241);
  EXPECT_FALSE(b.DoFadeControl(0, 0));
  EXPECT_EQ(b.BStatus, 0);
  // Another state leaves an active animated button as it is.
  b.BStatus = 2;
  b.SetElementState(4);
  EXPECT_EQ(b.BStatus, 2);
}

TEST(BlendPictures, MixesByWeightAndRefusesPicturesWithoutMemory) {
  Picture a{"A", gfx::rgb(0, 0, 0)}, b{"B", gfx::rgb(255, 255, 255)}, out{"O", 0};
  RQBitmap pa, pb, po;
  pa.CreateBitmap(a.record, nullptr, false, nullptr);
  pb.CreateBitmap(b.record, nullptr, false, nullptr);
  po.CreateBitmap(out.record, nullptr, false, nullptr);
  for (const auto& [weight, grey] : {std::pair{0.0f, 0}, {1.0f, 255}, {0.5f, 128}}) {
    EXPECT_TRUE(BlendPictures(pa, pb, po, 50, 30, weight));
    EXPECT_EQ(gfx::memoryCanvas(out.handle)->pixel(49, 29), gfx::rgb(grey, grey, grey)) << weight;
  }
  // A rectangle larger than the pictures stays inside them.
  EXPECT_TRUE(BlendPictures(pa, pb, po, 500, 300, 1.0f));
  RQBitmap none;
  EXPECT_FALSE(BlendPictures(pa, none, po, 50, 30, 0.5f));
}

}  // namespace
}  // namespace korvan
