// The main screen as a user edits and watches it on the installed program:
// clips moved with the mouse stay at their new places in the saved mix, and
// undo and redo take the moves back and again; the context button's menu
// opens at the button; the display shows the song and follows playback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Screen.h"

namespace mainscreen::test {
namespace {

class ArrangerEdits : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    if (HasFatalFailure()) return;
    // The arranger drawn: the first track's label (at 100, 240) in its blue.
    ASSERT_TRUE(WaitUntil(
        [&] {
          std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
          if (!now) return false;
          const platform::gfx::Colour c = now->pixel(100, top + 240);
          return platform::gfx::blueOf(c) > platform::gfx::redOf(c) + 80 &&
                 platform::gfx::blueOf(c) > 150;
        },
        std::chrono::seconds(60)));
  }
  // Saved through Ctrl+S under the name; the song the mix holds.
  std::string SaveAndDescribe(const std::string& name) {
    const std::string mix = program.Folder() + "Mix/" + name + ".mix";
    EXPECT_TRUE(Rest());
    EXPECT_TRUE(XInput("key ctrl+s"));
    EXPECT_TRUE(WaitUntil(FileDialogShown, std::chrono::seconds(30)));
    EXPECT_TRUE(XInput("type --delay 40 " + name));
    EXPECT_TRUE(XInput("key Return"));
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(mix) && fs::file_size(mix) > 100; },
                          std::chrono::seconds(60)))
        << name;
    EXPECT_TRUE(WaitUntil([] { return !FileDialogShown(); }, std::chrono::seconds(30)));
    // The file is complete once the dialog has closed.
    return DescribeMix(mix, program.Folder());
  }
  void Shot(const std::string& name) {
    if (std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen())
      shot->savePng(testsupport::ScreenshotPath(name));
  }
};

// The demo's second track holds "sweep 02" at beat 24 (bar 7), its fourth
// track the first "chord 01" at beat 16 (bar 5); a bar is 64 pixels wide
// and a track 40 high. "sweep 02" dragged two bars right (and a little
// more, which the snap takes back) lands at beat 32; "chord 01" dragged one
// track down lands on the fifth track. Ctrl+Z takes the moves back one by
// one, Ctrl+Y makes the last one taken back again; a save empties the undo
// list, so each check saves once the edits are done.
TEST_F(ArrangerEdits, AMovedClipStaysAtItsNewPlaceAndUndoes) {
  const std::string sweepBefore = R"(track 1: clip 24 8 0 \"sweep 02\")";
  const std::string sweepAfter = R"(track 1: clip 32 8 0 \"sweep 02\")";
  const std::string chordBefore = R"(track 3: clip 16 8 0 \"chord 01\")";
  const std::string chordAfter = R"(track 4: clip 16 8 0 \"chord 01\")";

  ASSERT_TRUE(Drag(540, 278, 131, 0));
  ASSERT_TRUE(Drag(400, 355, 3, 40));
  Shot("korvan-clips-moved.png");
  ASSERT_TRUE(XInput("key ctrl+z sleep 0.5 key ctrl+z sleep 0.5 key ctrl+y sleep 0.5"));
  const std::string edited = SaveAndDescribe("edited");
  EXPECT_NE(edited.find(sweepAfter), std::string::npos) << edited;
  EXPECT_EQ(edited.find(sweepBefore), std::string::npos) << edited;
  EXPECT_NE(edited.find(chordBefore), std::string::npos) << edited;
  EXPECT_EQ(edited.find(chordAfter), std::string::npos) << edited;

  ASSERT_TRUE(Drag(400, 355, 3, 40));
  const std::string moved = SaveAndDescribe("moved");
  EXPECT_NE(moved.find(sweepAfter), std::string::npos) << moved;
  EXPECT_NE(moved.find(chordAfter), std::string::npos) << moved;
  EXPECT_EQ(moved.find(chordBefore), std::string::npos) << moved;
  // The second "chord 01" stays where it was.
  EXPECT_NE(moved.find(R"(track 3: clip 24 8 0 \"chord 01\")"), std::string::npos) << moved;
  EXPECT_TRUE(program.Terminate());
}

