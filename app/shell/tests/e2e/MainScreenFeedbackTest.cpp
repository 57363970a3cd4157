// The main screen answers what a user does on the installed program: keys
// typed over the arranger are the program's keys, a clip's right-click shows
// its volume popup above the arranger.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Screen.h"

namespace mainscreen::test {
namespace {

using platform::gfx::Canvas;
using platform::gfx::Colour;

class MainScreenFeedback : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::HasXScreen());
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    ASSERT_TRUE(program.Start()) << program.Protocol();
    top = SceneTop();
    ASSERT_TRUE(WaitUntil([&] { return ArrangerDrawn(); }, std::chrono::seconds(60)));
  }
  std::string At(int x, int y) const { return std::to_string(x) + " " + std::to_string(top + y); }
  // The arranger drawn with its tracks: the first track's label (at 100,
  // 240) in its blue.
  bool ArrangerDrawn() const {
    std::unique_ptr<Canvas> now = platform::win::grabScreen();
    if (!now) return false;
    const Colour c = now->pixel(100, top + 240);
    return platform::gfx::blueOf(c) > platform::gfx::redOf(c) + 80 &&
           platform::gfx::blueOf(c) > 150;
  }
  // The time display's light pixels, as a pattern to compare.
  std::string TimeField() const {
    std::unique_ptr<Canvas> now = platform::win::grabScreen();
    std::string pixels;
    if (!now) return pixels;
    for (int y = top + 76; y < top + 104; ++y)
      for (int x = 896; x < 1056; ++x)
        pixels += char(platform::gfx::redOf(now->pixel(x, y)) > 0x90);
    return pixels;
  }
  // The file dialogs lie in the middle of the screen, light over the scene.
  static bool DialogShown() {
    std::unique_ptr<Canvas> now = platform::win::grabScreen();
    if (!now) return false;
    const uint32_t c = now->pixel(640, 512);
    return (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) > 0xC0;
  }
  void Shot(const std::string& name) {
    if (std::unique_ptr<Canvas> shot = platform::win::grabScreen())
      shot->savePng(testsupport::ScreenshotPath(name));
  }

  InstalledProgram program;
  int top = 0;
};

// Clicked, the arranger does not take the keys: letters typed over it (Q
// would close the display, T hide its tracks, E empty it) are the
// program's keys, Space plays and Ctrl+S opens the save dialog.
TEST_F(MainScreenFeedback, KeysTypedOverTheClickedArrangerAreTheProgramsKeys) {
  ASSERT_TRUE(XInput("mousemove " + At(900, 700) + " click 1 sleep 0.3"));
  const std::string stopped = TimeField();
  ASSERT_TRUE(XInput("type --delay 60 qte"));
  ASSERT_TRUE(XInput("key space"));
  // Space after the letters: once the song plays, the letters were handled.
  EXPECT_TRUE(WaitUntil([&] { return TimeField() != stopped; }, std::chrono::seconds(30)));
  Shot("korvan-typed-over-arranger.png");
  EXPECT_TRUE(ArrangerDrawn());
  ASSERT_TRUE(XInput("key space"));
  ASSERT_FALSE(DialogShown());
  ASSERT_TRUE(XInput("key ctrl+s"));
  EXPECT_TRUE(WaitUntil(DialogShown, std::chrono::seconds(30)));
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace mainscreen::test
