// The main screen answers what a user does on the installed program: keys
// typed over the arranger are the program's keys, a clip's right-click shows
// its volume popup above the arranger, whose drag sets the clip's volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

// Counts the pixels of a rectangle of the screen that pass a test.
int CountWhere(const Canvas& shot, int left, int top, int width, int height,
               const std::function<bool(Colour)>& test) {
  int n = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) n += test(shot.pixel(x, y));
  return n;
}

class MainScreenFeedback : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    if (HasFatalFailure()) return;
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

// The loudness of a wave's 16-bit samples: the sum of their sizes.
int64_t Loudness(const std::string& wave) {
  int64_t sum = 0;
  for (size_t at = 44; at + 1 < wave.size(); at += 2)
    sum += std::abs(int(int16_t(uint8_t(wave[at]) | uint8_t(wave[at + 1]) << 8)));
  return sum;
}

// A right-click on a clip ("sweep 02" of the demo's second track) shows the
// clip-volume popup at the pointer, above the arranger: its dark track with
// the orange head where the clip's volume stands (the demo's clips at full,
// the right end). Pressed and released within one loop pass, as xdotool
// clicks, it shows it too. Dragging the head turns the clip down: shown
// again, the popup stands where it was left, and the export is quieter;
// Ctrl+Z gives the volume back, and the export with it.
TEST_F(MainScreenFeedback, AClipsRightClickShowsItsVolumePopupWhoseDragSetsTheVolumeUndoably) {
  const auto popupTrack = [](Colour c) {
    return korvan::test::ColourNear(c, platform::gfx::rgb(0x14, 0x16, 0x1A), 6);
  };
  const auto popupHead = [](Colour c) {
    return platform::gfx::redOf(c) > 0xC0 && platform::gfx::greenOf(c) > 0x50 &&
           platform::gfx::greenOf(c) < 0xB0 && platform::gfx::blueOf(c) < 0x70;
  };
  // Around the pointer: 240 by 80 pixels centred on it.
  const int x = 540, y = 278;
  const auto popupShown = [&] {
    std::unique_ptr<Canvas> now = platform::win::grabScreen();
    return now && CountWhere(*now, x - 120, top + y - 40, 240, 80, popupTrack) > 1000 &&
           CountWhere(*now, x - 120, top + y - 40, 240, 80, popupHead) > 200;
  };
  // The head's middle across the screen (its orange columns); -1 without one.
  const auto head = [&] {
    std::unique_ptr<Canvas> now = platform::win::grabScreen();
    int sum = 0, n = 0;
    for (int column = x - 120; now && column < x + 120; ++column) {
      if (CountWhere(*now, column, top + y - 12, 1, 24, popupHead) < 6) continue;
      sum += column;
      ++n;
    }
    return n > 0 ? sum / n : -1;
  };
  const auto closePopup = [&] {
    return XInput("mousemove " + At(300, 28) + " click 1") &&
           WaitUntil([&] { return !popupShown(); }, std::chrono::seconds(30));
  };
  const auto rightClick = [&] {
    return XInput("mousemove " + At(x, y) + " click 3") &&
           WaitUntil(popupShown, std::chrono::seconds(30));
  };
  ASSERT_FALSE(popupShown());
  // Pressed and released as a hand does: the press and the release reach
  // the main loop in passes of their own.
  ASSERT_TRUE(XInput("mousemove " + At(x, y) + " sleep 0.3 mousedown 3 sleep 0.3 mouseup 3"));
  EXPECT_TRUE(WaitUntil(popupShown, std::chrono::seconds(30)));
  Shot("korvan-clip-volume-popup.png");
  ASSERT_TRUE(closePopup());
  // Pressed and released at once.
  ASSERT_TRUE(rightClick()) << program.ProtocolTail();
  const int full = head();
  EXPECT_GT(full, x + 20);
  // The head dragged left, in small steps.
  ASSERT_TRUE(XInput("mousemove " + At(full, y) + " sleep 0.2 mousedown 1 sleep 0.2 mousemove " +
                     At(full - 20, y) + " sleep 0.1 mousemove " + At(full - 50, y) +
                     " sleep 0.1 mousemove " + At(x - 30, y) + " sleep 0.3 mouseup 1"));
  ASSERT_TRUE(WaitUntil([&] { return head() >= 0 && head() < x; }, std::chrono::seconds(30)));
  const int turned = head();
  ASSERT_TRUE(closePopup());
  ASSERT_TRUE(rightClick());
  EXPECT_NEAR(head(), turned, 4);
  ASSERT_TRUE(closePopup());
  const std::string quieter = Export("quieter");

  ASSERT_TRUE(Rest());
  ASSERT_TRUE(XInput("key ctrl+z"));
  ASSERT_TRUE(rightClick());
  EXPECT_NEAR(head(), full, 4);
  ASSERT_TRUE(closePopup());
  const std::string restored = Export("restored");
  ASSERT_GT(restored.size(), 44u);
  ASSERT_EQ(quieter.size(), restored.size());
  EXPECT_LT(Loudness(quieter), Loudness(restored));
  EXPECT_TRUE(program.Terminate());
}

// The time bar over the tracks (the bar numbers in the display's top strip)
// is drawn again after a visit to a screen without the display.
TEST_F(MainScreenFeedback, TheTimeBarIsDrawnAgainAfterAnotherScreen) {
  const auto numbers = [&] {
    std::unique_ptr<Canvas> shot = platform::win::grabScreen();
    return shot ? CountWhere(*shot, 120, top + 192, 1100, 24,
                             [](Colour c) {
                               return std::max({platform::gfx::redOf(c), platform::gfx::greenOf(c),
                                                platform::gfx::blueOf(c)}) > 150;
                             })
                : 0;
  };
  const int before = numbers();
  Shot("korvan-timebar-before.png");
  ASSERT_GT(before, 20);
  // The effects studio, then back with the Arranger button.
  ASSERT_TRUE(XInput("mousemove " + At(24 + 108 + 50, 166) + " click 1 mousemove " + At(300, 28)));
  ASSERT_TRUE(WaitUntil([&] { return !ArrangerDrawn(); }, std::chrono::seconds(60)));
  ASSERT_TRUE(XInput("mousemove " + At(464, 92) + " click 1 mousemove " + At(300, 28)));
  ASSERT_TRUE(WaitUntil([&] { return ArrangerDrawn(); }, std::chrono::seconds(60)));
  EXPECT_TRUE(WaitUntil([&] { return numbers() * 4 >= before * 3; }, std::chrono::seconds(30)))
      << before << " light pixels before, " << numbers() << " after";
  Shot("korvan-timebar-after.png");
}

}  // namespace
}  // namespace mainscreen::test
