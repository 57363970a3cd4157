// The default skin's main scene driven through the X server (xdotool): a
// click on Play and its shortcut Space reach the event sink, and resting on
// Play shows its tip on the background window. Leaves a screenshot.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "SkinEngineSupport.h"
#include "foundation/windows/Hintergrund.h"
#include "foundation/windows/QuicktipForm.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "skin/scenes/RQSceneWindow.h"
#include "testsupport/ManualClock.h"
#include "window/Screen.h"
#include "window/events/Input.h"

namespace korvan::test {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;

bool Xdotool(const std::string& arguments) {
  return std::system(("xdotool " + arguments).c_str()) == 0;
}

// Lets window messages and engine ticks run until the condition holds;
// false after ten seconds.
template <class Condition>
bool RunUntil(TestEngine& engine, Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    win::pumpMessages();
    engine.MainLoop();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The commands and key events the sink got (not the background window's
// resize events).
std::vector<std::string> Commands(RecordingSink& sink) {
  std::vector<std::string> commands;
  for (const std::string& call : sink.calls) {
    if (call.rfind("Universalereignis", 0) != 0) commands.push_back(call);
  }
  return commands;
}

TEST(SurfaceEndToEnd, AClickOnPlayItsShortcutAndARestOnItThroughTheXServer) {
  testsupport::ManualClock clock(100000);
  AppCopy app;
  RecordingSink sink;
  TestEngine engine;
  engine.seam.realInput = true;
  engine.SetFlags("Nointro NoSleep");
  ASSERT_EQ(engine.Start(app.Path()), 0);
  engine.SetComObject(&sink);
  int32_t scene = 1;
  engine.LoadSources(scene);
  engine.PaintScene(1);
  engine.SetScene(1);
  ASSERT_TRUE(engine.m_hintergrund->Surface().waitExposed());
  RQSceneWindow& main = *engine.GetSceneWindow(1);
  const std::string play = "MA_PLAY#" + std::to_string(engine.Index("MA_PLAY"));
  int32_t x = 40 + 48, y = 880 + 24;  // the middle of Play
  main.Window().clientToScreen(x, y);

  ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"));
  ASSERT_TRUE(RunUntil(engine, [&] { return !Commands(sink).empty(); }));
  EXPECT_EQ(Commands(sink), std::vector<std::string>{"RQBefehl Transport=Play " + play});

  // Space on MAIN fires Play's shortcut: no key event, but its release.
  sink.calls.clear();
  engine.m_hintergrund->Window().activate();
  main.Window().setFocus();
  ASSERT_TRUE(RunUntil(engine, [&] { return main.Window().hasFocus(); }));
  ASSERT_TRUE(Xdotool("key space"));
  ASSERT_TRUE(RunUntil(engine, [&] { return Commands(sink).size() >= 2; }));
  EXPECT_EQ(Commands(sink),
            (std::vector<std::string>{"RQBefehl Transport=Play " + play, "KeyUpEvent 32 0"}));

  // Resting on Play: its tip after half a second.
  ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x + 5) + " " + std::to_string(y)));
  ASSERT_TRUE(RunUntil(engine, [&] { return engine.GetMainLoopMouseX() == x + 5; }));
  QuicktipForm& tip = *engine.m_hintergrund->QT();
  EXPECT_FALSE(tip.Visible());
  clock.Advance(500);
  ASSERT_TRUE(RunUntil(engine, [&] { return tip.Visible(); }));
  EXPECT_EQ(tip.HelpText.Caption, "Play");
  for (int i = 0; i < 20; ++i) win::pumpMessages();
  const std::unique_ptr<gfx::Canvas> screen = win::grabScreen();
  ASSERT_NE(screen, nullptr);
  screen->savePng(ScreenshotPath("skin-play-quicktip.png"));
  // The tip's back colour above the point.
  int32_t tipX = 2, tipY = 2;
  tip.Window().clientToScreen(tipX, tipY);
  EXPECT_EQ(screen->pixel(tipX, tipY), 0xE1FFFFu);
}

}  // namespace
}  // namespace korvan::test
