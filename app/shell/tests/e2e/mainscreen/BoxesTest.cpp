// The boxes shown over the screens, on the installed program: the option
// box from the main screen's help button (its picture choice survives the
// session's end), the shortcut box from Shift+K paging on, and the imprint
// from its scene button, closed by Esc.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"

namespace {

using namespace mainscreen;
using korvan::test::ColourNear;
using std::chrono::seconds;

// The boxes' windows on the screen (the skin's rectangles, in screen pixels).
struct Box {
  int left, top, width, height;
};
constexpr Box kOptionBox = {360, 240, 560, 392};
constexpr Box kShortcutBox = {360, 280, 560, 320};
constexpr Box kImprint = {320, 200, 640, 480};

uint32_t PixelAt(int x, int y) {
  std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
  return now ? now->pixel(x, y) : 0u;
}

// The colour of a plain row: the same colour at several points across it.
bool RowIs(int left, int right, int y, uint32_t colour, int tolerance) {
  std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
  if (!now) return false;
  for (int i = 0; i < 5; ++i) {
    if (!ColourNear(now->pixel(left + (right - left) * i / 4, y), colour, tolerance)) return false;
  }
  return true;
}

// The title line of a box: its plain colour left of the title text.
bool TitleShown(const Box& box) {
  return RowIs(box.left + 40, box.left + box.width / 4, box.top + 10,
               platform::gfx::rgb(0x20, 0x28, 0x30), 4);
}

// An active button's face near its top left, a passive one's.
bool ButtonActive(int x, int y) {
  return ColourNear(PixelAt(x + 6, y + 4), platform::gfx::rgb(0x58, 0x39, 0x12), 14);
}
bool ButtonPassive(int x, int y) {
  return ColourNear(PixelAt(x + 6, y + 4), platform::gfx::rgb(0x48, 0x50, 0x5E), 14);
}

// The pixels of a strip, as text to compare.
std::string Strip(int left, int right, int y) {
  std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
  std::string out;
  for (int x = left; x < right; x += 3) out += std::to_string(now ? now->pixel(x, y) : 0) + ",";
  return out;
}

void Shot(const std::string& name) {
  if (std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen())
    shot->savePng(testsupport::ScreenshotPath(name));
}

bool ClickAt(int x, int y) {
  return XInput("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

class Boxes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::HasXScreen());
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    // The program's home folder is its application folder: the explorer
    // shows that.
    if (const char* home = std::getenv("HOME")) m_home = home;
    ::setenv("HOME", program.Folder().c_str(), 1);
    ASSERT_TRUE(program.Start()) << program.Protocol();
    top = SceneTop();
  }
  void TearDown() override { ::setenv("HOME", m_home.c_str(), 1); }

  InstalledProgram program;
  int top = 0;
  std::string m_home;
};

// The help button (at 1104, 4 of the main scene, 36 by 32) shows the option
// box over the arranger display with the animation chosen; the picture
// button chooses the still picture, which the settings keep.
TEST_F(Boxes, TheOptionBoxChoosesThePictureAndTheSettingsKeepIt) {
  ASSERT_TRUE(ClickAt(1122, top + 20));
  const int animationX = kOptionBox.left + 184, pictureX = kOptionBox.left + 304;
  const int rowY = kOptionBox.top + 52;
  const bool shown = WaitUntil(
      [&] { return TitleShown(kOptionBox) && ButtonActive(animationX, rowY); }, seconds(30));
  Shot("korvan-options.png");
  ASSERT_TRUE(shown) << program.Protocol();
  EXPECT_TRUE(ButtonPassive(pictureX, rowY));
  ASSERT_TRUE(ClickAt(pictureX + 56, rowY + 16));
  EXPECT_TRUE(
      WaitUntil([&] { return ButtonActive(pictureX, rowY) && ButtonPassive(animationX, rowY); },
                seconds(30)));
  // OK hides the box.
  ASSERT_TRUE(ClickAt(kOptionBox.left + 424 + 56, kOptionBox.top + kOptionBox.height - 36));
  EXPECT_TRUE(WaitUntil([&] { return !TitleShown(kOptionBox); }, seconds(30)));
  ASSERT_TRUE(program.Terminate());
  const std::string settings = testsupport::ReadFile(program.ProgramFolder() + "persistence.ini");
  EXPECT_NE(settings.find("animOn#\xB0_#0%\xB0_%"), std::string::npos) << settings;
  EXPECT_NE(settings.find("animType#\xB0_#1%\xB0_%"), std::string::npos) << settings;
  EXPECT_EQ(settings.find("trackOrder#"), std::string::npos) << settings;
}

// Shift+K shows the first page of the shortcuts; the next-page button shows
// another; the close button hides the box.
TEST_F(Boxes, ShiftKShowsTheShortcutsAndTheNextButtonPagesOn) {
  ASSERT_TRUE(XInput("mousemove 300 " + std::to_string(top + 28) + " key shift+k"));
  ASSERT_TRUE(WaitUntil([&] { return TitleShown(kShortcutBox); }, seconds(30)))
      << program.Protocol();
  const int headingY = kShortcutBox.top + 48 + 16;
  const std::string first = Strip(kShortcutBox.left + 24, kShortcutBox.left + 536, headingY);
  Shot("korvan-shortcuts.png");
  ASSERT_TRUE(ClickAt(kShortcutBox.left + 472 + 32, kShortcutBox.top + 268 + 16));
  EXPECT_TRUE(WaitUntil(
      [&] { return Strip(kShortcutBox.left + 24, kShortcutBox.left + 536, headingY) != first; },
      seconds(30)));
  Shot("korvan-shortcuts-page2.png");
  ASSERT_TRUE(ClickAt(kShortcutBox.left + 516 + 18, kShortcutBox.top + 16));
  EXPECT_TRUE(WaitUntil([&] { return !TitleShown(kShortcutBox); }, seconds(30)));
  EXPECT_TRUE(program.Running());
}