// Counts the pixels of a rectangle of the screen that pass a test.
int Count(const platform::gfx::Canvas& shot, int left, int top, int width, int height,
          const std::function<bool(platform::gfx::Colour)>& test) {
  int n = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) n += test(shot.pixel(x, y));
  return n;
}

bool Near(platform::gfx::Colour c, int r, int g, int b, int tolerance) {
  return korvan::test::ColourNear(c, platform::gfx::rgb(r, g, b), tolerance);
}

// The context button's menu opens under the button in the skin's menu
// colours, not in a corner.
TEST_F(ArrangerEdits, TheContextButtonsMenuOpensAtTheButton) {
  std::unique_ptr<platform::gfx::Canvas> shot;
  ASSERT_TRUE(XInput("mousemove " + At(1210, 20) + " click 1 mousemove " + At(300, 28)));
  const auto menuBack = [](platform::gfx::Colour c) { return Near(c, 0x30, 0x36, 0x40, 6); };
  EXPECT_TRUE(WaitUntil(
      [&] {
        shot = platform::win::grabScreen();
        return shot && Count(*shot, 1080, top + 40, 100, 60, menuBack) > 1000;
      },
      std::chrono::seconds(30)));
  Shot("korvan-context-menu-placed.png");
  ASSERT_TRUE(shot);
  // Not at the scene's top-left corner, where the title strip shows.
  EXPECT_EQ(Count(*shot, 0, top + 2, 140, 28, menuBack), 0);
  EXPECT_TRUE(program.Terminate());
}

// The display shows the song's name, time and position under their labels,
// the tempo its value; playing, the time runs on and the level meters light.
TEST_F(ArrangerEdits, TheDisplaysShowTheSongAndFollowPlayback) {
  // Light text on the dark fields: name (560, 72), time (896, 72), position
  // (1072, 72), tempo (872, 856); the labels above them on their ground.
  const auto light = [](platform::gfx::Colour c) { return platform::gfx::redOf(c) > 0x90; };
  std::unique_ptr<platform::gfx::Canvas> shot;
  EXPECT_TRUE(WaitUntil(
      [&] {
        shot = platform::win::grabScreen();
        return shot && Count(*shot, 560, top + 76, 320, 28, light) > 20 &&
               Count(*shot, 896, top + 76, 160, 28, light) > 20 &&
               Count(*shot, 1072, top + 76, 184, 28, light) > 20 &&
               Count(*shot, 872, top + 858, 64, 24, light) > 10 &&
               Count(*shot, 560, top + 52, 320, 18, light) > 10;
      },
      std::chrono::seconds(30)));
  const auto timeField = [&](const platform::gfx::Canvas& c) {
    std::string pixels;
    for (int y = top + 76; y < top + 104; ++y)
      for (int x = 896; x < 1056; ++x) pixels += char(platform::gfx::redOf(c.pixel(x, y)) > 0x90);
    return pixels;
  };
  ASSERT_TRUE(shot);
  const std::string stopped = timeField(*shot);

  // PLAY (at 40, 880).
  ASSERT_TRUE(XInput("mousemove " + At(88, 904) + " click 1 mousemove " + At(300, 28)));
  const auto meterLit = [](platform::gfx::Colour c) {
    return platform::gfx::greenOf(c) > 0x90 || platform::gfx::redOf(c) > 0xB0;
  };
  EXPECT_TRUE(WaitUntil(
      [&] {
        shot = platform::win::grabScreen();
        return shot && timeField(*shot) != stopped &&
               Count(*shot, 1240, top + 856, 28, 88, meterLit) > 0;
      },
      std::chrono::seconds(30)));
  Shot("korvan-displays-playing.png");
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace mainscreen::test
