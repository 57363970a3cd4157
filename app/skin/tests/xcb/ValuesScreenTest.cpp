// The equalizer, the turntable and the slider pad as the real engine builds
// and shows them on a small skin: a band dragged on the equalizer reports
// "EQ_CHANGED" with the band moved, the platter turns with the hand and snaps
// back on release, and the pad's shaped slider follows the pointer and
// reports "SliderChanged". Leaves screenshots.
#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>
#include <QRect>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FixtureSkinSupport.h"
#include "SkinScreenSupport.h"
#include "elements/buttons/RQTimeAndTune.h"
#include "elements/buttons/RQTurnTable.h"
#include "elements/buttons/TimeAndTuneForm.h"
#include "elements/pictures/RQEQ.h"
#include "foundation/windows/Hintergrund.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "skin/scenes/RQSceneWindow.h"
#include "testsupport/ManualClock.h"
#include "window/Message.h"
#include "window/Screen.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "window/events/Synthetic.h"

namespace korvan::test {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;
using fixture::Colour;
using fixture::Element;
using skingen::PictureSpec;

constexpr int kFrames = 36;
QColor FrameColour(int frame) { return QColor(frame * 7, 255 - frame * 7, 128); }

skingen::SkinSpec ValuesSkin() {
  skingen::SkinSpec skin;
  skin.databaseName = "Values skin";
  skin.baseName = "values";
  skin.title = "Values";
  skin.application = {{"BPM", "120"}};
  skingen::SceneSpec s;
  s.name = "V";
  s.file = "v.xml";
  s.window = {0, 0, 400, 300};
  s.defaultSubtyp = "Bitmap";
  s.pictures = {
      Colour("V_Grey", "&H404040"),
      PictureSpec{"BITMAP",
                  "V_Platter",
                  "MultiBitmap",
                  "platter.bmp",
                  {0, 0, 100, 100 * kFrames},
                  [](QPainter& p, const QRect& r) {
                    for (int k = 0; k < kFrames; ++k) {
                      const int y0 = r.top() + k * r.height() / kFrames;
                      const int y1 = r.top() + (k + 1) * r.height() / kFrames;
                      p.fillRect(QRect(r.left(), y0, r.width(), y1 - y0), FrameColour(k));
                    }
                  },
                  {}},
      PictureSpec{"BITMAP",
                  "V_Slider",
                  "",
                  "slider.bmp",
                  {0, 0, 24, 24},
                  [](QPainter& p, const QRect& r) {
                    p.fillRect(r, QColor(255, 0, 255));
                    p.fillRect(QRect(r.left() + 8, r.top(), 8, r.height()), QColor(255, 200, 0));
                    p.fillRect(QRect(r.left(), r.top() + 8, r.width(), 8), QColor(255, 200, 0));
                  },
                  {}},
  };
  skingen::ElementSpec back = Element("V_BACK", "BUTTON notouch", {0, 0, 400, 300}, "first");
  back.group = "BUTTON";
  back.source = {{"PASSIVE", "V_Grey"}};
  skingen::ElementSpec eq =
      Element("V_EQ", "EQUALIZER", {10, 10, 200, 108}, "second", {{"PERSISTENT", "Mix"}});
  eq.function = {{"FUNCTIONNAME", "Eq"}};
  eq.specials = {{"BACKCOLOR", "&H202020"},  {"FORECOLOR", "&H00FF00"}, {"LINECOLOR1", "&H808080"},
                 {"LINECOLOR2", "&H0000FF"}, {"value0", "500"},         {"value9", "1000"}};
  skingen::ElementSpec platter = Element("V_PLATTER", "TURNTABLE", {250, 10, 100, 100}, "second");
  platter.group = "MULTIBITMAP";
  platter.source = {{"PASSIVE", "V_Platter"}};
  platter.function = {{"FUNCTIONNAME", "Scratch"}};
  platter.values = {{"PHASES", "36"}, {"MIN", "0"}, {"MAX", "1000"}, {"STARTWERT", "0"}};
  platter.specials = {
      {"centerx", "50"}, {"Centery", "50"}, {"StartAngle", "0"}, {"Range", "360"}, {"Sense", "1"}};
  skingen::ElementSpec pad = Element("V_PAD", "TIMEANDTUNE", {10, 150, 240, 120}, "second");
  pad.specials = {{"SLIDERNUMBER", "1"},
                  {"SLIDERWIDTH", "24"},
                  {"SLIDERHEIGHT", "24"},
                  {"Slider", "V_Slider"},
                  {"TRANSPARENCY", "&HFF00FF"},
                  {"minX", "0"},
                  {"maxX", "1000"},
                  {"minY", "-12"},
                  {"maxY", "12"},
                  {"STARTWERTX", "500"},
                  {"STARTWERTY", "0"}};
  s.elements = {back, eq, platter, pad};
  skin.scenes.push_back(std::move(s));
  return skin;
}

class ValuesScreen : public SkinScreen {
 protected:
  ValuesScreen() { Show(ValuesSkin()); }
  // The point of a window's client area on the screen.
  static void OnScreen(int32_t window, int32_t& x, int32_t& y) {
    if (win::Window* w = win::Window::fromHandle(window)) w->clientToScreen(x, y);
  }
  template <class T>
  T* Named(const char* name) {
    return dynamic_cast<T*>(engine.ElementAt(engine.Index(name)));
  }
};

TEST_F(ValuesScreen, ABandDraggedOnTheEqualizerIsReportedMoved) {
  ASSERT_TRUE(engine.m_hintergrund->Surface().waitExposed());
  auto* eq = Named<RQEQ>("V_EQ");
  ASSERT_NE(eq, nullptr);
  ASSERT_NE(eq->Form()->ControlWindow(), 0) << "the equalizer control was not found";
  const int32_t index = engine.Index("V_EQ");
  EXPECT_EQ(engine.GetEQValue(0, index), "500");
  EXPECT_EQ(engine.GetEQValue(9, index), "1000");
  // Band 3 (x 60 ... 80 of the control): pressed low, then a quarter down
  // its track.
  const int32_t control = eq->Form()->ControlWindow();
  win::sendMouse(control, win::msg::LButtonDown, 70, 90);
  win::sendMouse(control, win::msg::LButtonUp, 70, 90);
  win::sendMouse(control, win::msg::LButtonDown, 70, 29);
  win::sendMouse(control, win::msg::LButtonUp, 70, 29);
  EXPECT_EQ(engine.GetEQValue(3, index), "750");
  const std::vector<std::string> changes = Taken("RQBefehl Eq=EQ_CHANGED");
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes.back(), "RQBefehl Eq=EQ_CHANGED V_EQ#" + std::to_string(index));
  std::unique_ptr<gfx::Canvas> screen = Grab("values-equalizer.png");
  ASSERT_NE(screen, nullptr);
  // Band 3's bar reaches above the middle; band 4's does not.
  EXPECT_EQ(At(*screen, 10 + 70, 10 + 40), gfx::rgb(0, 255, 0));
  EXPECT_NE(At(*screen, 10 + 90, 10 + 40), gfx::rgb(0, 255, 0));
}