// The imprint's scene button shows the imprint over the arranger display,
// as a screen reader that reads window by window sees it too (its picture,
// not one colour); Esc closes it and asks nothing; shown again, it closes as
// soon as the pointer leaves the place where it opened.
TEST_F(Boxes, TheImprintShowsItsPictureAndClosesOnEscAndWhenThePointerLeaves) {
  // The scene buttons stand 108 pixels apart from the mixer's (middle at 74, 166).
  const int buttonX = 74 + 108 * 10, buttonY = top + 166;
  // Its upper background's plain row 100, across; its picture has many
  // colours (the title, the grid, the footer's text).
  const auto imprintShown = [&] {
    std::unique_ptr<platform::gfx::Canvas> shot = korvan::test::XwdScreen();
    if (!shot) return false;
    for (int i = 0; i < 5; ++i) {
      const int x = kImprint.left + 16 + (kImprint.width - 32) * i / 4;
      if (!ColourNear(shot->pixel(x, kImprint.top + 100), platform::gfx::rgb(0x2C, 0x31, 0x3B), 5))
        return false;
    }
    std::set<uint32_t> colours;
    for (int y = kImprint.top + 20; y < kImprint.top + kImprint.height - 20; y += 4)
      for (int x = kImprint.left + 20; x < kImprint.left + kImprint.width - 20; x += 4)
        colours.insert(shot->pixel(x, y));
    return colours.size() >= 8;
  };
  ASSERT_TRUE(ClickAt(buttonX, buttonY));
  const bool shown = WaitUntil(imprintShown, seconds(30));
  if (std::unique_ptr<platform::gfx::Canvas> shot = korvan::test::XwdScreen())
    shot->savePng(testsupport::ScreenshotPath("korvan-imprint.png"));
  ASSERT_TRUE(shown) << program.Protocol();
  ASSERT_TRUE(XInput("key Escape"));
  EXPECT_TRUE(WaitUntil([&] { return !imprintShown(); }, seconds(30)));
  EXPECT_EQ(program.CountInProtocol("messenger.ShowMessage 11 "), 0u);
  // Again; then the pointer leaves the place it was locked to.
  ASSERT_TRUE(ClickAt(buttonX, buttonY));
  ASSERT_TRUE(WaitUntil(imprintShown, seconds(30))) << program.Protocol();
  ASSERT_TRUE(
      XInput("mousemove " + std::to_string(buttonX - 200) + " " + std::to_string(top + 500)));
  EXPECT_TRUE(WaitUntil([&] { return !imprintShown(); }, seconds(30)));
  EXPECT_TRUE(program.Running());
  EXPECT_TRUE(program.Terminate());
}

// The pool's web-archive button shows the archive browser over the sample
// window, in its dark blue: the default skin sets no archive address, so it
// fetches nothing and says in light text that the archive cannot be
// reached; the explorer button shows the file tree instead.
TEST_F(Boxes, ThePoolsArchiveAndExplorerButtonsShowTheirWindows) {
  // The pool button (MA_SAMPLEPOOL, its middle at 1046, 166 of the scene).
  ASSERT_TRUE(ClickAt(1046, top + 166));
  ASSERT_TRUE(WaitUntil(
      [&] { return program.Protocol().find("FillSampleWindow: Ende") != std::string::npos; },
      seconds(60)))
      << program.Protocol();
  ASSERT_TRUE(WaitUntil(PoolButtonsShown, seconds(60)));
  // The sample window lies at 32, 556 of the main scene (1176 by 264); the
  // archive button at 1216, 788 (40 by 32).
  const auto browserShown = [&] {
    return RowIs(100, 1100, top + 556 + 132, platform::gfx::rgb(0x00, 0x00, 0x40), 3);
  };
  // The note's light letters at the panel's top left.
  const auto noteShown = [&] {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    int light = 0;
    for (int y = top + 556; now && y < top + 620; y += 2) {
      for (int x = 32; x < 400; x += 2) {
        const platform::gfx::Colour p = now->pixel(x, y);
        if (platform::gfx::redOf(p) > 180 && platform::gfx::greenOf(p) > 180) ++light;
      }
    }
    return light > 30;
  };
  EXPECT_FALSE(browserShown());
  ASSERT_TRUE(ClickAt(1216 + 20, top + 788 + 16));
  const bool shown = WaitUntil([&] { return browserShown() && noteShown(); }, seconds(30));
  Shot("korvan-archive-browser.png");
  EXPECT_TRUE(shown) << program.Protocol();
  // The explorer button (above it, at 1216, 748) puts the file tree in its
  // place: the names of the application folder, dark on the tree's light
  // ground.
  ASSERT_TRUE(ClickAt(1216 + 20, top + 748 + 16));
  const auto namesShown = [&] {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    int dark = 0;
    for (int y = top + 560; now && y < top + 700; y += 2) {
      for (int x = 40; x < 300; x += 2) {
        const platform::gfx::Colour p = now->pixel(x, y);
        if (platform::gfx::redOf(p) < 90 && platform::gfx::greenOf(p) < 90) ++dark;
      }
    }
    return dark > 40;
  };
  const bool explorerShown = WaitUntil(
      [&] {
        return !browserShown() &&
               RowIs(1000, 1180, top + 556 + 200, platform::gfx::rgb(0xFF, 0xFF, 0xFF), 12) &&
               namesShown();
      },
      seconds(30));
  Shot("korvan-explorer.png");
  EXPECT_TRUE(explorerShown) << program.Protocol();
  EXPECT_TRUE(program.Running());
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
