// The background window: placement, relays to the skin engine, the wheel
// hook and the quicktip window.
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/windows/Hintergrund.h"
#include "gfx/GuiApp.h"
#include "window/Screen.h"
#include "window/events/Input.h"
#include "window/events/Keys.h"
#include "window/events/Synthetic.h"

#include "foundation/tests/Fakes.h"

#include <gtest/gtest.h>

#include <sstream>

namespace korvan {
namespace {

// A skin engine fake that writes each mouse relay as one line of text in `calls`, so a test can
// compare button, shift state, coordinates, scene name and index in a single string comparison.
class BackgroundEngine : public test::FakeSkinEngine {
 public:
  // Fields are joined by single spaces, and the floats use the stream's default format, so 3.5f
  // prints as "3.5" and 4.0f as "4", as the expected lines below require.
  void Record(const char* what, int16_t button, int16_t shift, float x, float y,
              const std::string& scene, int32_t index) {
    std::ostringstream s;
    s << what << " " << button << " " << shift << " " << x << " " << y << " " << scene << " "
      << index;
    calls.push_back(s.str());
  }
  void SendMausDown(int16_t b, int16_t s, float x, float y, const std::string& n,
                    int32_t i) override {
    Record("SendMausDown", b, s, x, y, n, i);
  }
  void SendMausMove(int16_t b, int16_t s, float x, float y, const std::string& n,
                    int32_t i) override {
    Record("SendMausMove", b, s, x, y, n, i);
  }
  void SendMausUp(int16_t b, int16_t s, float x, float y, const std::string& n,
                  int32_t i) override {
    Record("SendMausUp", b, s, x, y, n, i);
  }
};

class HintergrundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    // Position and size are given in twips; the first test expects 1500, 750, 6000 and 4500 to
    // become 100, 50, 400 and 300 pixels, that is 15 twips to a pixel.
    bg.init(true, &bridge, 1500, 750, 6000, 4500);  // twips
    bg.SetApplicationMaster(&engine);
  }
  // Hands back the lines recorded so far and empties the list, so each check sees only the calls
  // since the previous one; a bare call discards what an earlier step produced.
  std::vector<std::string> Calls() {
    auto c = engine.calls;
    engine.calls.clear();
    return c;
  }
  RQInterface bridge;
  BackgroundEngine engine;
  // Declared after `bridge` and `engine`, so it is destroyed before both objects it holds pointers
  // to.
  Hintergrund bg;
};

TEST_F(HintergrundTest, InitPlacesTheWindowInPixels) {
  EXPECT_EQ(bg.leftSafe, 100);
  EXPECT_EQ(bg.topSafe, 50);
  EXPECT_EQ(bg.widthSafe, 400);
  EXPECT_EQ(bg.heightSafe, 300);
  EXPECT_EQ(bg.GetMyWidth(), 400);
  EXPECT_EQ(bg.GetMyHeight(), 300);
  EXPECT_EQ(bg.GetMyRight() - bg.GetMyLeft(), 400);
  EXPECT_FALSE(bg.Visible());  // hidden until the skin engine shows it

  Hintergrund full;
  // Width and height of -1 take the full screen size.
  full.init(false, &bridge, 0, 0, -1, -1);
  const platform::win::ScreenInfo screen = platform::win::screenInfo();
  EXPECT_EQ(full.widthSafe, screen.width);
  EXPECT_EQ(full.heightSafe, screen.height);
  // Halves round to the even neighbour: 22.5 and 37.5 pixels.
  Hintergrund halves;
  halves.init(false, &bridge, 337, 562, 30, 30);
  EXPECT_EQ(halves.leftSafe, 22);
  EXPECT_EQ(halves.topSafe, 37);
  EXPECT_EQ(halves.widthSafe, 2);
}

TEST_F(HintergrundTest, TheWheelIsCountedInWholeStepsForTheWheelElement) {
  const int32_t h = bg.hWnd();
  // A second HookOn leaves the hook as it is; HookOff below is also called twice.
  bg.HookOn();
  bg.HookOn();  // once
  EXPECT_TRUE(bg.HookActive());

  // Element 0 means no wheel element: neither the flag nor the value changes.
  bridge.MouseWheelElement = 0;
  platform::win::sendWheel(h, 120);
  EXPECT_FALSE(bridge.SendMouseWheelEvent);
  EXPECT_EQ(bridge.MouseWheelValue, 0);

  bridge.MouseWheelElement = 3;
  const struct {
    int32_t distance, total;
  } steps[] = {{120, 1}, {60, 1}, {-240, -1}, {-119, -1}, {360, 2}};
  for (const auto& s : steps) {
    platform::win::sendWheel(h, s.distance);
    EXPECT_TRUE(bridge.SendMouseWheelEvent);
    EXPECT_EQ(bridge.MouseWheelValue, s.total) << s.distance;
  }

  // 60 alone sets the flag and adds nothing.
  bridge.SendMouseWheelEvent = false;
  bridge.MouseWheelValue = 0;
  platform::win::sendWheel(h, 60);
  EXPECT_TRUE(bridge.SendMouseWheelEvent);
  EXPECT_EQ(bridge.MouseWheelValue, 0);

  bg.HookOff();
  bg.HookOff();
  EXPECT_FALSE(bg.HookActive());
  bridge.SendMouseWheelEvent = false;
  // With the hook off, wheel messages no longer reach the bridge.
  platform::win::sendWheel(h, 120);
  EXPECT_FALSE(bridge.SendMouseWheelEvent);
}