TEST_F(ValuesScreen, ThePlatterTurnsWithTheHandAndSnapsBack) {
  ASSERT_TRUE(engine.m_hintergrund->Surface().waitExposed());
  auto* platter = Named<RQTurnTable>("V_PLATTER");
  ASSERT_NE(platter, nullptr);
  const auto frameAt = [&](const gfx::Canvas& screen) {
    const gfx::Colour c = At(screen, 300, 60);
    for (int k = 0; k < kFrames; ++k) {
      const QColor q = FrameColour(k);
      if (c == gfx::rgb(uint8_t(q.red()), uint8_t(q.green()), uint8_t(q.blue()))) return k;
    }
    return -1;
  };
  std::unique_ptr<gfx::Canvas> screen = Grab("values-platter-rest.png");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(frameAt(*screen), 0);
  // Taken at 90 degrees (left of the centre), turned by the hand to 180.
  win::sendMouse(Scene().hWnd(), win::msg::LButtonDown, 260, 60);
  EXPECT_EQ(platter->phasenOffset, -8);
  platter->DoScrollControl(300, 20);  // the engine's drag step while the button is held
  screen = Grab("values-platter-turned.png");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(frameAt(*screen), 17 - 8);
  win::sendMouse(Scene().hWnd(), win::msg::LButtonUp, 300, 20);
  screen = Grab("values-platter-released.png");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(frameAt(*screen), 0);
  EXPECT_FALSE(Taken("RQBefehl Scratch=").empty());
}

TEST_F(ValuesScreen, ThePadSliderFollowsThePointer) {
  ASSERT_TRUE(engine.m_hintergrund->Surface().waitExposed());
  auto* pad = Named<RQTimeAndTune>("V_PAD");
  ASSERT_NE(pad, nullptr);
  TimeAndTuneForm& panel = *pad->Form();
  ASSERT_TRUE(panel.Slider(1)->region().has_value());  // shaped after its picture
  // The slider starts in the middle of the pad, its corner at (108, 48) of
  // the pad (it travels the pad less its size, 216 x 96); a press 54 pixels
  // left of and 24 above its middle centres it there, its corner a quarter
  // along both axes: (54, 24) of the pad.
  EXPECT_EQ(panel.SliderRect(1), gfx::Rect::sized(108, 48, 24, 24));
  win::sendMouse(panel.Slider(1)->handle(), win::msg::LButtonDown, 12 - 54, 12 - 24);
  win::sendMouse(panel.Slider(1)->handle(), win::msg::LButtonUp, 12 - 54, 12 - 24);
  double vx = 0, vy = 0;
  pad->GetTTValues(vx, vy, 1);
  EXPECT_EQ(vx, 250.0);
  EXPECT_EQ(vy, 6.0);
  const std::string prefix =
      "Universalereignis SliderChanged s'" + std::to_string(engine.Index("V_PAD")) + "' ";
  EXPECT_EQ(Taken(prefix).size(), 1u) << (module.calls.empty() ? "" : module.calls.back());
  Grab("values-pad-slider.png");
}

