// The installed program with the elements that lend their place or light up:
// the mixer's booster light flickers while the master equaliser is on and
// goes dark when it is switched off, and the arranger display takes the
// track window's rectangle on the main screen and the mixer's band on the
// mixer screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Screen.h"

namespace korvan::test {
namespace {

using mainscreen::InstalledProgram;
using mainscreen::SceneTop;
using mainscreen::StartedProgram;
using std::chrono::seconds;

class LendingElements : public StartedProgram {
 protected:
  platform::gfx::Colour Pixel(int x, int y) {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    return now ? now->pixel(x, top + y) : 0u;
  }
  // Orange over blue: the look of an active button.
  bool Active(int x, int y) {
    const platform::gfx::Colour c = Pixel(x, y);
    return platform::gfx::redOf(c) > platform::gfx::blueOf(c) + 40;
  }
  void Shot(const std::string& name) {
    if (std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen())
      shot->savePng(testsupport::ScreenshotPath(name));
  }
  // The mixer opened with its scene button, then its booster page.
  bool OpenBoosterPage() {
    return Click(74, 166) && WaitUntil([&] { return Active(34, 208); }, seconds(30)) &&
           Click(261, 218) && WaitUntil([&] { return Active(192, 208); }, seconds(30));
  }
  // The colours of a point in `grabs` grabs 150 ms apart.
  std::set<platform::gfx::Colour> Colours(int x, int y, int grabs) {
    std::set<platform::gfx::Colour> seen;
    for (int i = 0; i < grabs; ++i) {
      seen.insert(Pixel(x, y));
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    return seen;
  }
};

// The booster page's second light (its middle at 382, 218 of the main
// scene): dark while no booster effect is on, flickering over its lit frames
// while the master equaliser (its switch at 356, 261) is on, dark again once
// the equaliser is off.
TEST_F(LendingElements, TheBoosterLightFlickersWhileTheEqualiserIsOn) {
  constexpr int kLightX = 382, kLightY = 218;
  ASSERT_TRUE(OpenBoosterPage());
  const auto dark = [&](platform::gfx::Colour c) { return platform::gfx::redOf(c) < 0x80; };
  const auto lit = [&](platform::gfx::Colour c) { return platform::gfx::redOf(c) > 0xC0; };
  ASSERT_FALSE(Active(322, 254));
  EXPECT_TRUE(WaitUntil([&] { return dark(Pixel(kLightX, kLightY)); }, seconds(10)))
      << std::hex << Pixel(kLightX, kLightY);

  ASSERT_TRUE(Click(356, 261));
  ASSERT_TRUE(WaitUntil([&] { return Active(322, 254); }, seconds(30)));
  ASSERT_TRUE(WaitUntil([&] { return lit(Pixel(kLightX, kLightY)); }, seconds(10)))
      << std::hex << Pixel(kLightX, kLightY);
  Shot("korvan-booster-light.png");
  const std::set<platform::gfx::Colour> flicker = Colours(kLightX, kLightY, 10);
  EXPECT_GE(flicker.size(), 2u);
  for (platform::gfx::Colour c : flicker) EXPECT_TRUE(lit(c)) << std::hex << c;

  ASSERT_TRUE(Click(356, 261));
  ASSERT_TRUE(WaitUntil([&] { return !Active(322, 254); }, seconds(30)));
  EXPECT_TRUE(WaitUntil([&] { return dark(Pixel(kLightX, kLightY)); }, seconds(10)));
  const std::set<platform::gfx::Colour> after = Colours(kLightX, kLightY, 4);
  EXPECT_EQ(after.size(), 1u);
  EXPECT_TRUE(dark(*after.begin())) << std::hex << *after.begin();
  EXPECT_TRUE(program.Running()) << program.Protocol();
}

// Whether a window of the test's X server lies at exactly that screen
// rectangle (xwininfo lists every window with its size and its position on
// the screen).
bool WindowAt(int left, int top, int width, int height) {
  FILE* list = ::popen("xwininfo -root -tree", "r");
  if (list == nullptr) return false;
  const std::string wanted = std::to_string(width) + "x" + std::to_string(height) + "+";
  const std::string at = " +" + std::to_string(left) + "+" + std::to_string(top);
  bool found = false;
  char line[1024];
  while (std::fgets(line, sizeof line, list) != nullptr) {
    const std::string text(line);
    const size_t size = text.find(" " + wanted);
    if (size != std::string::npos && text.find(at, size) != std::string::npos) found = true;
  }
  ::pclose(list);
  return found;
}

// The main scene's background at row y of its 960 rows.
platform::gfx::Colour Background(int y) {
  const double t = y / 959.0;
  const auto channel = [t](int top, int bottom) { return uint8_t(top + (bottom - top) * t + 0.5); };
  return platform::gfx::rgb(channel(0x26, 0x12), channel(0x2C, 0x14), channel(0x36, 0x18));
}

// The arranger display lies at the track window's rectangle (16, 192, 1248
// by 632 of the main scene); on the mixer screen it keeps top and height
// and takes MIXERLEFT and MIXERWIDTH (416 and 848 wide): at x 412 the
// scene's background shows there, between the mixer's page and the display.
TEST_F(LendingElements, TheArrangerDisplayTakesTheTrackWindowsPlace) {
  EXPECT_TRUE(WaitUntil([&] { return WindowAt(16, top + 192, 1248, 632); }, seconds(30)));
  EXPECT_FALSE(ColourNear(Pixel(412, 500), Background(500), 4));
  EXPECT_TRUE(ColourNear(Pixel(8, 500), Background(500), 4));
  Shot("korvan-trackwindow-main.png");
  ASSERT_TRUE(Click(74, 166));
  ASSERT_TRUE(WaitUntil([&] { return Active(34, 208); }, seconds(30)));
  EXPECT_TRUE(WaitUntil([&] { return WindowAt(416, top + 192, 848, 632); }, seconds(30)));
  EXPECT_TRUE(
      WaitUntil([&] { return ColourNear(Pixel(412, 500), Background(500), 4); }, seconds(10)));
  EXPECT_FALSE(ColourNear(Pixel(420, 500), Background(500), 4));
  Shot("korvan-trackwindow-mixer.png");
  // Back on the main screen the display takes the whole place again.
  ASSERT_TRUE(Click(463, 91));
  EXPECT_TRUE(WaitUntil([&] { return WindowAt(16, top + 192, 1248, 632); }, seconds(30)));
}

}  // namespace
}  // namespace korvan::test
