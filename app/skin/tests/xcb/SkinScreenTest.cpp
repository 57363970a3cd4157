// On a real X screen: scene windows shaped by their masks, and the intro as
// the screen shows it. Both leave screenshots for a person to look at.
#include <gtest/gtest.h>

#include <chrono>

#include "SkinEngineSupport.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "skin/Introform.h"
#include "skin/scenes/RQSceneWindow.h"
#include "window/Screen.h"

namespace korvan::test {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;

constexpr gfx::Colour kRed = 0x0000FF;

TEST(SceneMask, FirstStartWritesTheRegionFileLaterStartsReadIt) {
  AppCopy app;
  const std::string region = app.TierFolder() + "dialog_mask.msk";
  ASSERT_FALSE(std::filesystem::exists(region));
  {
    TestEngine engine;
    engine.SetFlags("Nointro");
    ASSERT_EQ(engine.Start(app.Path()), 0);
    ASSERT_TRUE(std::filesystem::exists(region));
  }
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  std::filesystem::last_write_time(region, old);

  TestEngine engine;
  engine.SetFlags("Nointro");
  ASSERT_EQ(engine.Start(app.Path()), 0);
  EXPECT_EQ(std::filesystem::last_write_time(region), old);  // nothing converted

  // Forced visible over a red backdrop, the cut corner shows the backdrop.
  gfx::Surface backdrop(1280, 1024);
  backdrop.canvas().fill(kRed);
  backdrop.show();
  ASSERT_TRUE(backdrop.waitExposed());
  RQSceneWindow& dialog = *engine.GetSceneWindow(2);
  dialog.SetVisible(true);
  dialog.Window().raise();
  ASSERT_TRUE(dialog.Surface().waitExposed());
  const std::unique_ptr<gfx::Canvas> screen = win::grabScreen();
  ASSERT_NE(screen, nullptr);
  screen->savePng(ScreenshotPath("skin-dialog-mask.png"));
  EXPECT_EQ(screen->pixel(401, 361), kRed);                                   // cut away
  EXPECT_EQ(screen->pixel(640, 480), RQSceneWindow::kFrameColour);            // inside
  EXPECT_EQ(screen->pixel(400 + 479 - 1, 360 + 239 - 1), kRed);               // the opposite corner
  EXPECT_EQ(screen->pixel(400 + 240, 360 + 2), RQSceneWindow::kFrameColour);  // the top edge
}

TEST(IntroScreen, ShowsThePatternedScreenWithTheLogoInTheCentre) {
  AppCopy app;
  TestEngine engine;
  ASSERT_EQ(engine.Start(app.Path()), 0);
  ASSERT_NE(engine.m_introform, nullptr);
  ASSERT_TRUE(engine.m_introform->Surface().waitExposed());
  const std::unique_ptr<gfx::Canvas> screen = win::grabScreen();
  ASSERT_NE(screen, nullptr);
  screen->savePng(ScreenshotPath("skin-intro.png"));
  EXPECT_EQ(screen->pixel(20, 20), 0u);
  EXPECT_EQ(screen->pixel(21, 20), ScriptedSeam::kScreenGrey);
  const gfx::Colour centre = screen->pixel(640, 512);
  EXPECT_NE(centre, 0u);
  EXPECT_NE(centre, ScriptedSeam::kScreenGrey);
  engine.BeendeIntro();
}

}  // namespace
}  // namespace korvan::test
