// Quicktips over probe elements with the clock in the test's hand: the
// 500 ms rest, what keeps a tip away, where the tips of scene windows and the
// free tip are placed.
#include <gtest/gtest.h>

#include <functional>

#include "SurfaceSupport.h"
#include "foundation/windows/QuicktipForm.h"
#include "window/Screen.h"
#include "window/events/Keys.h"
#include "window/events/Synthetic.h"

namespace korvan::test {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;

// MAIN shows its tips in the background window; TOOL is a free scene with a
// tip window of its own.
class Quicktips : public Surface {
 protected:
  void SetUp() override {
    ASSERT_EQ(AddScene("MAIN", 100, 50, 800, 600), 1);
    tool = AddScene("TOOL", 300, 300, 200, 100, {{"PARENT", "false"}});
    play = &AddProbe(1, "MA_Play", "BUTTON", 40, 500, 96, 48);
    play->QuickTip = "Play";
    AddProbe(tool, "MA_Tool", "BUTTON", 10, 10, 50, 50).QuickTip = "Tool";
    engine.SetScene(1, {tool});
  }
  QuicktipForm& BackgroundTip() { return *Background().QT(); }

  int32_t tool = 0;
  Probe* play = nullptr;
};

TEST_F(Quicktips, ATipShowsAtTheCursorOnceItHasRestedHalfASecond) {
  CursorAt(1, 60, 520);
  RunTicks();
  clock.Advance(499);
  RunTicks();
  EXPECT_FALSE(BackgroundTip().Visible());
  clock.Advance(1);
  RunTicks();
  ASSERT_TRUE(BackgroundTip().Visible());
  EXPECT_EQ(BackgroundTip().HelpText.Caption, "Play");
  // Its left edge at the cursor, its lower edge 10 pixels above it.
  const gfx::Rect at = BackgroundTip().Window().geometry();
  const ScreenPoint cursor = OnScreen(1, 60, 520);
  EXPECT_EQ(at.left, cursor.x - Background().GetMyLeft());
  EXPECT_EQ(at.bottom, cursor.y - Background().GetMyTop() - 10);

  // A move over the element hides it and starts the rest again.
  CursorAt(1, 61, 520);
  RunTicks();
  EXPECT_FALSE(BackgroundTip().Visible());
  clock.Advance(499);
  RunTicks();
  EXPECT_FALSE(BackgroundTip().Visible());
  clock.Advance(1);
  RunTicks();
  EXPECT_TRUE(BackgroundTip().Visible());
}

TEST_F(Quicktips, NoTipWithoutTextWhileInputIsHeldOrOverAnotherWindow) {
  const auto none = [] {};
  struct Case {
    const char* what;
    std::function<void()> beforeMove, afterMove, release;
    const char* shown;  // the tip's text; nullptr: none
    const char* shownAfterRelease;
  };
  const Case cases[] = {
      {"plain", none, none, none, "Play", "Play"},
      {"empty text", [&] { play->QuickTip = ""; }, none, [&] { play->QuickTip = "Play"; }, nullptr,
       nullptr},
      {"spy mode", [&] { engine.Debug_SetSpyMode(true); }, none,
       [&] { engine.Debug_SetSpyMode(false); }, "MA_Play", "MA_Play"},
      {"key held", none, [&] { engine.KeyDown('A', 0); }, [&] { engine.KeyUp('A', 0); }, nullptr,
       "Play"},
      {"button held", none, [&] { engine.mausDown(2, 0, 300, 300, "MAIN", 1); },
       [&] { engine.MausUp(2, 0, 300, 300, "MAIN", 1); }, nullptr, "Play"},
      {"a dialog in front", none, [&] { engine.seam.windowUnder = 4242; }, none, nullptr, nullptr},
      {"tips locked by the application", none, [&] { engine.m_appQuicktipLock = true; },
       [&] { engine.m_appQuicktipLock = false; }, nullptr, nullptr},
  };
  int32_t x = 50;
  for (const Case& c : cases) {
    c.beforeMove();
    CursorAt(1, ++x, 520);
    RunTicks();
    c.afterMove();
    for (const char* expected : {c.shown, c.shownAfterRelease}) {
      clock.Advance(500);
      RunTicks();
      EXPECT_EQ(BackgroundTip().Visible(), expected != nullptr) << c.what;
      if (expected != nullptr) {
        EXPECT_EQ(BackgroundTip().HelpText.Caption, expected) << c.what;
      }
      c.release();
    }
    engine.seam.cursor = {0, 0};  // off every scene: the tips go
    RunTicks();
    EXPECT_FALSE(BackgroundTip().Visible()) << c.what;
  }
}

TEST_F(Quicktips, AFreeSceneShowsItsOwnTipOverItselfOrOneOfItsElementWindows) {
  QuicktipForm& own = *Window(tool).QT;
  Window(tool).ChildHwnds->Add(4242, "4242");
  const struct {
    int32_t under;  // 0: the scene window itself
    bool shown;
  } cases[] = {{0, true}, {4242, true}, {4243, false}};
  int32_t x = 20;
  for (const auto& c : cases) {
    CursorAt(tool, ++x, 20);
    if (c.under != 0) engine.seam.windowUnder = c.under;
    RunTicks();
    clock.Advance(500);
    RunTicks();
    EXPECT_EQ(own.Visible(), c.shown) << c.under;
    EXPECT_FALSE(BackgroundTip().Visible());
    if (c.shown) {
      EXPECT_EQ(own.HelpText.Caption, "Tool");
      // No room above the point: 20 pixels below it.
      EXPECT_EQ(own.Window().geometry().top, 20 + 20);
    }
  }
}

TEST_F(Quicktips, SceneWindowTipsStayInTheWindowOnTheRightOnly) {
  RQSceneWindow& w = Window(tool);  // 200 x 100 at (300, 300)
  QuicktipForm& own = *w.QT;
  ASSERT_EQ(w.GetMyLeft(), 300);
  const struct {
    int32_t x, y;       // client pixels of the point
    int32_t left, top;  // of the tip; -1 where the tip's size decides
  } cases[] = {
      {10, 5, 10, 25},    // 5 below the top: below the point (top + h + 30)
      {10, 80, 10, -1},   // above the point
      {190, 80, -1, -1},  // flush with the right edge
  };
  for (const auto& c : cases) {
    w.ShowQuicktip("A tip", 300 + c.x, 300 + c.y);
    const gfx::Rect at = own.Window().geometry();
    EXPECT_EQ(at.left, c.left >= 0 ? c.left : 200 - at.width()) << c.x << "," << c.y;
    EXPECT_EQ(at.top, c.top >= 0 ? c.top : c.y - 10 - at.height()) << c.x << "," << c.y;
    EXPECT_TRUE(own.Visible());
    w.HideQuickTip();
    EXPECT_FALSE(own.Visible());
  }
}

TEST_F(Quicktips, TheFreeTipKeepsFivePixelsFromTheScreensRightEdgeAndPassesKeysOn) {
  const int32_t screenWidth = win::screenInfo().width;
  engine.FreeQuicktip_Show("", 10, 300);
  ASSERT_TRUE(engine.m_quicktipForm);
  EXPECT_FALSE(engine.m_quicktipForm->Visible());  // an empty text shows nothing

  engine.FreeQuicktip_Hide();
  engine.FreeQuicktip_Show("A free tip", screenWidth - 3, 300);
  QuicktipForm& tip = *engine.m_quicktipForm;
  ASSERT_TRUE(tip.Visible());
  const gfx::Rect at = tip.Window().geometry();
  EXPECT_EQ(at.right, screenWidth - 5);
  EXPECT_EQ(at.bottom, 300 - 10);
  EXPECT_EQ(tip.HelpText.Caption, "A free tip");

  tip.Form_KeyDown('A', 1);
  tip.Form_KeyUp('A', 1);
  EXPECT_EQ(Taken(), (Log{"KeyDownEvent 65 1", "KeyUpEvent 65 1"}));
  engine.FreeQuicktip_Hide();
  EXPECT_FALSE(engine.m_quicktipForm);
}

}  // namespace
}  // namespace korvan::test
