// The default skin's main scene as the screen shows it after the shell's
// first steps (pictures loaded, scene painted, scene shown) on a black
// background: centred 32 pixels below the top of a 1280 x 1024 screen, with
// its background picture, title bar and Play button. Leaves a screenshot.
#include <gtest/gtest.h>

#include "SkinEngineSupport.h"
#include "foundation/windows/Hintergrund.h"
#include "gfx/Canvas.h"
#include "gfx/Picture.h"
#include "gfx/Surface.h"
#include "skin/scenes/RQSceneWindow.h"
#include "window/Screen.h"
#include "window/events/Input.h"

namespace korvan::test {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;

TEST(MainSceneScreen, OnBlackTheMainSceneSitsBelowABlackStrip) {
  AppCopy app;
  TestEngine engine;  // the seam's screen: 1280 x 1024, as Xvfb's
  engine.SetFlags("Nointro");
  ASSERT_EQ(engine.Start(app.Path()), 0);
  int32_t scene = 1;
  engine.LoadSources(scene);
  engine.PaintScene(1);
  engine.SetScene(1);
  ASSERT_TRUE(engine.m_hintergrund->Surface().waitExposed());
  RQSceneWindow& main = *engine.GetSceneWindow(1);
  ASSERT_TRUE(main.Visible());
  for (int i = 0; i < 20; ++i) win::pumpMessages();

  const std::unique_ptr<gfx::Canvas> screen = win::grabScreen();
  ASSERT_NE(screen, nullptr);
  screen->savePng(ScreenshotPath("skin-main-scene.png"));
  EXPECT_EQ(main.GetMyLeft(), 0);
  EXPECT_EQ(main.GetMyTop(), 32);
  EXPECT_EQ(screen->pixel(640, 16), 0x000000u);      // the black strip above
  EXPECT_EQ(screen->pixel(640, 1010), 0x000000u);    // and below
  EXPECT_EQ(screen->pixel(20, 32 + 20), 0x302820u);  // the title bar's colour

  const std::unique_ptr<gfx::Canvas> back = gfx::loadPicture(app.TierFolder() + "main_back.bmp");
  const std::unique_ptr<gfx::Canvas> play = gfx::loadPicture(app.TierFolder() + "transport.bmp");
  ASSERT_NE(back, nullptr);
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(screen->pixel(600, 32 + 400), back->pixel(600, 400));         // background picture
  EXPECT_EQ(screen->pixel(40 + 48, 32 + 880 + 24), play->pixel(48, 24));  // Play, passive
  EXPECT_NE(play->pixel(48, 24), back->pixel(40 + 48, 880 + 24));
}

}  // namespace
}  // namespace korvan::test