TEST_F(HintergrundTest, TheWheelOfAChildWindowReachesTheHook) {
  // A window parented to the background; its wheel message at (5, 5) still reaches the hook, so
  // -240 counts as two steps down.
  platform::win::Window scene(platform::win::Window::Options{bg.hWnd()});
  scene.setGeometry(10, 10, 100, 100);
  bg.HookOn();
  bridge.MouseWheelElement = 1;
  platform::win::sendWheel(scene.handle(), -240, 5, 5);
  EXPECT_EQ(bridge.MouseWheelValue, -2);
}

TEST_F(HintergrundTest, MouseRelaysNeedActiveEventsKeysGoAlways) {
  const int32_t h = bg.hWnd();
  // Before ActivateEvents this press is not relayed, while the key pair is.
  platform::win::sendMouse(h, platform::win::msg::LButtonDown, 3, 4);
  platform::win::sendKey(h, platform::win::vk::F1, platform::win::shift::Shift, true);
  platform::win::sendKey(h, platform::win::vk::F1, platform::win::shift::Shift, false);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"KeyDown 112 1", "KeyUp 112 1"}));

  bg.ActivateEvents();
  // The fractional x survives the relay; the left button with Control becomes button 1 and shift
  // 2, a move reports button 0, and a right release reports button 2.
  platform::win::sendMouse(h, platform::win::msg::LButtonDown, 3.5f, 4,
                           platform::win::shift::Control);
  platform::win::sendMouse(h, platform::win::msg::MouseMove, 5, 6);
  platform::win::sendMouse(h, platform::win::msg::RButtonUp, 7, 8);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SendMausDown 1 2 3.5 4 Hintergrund 0",
                                               "SendMausMove 0 0 5 6 Hintergrund 0",
                                               "SendMausUp 2 0 7 8 Hintergrund 0"}));
  bg.DeActivateEvents();
  // After DeActivateEvents, mouse input produces no relay again.
  platform::win::sendMouse(h, platform::win::msg::LButtonDown, 3, 4);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(HintergrundTest, ResizeEventsOnlyInTheNormalState) {
  bg.SetVisible(true);
  Calls();
  bg.Window().resize(410, 300);
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"Universalereignis ResizeEvent h0 - - - - - - - - -"}));
  // In window state 1, Form_Resize sends nothing; state 0 brings the single resize event back.
  bg.SetWindowState(1);
  bg.Form_Resize();
  EXPECT_TRUE(Calls().empty());
  bg.SetWindowState(0);
  bg.Form_Resize();
  EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(HintergrundTest, TipsNeedTheQuicktipWindowAndAppearAboveThePoint) {
  bg.ShowQuicktip("early", 200, 200, -1, -1);  // nothing before LoadQuicktip
  bg.HideQuickTip();
  EXPECT_EQ(bg.QT(), nullptr);

  // The colours are passed as "&H" hexadecimal strings; the back colour appears below as 0xE1FFFF.
  bg.LoadQuicktip("DejaVu Sans", 9, "&HE1FFFF", "&H000000");
  ASSERT_NE(bg.QT(), nullptr);
  platform::win::Window& tip = bg.QT()->Window();
  EXPECT_EQ(tip.parent(), bg.hWnd());
  EXPECT_FALSE(tip.isEnabled());
  EXPECT_FALSE(bg.QT()->Visible());
  EXPECT_EQ(bg.QT()->HelpPicBackColor, platform::gfx::Colour(0xE1FFFF));

  bg.SetVisible(true);
  bg.ShowQuicktip("Plays the mix", 300, 250, -1, -1);
  EXPECT_TRUE(tip.isVisible());
  const platform::gfx::Rect g = tip.geometry();
  // The tip is the text size plus 8 pixels wide and plus 2 pixels high.
  EXPECT_EQ(g.width(), bg.QT()->HelpText.Width + 8);
  EXPECT_EQ(g.height(), bg.QT()->HelpText.Height + 2);
  // At the point (300, 250) the tip lies 100 to the left, and its bottom edge lies 50 + 10 pixels
  // above the point: its top is 250 - 50 - height - 10.
  EXPECT_EQ(g.left, 300 - 100);
  EXPECT_EQ(g.top, 250 - 50 - g.height() - 10);
  // The tip is drawn in the back colour with the text in the fore colour.
  const platform::gfx::Canvas& pic = bg.QT()->HelpPic().canvas();
  EXPECT_EQ(pic.pixel(1, 1), platform::gfx::Colour(0xE1FFFF));
  int dark = 0;
  // Counts pixels whose three channels are all below 0x60; more than ten means the dark text was
  // drawn.
  for (int y = 0; y < g.height(); ++y)
    for (int x = 0; x < g.width(); ++x) {
      const platform::gfx::Colour c = pic.pixel(x, y);
      dark += platform::gfx::redOf(c) < 0x60 && platform::gfx::greenOf(c) < 0x60 &&
              platform::gfx::blueOf(c) < 0x60;
    }
  EXPECT_GT(dark, 10);

  bg.HideQuickTip();
  EXPECT_FALSE(tip.isVisible());
  // A start point other than -1 shows only at (0, 0).
  bg.ShowQuicktip("x", 300, 250, 5, 5);
  EXPECT_FALSE(tip.isVisible());
  bg.ShowQuicktip("x", 300, 250, 0, 0);
  EXPECT_TRUE(tip.isVisible());

  // UnloadAll hides the background and drops the quicktip window, so QT() is null again.
  bg.UnloadAll();
  EXPECT_FALSE(bg.Visible());
  EXPECT_EQ(bg.QT(), nullptr);
  bg.ShowQuicktip("after", 300, 250, -1, -1);  // harmless
}

}  // namespace
}  // namespace korvan
