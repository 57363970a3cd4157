// The arranger display on the installed program as the user changes screens:
// a screen without an arranger view shows its own scene with no display over
// it, and a screen with a layout shows the display at that layout again.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Screen.h"

namespace {

using namespace mainscreen;
using std::chrono::seconds;

class ArrangerDisplay : public StartedProgram {
 protected:
  // A scene button of the row above the arranger (column 0 the mixer).
  bool SceneButton(int column) { return Click(24 + 108 * column + 50, 166); }
  platform::gfx::Colour PixelAt(int x, int y) {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    return now ? now->pixel(x, top + y) : 0u;
  }
  // The arranger's first track label (84 pixels right of the display's left
  // edge, 48 below its top) in its blue.
  bool LabelBlue(int x, int y) {
    const platform::gfx::Colour c = PixelAt(x, y);
    return platform::gfx::blueOf(c) > platform::gfx::redOf(c) + 80 &&
           platform::gfx::blueOf(c) > 150;
  }
  bool DisplayAt(int left) {
    return WaitUntil([&] { return LabelBlue(left + 84, 240); }, seconds(60));
  }
  bool DisplayGoneFrom(int left) {
    return WaitUntil([&] { return !LabelBlue(left + 84, 240); }, seconds(60));
  }
  void Shot(const std::string& name) {
    if (std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen())
      shot->savePng(testsupport::ScreenshotPath(name));
  }
};

TEST_F(ArrangerDisplay, LeavesTheScreensWithoutArrangerViewAndComesBackWithALayout) {
  // On the mixer screen the display starts at 416 with its own strips, 240
  // pixels wide, before the track labels.
  constexpr int kMainLeft = 16, kMixerLeft = 416 + 240;
  ASSERT_TRUE(DisplayAt(kMainLeft)) << program.Protocol();

  // The effects studio: its pad's orange slider in the middle of the pad is
  // seen where the display was.
  ASSERT_TRUE(SceneButton(1));
  const bool padSeen = WaitUntil(
      [&] {
        return korvan::test::ColourNear(PixelAt(16 + 40 + 120, 192 + 40 + 120),
                                        platform::gfx::rgb(0xF0, 0x8A, 0x24), 40);
      },
      seconds(60));
  Shot("korvan-arranger-away-fxbox.png");
  EXPECT_TRUE(padSeen) << program.Protocol();
  EXPECT_TRUE(DisplayGoneFrom(kMainLeft));
  // Below the studio's scene lies the main scene's own background: nothing
  // of the display is left there.
  const platform::gfx::Colour below = PixelAt(kMainLeft + 84, 700);

  // A screen whose skin has no scene of its own (the voice generator) shows
  // the main scene alone, without the display.
  ASSERT_TRUE(SceneButton(4));
  EXPECT_TRUE(DisplayGoneFrom(kMainLeft));
  EXPECT_TRUE(korvan::test::ColourNear(PixelAt(kMainLeft + 84, 700), below, 8));
  Shot("korvan-arranger-away-voice.png");

  // Back on the arranger screen, and on to the mixer's layout.
  ASSERT_TRUE(Click(464, 92));
  EXPECT_TRUE(DisplayAt(kMainLeft)) << program.Protocol();
  Shot("korvan-arranger-back-main.png");
  ASSERT_TRUE(SceneButton(1));
  ASSERT_TRUE(DisplayGoneFrom(kMainLeft));
  ASSERT_TRUE(SceneButton(0));
  EXPECT_TRUE(DisplayAt(kMixerLeft)) << program.Protocol();
  Shot("korvan-arranger-back-mixer.png");
}

}  // namespace