// The platter turning on its own: two grabs while it plays show it at the
// frames of its angle, away from the rest frame.
TEST_F(ValuesScreen, ThePlatterTurnsWhileItPlays) {
  ASSERT_TRUE(engine.m_hintergrund->Surface().waitExposed());
  auto* platter = Named<RQTurnTable>("V_PLATTER");
  ASSERT_NE(platter, nullptr);
  const auto frameAt = [&](const gfx::Canvas& screen) {
    const gfx::Colour c = At(screen, 300, 60);
    for (int k = 0; k < kFrames; ++k) {
      const QColor q = FrameColour(k);
      if (c == gfx::rgb(uint8_t(q.red()), uint8_t(q.green()), uint8_t(q.blue()))) return k;
    }
    return -1;
  };
  testsupport::ManualClock clock(50000);
  platter->StartPlaying(33000);
  // 33 rpm: 99 degrees after half a second (value 275), 198 after one.
  int frames[2] = {-1, -1};
  const char* shots[2] = {"values-platter-playing-1.png", "values-platter-playing-2.png"};
  for (int i = 0; i < 2; ++i) {
    clock.Advance(500);
    EXPECT_TRUE(platter->DoPlayControl());
    std::unique_ptr<gfx::Canvas> screen = Grab(shots[i]);
    ASSERT_NE(screen, nullptr);
    frames[i] = frameAt(*screen);
  }
  EXPECT_EQ(platter->LastAngle(), 198);
  EXPECT_GT(frames[0], 0);
  EXPECT_GT(frames[1], frames[0]);
  platter->StopPlaying();
  std::unique_ptr<gfx::Canvas> screen = Grab("values-platter-stopped.png");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(frameAt(*screen), 0);
}

// The hand's own drag through the X server: the slider goes with the
// pointer and "SliderChanged" names the pad by its element index, as text.
// The windows are torn down after the real clicks (focus moved by them).
TEST_F(ValuesScreen, ARealDragOfThePadSliderReportsThePadsIndex) {
  ASSERT_TRUE(engine.m_hintergrund->Surface().waitExposed());
  auto* pad = Named<RQTimeAndTune>("V_PAD");
  ASSERT_NE(pad, nullptr);
  TimeAndTuneForm& panel = *pad->Form();
  // The slider's middle (pad corner 108, 48 plus 12), dragged 54 left and 24 up.
  int32_t x = 12, y = 12;
  OnScreen(panel.Slider(1)->handle(), x, y);
  ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) +
                      " mousedown 1 sleep 0.1 mousemove " + std::to_string(x - 27) + " " +
                      std::to_string(y - 12) + " sleep 0.1 mousemove " + std::to_string(x - 54) +
                      " " + std::to_string(y - 24) + " sleep 0.1 mouseup 1"));
  const std::string index = std::to_string(engine.Index("V_PAD"));
  const std::string prefix = "Universalereignis SliderChanged s'" + index + "' ";
  double vx = 0, vy = 0;
  EXPECT_TRUE(PumpUntil([&] {
    pad->GetTTValues(vx, vy, 1);
    return vx == 250.0 && vy == 6.0;
  })) << vx
      << " " << vy;
  EXPECT_FALSE(Taken(prefix).empty()) << (module.calls.empty() ? "" : module.calls.back());
  EXPECT_EQ(panel.SliderRect(1), gfx::Rect::sized(54, 24, 24, 24));
  Grab("values-pad-slider-dragged.png");
}

// A real click on band 3 of the equalizer; the windows go afterwards.
TEST_F(ValuesScreen, ARealClickOnTheEqualizerMovesItsBand) {
  ASSERT_TRUE(engine.m_hintergrund->Surface().waitExposed());
  auto* eq = Named<RQEQ>("V_EQ");
  ASSERT_NE(eq, nullptr);
  const int32_t control = eq->Form()->ControlWindow();
  ASSERT_NE(control, 0);
  const int32_t index = engine.Index("V_EQ");
  int32_t x = 70, y = 29;
  OnScreen(control, x, y);
  ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"));
  EXPECT_TRUE(PumpUntil([&] { return engine.GetEQValue(3, index) == "750"; }))
      << engine.GetEQValue(3, index);
  EXPECT_FALSE(Taken("RQBefehl Eq=EQ_CHANGED").empty());
  Grab("values-equalizer-clicked.png");
}

}  // namespace
}  // namespace korvan::test
