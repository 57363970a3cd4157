// The installed program with the elements whose values turn, glide and move:
// the message box dragged by its title, the effects studio's pad slider
// dragged by the hand, the hyper screen's beat strip lighting while it
// plays.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "E2eSupport.h"
#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"
#include "window/Screen.h"
#include "window/events/Input.h"

namespace korvan::test {

using std::chrono::seconds;

class ValueElements : public mainscreen::StartedProgram {};

uint32_t PixelAt(int x, int y) {
  std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
  return now ? now->pixel(x, y) : 0u;
}

void Shot(const std::string& name) {
  if (std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen())
    shot->savePng(testsupport::ScreenshotPath(name));
}

// Esc on the main screen asks whether to end, in a box that a screen reader
// that reads window by window sees as it is (its text area not black); the
// question's title line drags the box; Esc closes it again.
TEST_F(ValueElements, TheMessageBoxShowsItsTextAndItsTitleDragsTheBox) {
  // The box (480 by 240, at 400, 360 of the screen) shows its plain
  // background left of its texts.
  const auto boxAt = [](int left, int boxTop) {
    return ColourNear(PixelAt(left + 10, boxTop + 180), platform::gfx::rgb(0x30, 0x36, 0x40), 3);
  };
  ASSERT_TRUE(XInput("mousemove 640 " + std::to_string(top + 28) + " key Escape"));
  ASSERT_TRUE(WaitUntil([&] { return boxAt(400, 360); }, seconds(30))) << program.Protocol();
  // Its text area (below the title line, above the buttons): nearly all of
  // it lit, as the program drew it.
  const bool textShown = WaitUntil(
      [] { return korvan::test::LitPixels(400 + 16, 360 + 48, 448, 120) > 448 * 120 * 9 / 10; },
      seconds(30));
  if (std::unique_ptr<platform::gfx::Canvas> shot = korvan::test::XwdScreen())
    shot->savePng(testsupport::ScreenshotPath("korvan-message-box-xwd.png"));
  EXPECT_TRUE(textShown);
  ASSERT_TRUE(
      XInput("mousemove 640 376 mousedown 1 sleep 0.2 mousemove 690 396 sleep 0.2 mousemove 740 "
             "416 sleep 0.3 mouseup 1"));
  const bool moved = WaitUntil([&] { return boxAt(500, 400) && !boxAt(400, 360); }, seconds(30));
  Shot("korvan-message-box-moved.png");
  EXPECT_TRUE(moved);
  ASSERT_TRUE(XInput("key Escape"));
  EXPECT_TRUE(WaitUntil([&] { return !boxAt(500, 400); }, seconds(30)));
}

// The effects studio's time-and-tune pad: its slider follows the hand and
// the studio hears of it.
TEST_F(ValueElements, TheEffectsStudioPadSliderFollowsADrag) {
  // The studio's scene button (its middle at 182, 166 of the main scene).
  ASSERT_TRUE(XInput("mousemove 182 " + std::to_string(top + 166) + " click 1"));
  // The pad lies at (56, 232) of the main scene, 240 square; its slider
  // starts in the middle.
  const int padLeft = 16 + 40, padTop = top + 192 + 40;
  const int centreX = padLeft + 120, centreY = padTop + 120;
  const uint32_t padBack = PixelAt(padLeft + 60, padTop + 60);
  const bool padShown = WaitUntil(
      [&] {
        return ColourNear(PixelAt(centreX, centreY), platform::gfx::rgb(0xF0, 0x8A, 0x24), 40);
      },
      seconds(30));
  Shot("korvan-fx-studio.png");
  ASSERT_TRUE(padShown) << program.Protocol();
  ASSERT_TRUE(XInput("mousemove " + std::to_string(centreX) + " " + std::to_string(centreY) +
                     " mousedown 1 sleep 0.1 mousemove " + std::to_string(centreX - 30) + " " +
                     std::to_string(centreY - 30) + " sleep 0.1 mousemove " +
                     std::to_string(padLeft + 66) + " " + std::to_string(padTop + 66) +
                     " sleep 0.2 mouseup 1"));
  // The slider (24 across) travels the pad less its size: centred at 66, its
  // edge lies a quarter of the way along both axes.
  EXPECT_TRUE(program.Traced("sampleEditor.OrganizeTT 250 6", seconds(30))) << program.Protocol();
  EXPECT_TRUE(
      WaitUntil([&] { return PixelAt(padLeft + 60, padTop + 60) != padBack; }, seconds(30)));
  Shot("korvan-fx-pad.png");
}

// The hyper screen's play lights the beat strip's members one after another.
TEST_F(ValueElements, TheHyperStripLightsItsMembersInTurn) {
  // The hyper scene button (its middle at 614, 166), then HG_PLAY (at 64, 54
  // of the hyper scene, which lies at 16, 192 of the main scene).
  ASSERT_TRUE(XInput("mousemove 614 " + std::to_string(top + 166) + " click 1"));
  const int sceneLeft = 16, sceneTop = top + 192;
  ASSERT_TRUE(WaitUntil([&] { return PixelAt(sceneLeft + 64, sceneTop + 54) != 0; }, seconds(30)));
  // Loop mode (HG_LOOP at 816, 36 of the scene): the pattern plays on the
  // song engine, whose position the strip follows.
  ASSERT_TRUE(XInput("mousemove " + std::to_string(sceneLeft + 840) + " " +
                     std::to_string(sceneTop + 54) + " click 1"));
  ASSERT_TRUE(XInput("mousemove " + std::to_string(sceneLeft + 64) + " " +
                     std::to_string(sceneTop + 54) + " click 1"));
  // A later grab of the strip differs: another member is lit (waited for, so
  // a busy machine that steps late does not fail the test).
  const auto strip = [&] {
    std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen();
    std::string row;
    for (int i = 0; i < 16; ++i)
      row += std::to_string(shot ? shot->pixel(sceneLeft + 160 + 40 * i + 20, sceneTop + 54) : 0);
    return row;
  };
  const std::string first = strip();
  EXPECT_TRUE(WaitUntil([&] { return strip() != first; }, seconds(10)));
  Shot("korvan-hyper-strip.png");
}

}  // namespace korvan::test
