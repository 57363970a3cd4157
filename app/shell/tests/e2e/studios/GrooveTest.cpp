// The installed program's groove generator through the real skin engine and
// scene organizer: the pads page shown over the arranger's band with no
// arranger display over it, a held key lighting its pad, the matrix page
// with the arranger's drum view below it, and the groove exported as a new
// sample.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "E2eSupport.h"
#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "gfx/Types.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"

namespace korvan::test {
namespace {

using std::chrono::seconds;

uint32_t GroovePixel(int x, int y) {
  std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
  return now ? now->pixel(x, y) : 0u;
}

void GrooveShot(const std::string& name) {
  if (std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen())
    shot->savePng(testsupport::ScreenshotPath(name));
}

// The groove pages lie at 16, 192 of the main scene.
constexpr int kGrooveLeft = 16;
constexpr int kGrooveTop = 192;
constexpr uint32_t kPadColour = platform::gfx::rgb(0x4A, 0x56, 0x6A);
constexpr uint32_t kLitColour = platform::gfx::rgb(0xF0, 0x8A, 0x24);
constexpr uint32_t kCellColour = platform::gfx::rgb(0x3A, 0x42, 0x50);

class Groove : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::HasXScreen());
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    ASSERT_TRUE(program.Start()) << program.Protocol();
    top = mainscreen::SceneTop() + kGrooveTop;
  }
  // A point of the groove page on the screen.
  bool Click(int x, int y) {
    return XInput("mousemove " + std::to_string(kGrooveLeft + x) + " " + std::to_string(top + y) +
                  " click 1");
  }
  uint32_t Page(int x, int y) { return GroovePixel(kGrooveLeft + x, top + y); }
  // The groove scene button of the main screen (its middle at 830, 166).
  bool OpenGroove() {
    return XInput("mousemove 830 " + std::to_string(mainscreen::SceneTop() + 166) + " click 1");
  }

  mainscreen::InstalledProgram program;
  int top = 0;
};

TEST_F(Groove, PadsPageShowsItsPadsAndAHeldKeyLightsOne) {
  ASSERT_TRUE(OpenGroove());
  // Pad 1's middle at 96, 120 of the page: the pad, not the arranger display.
  EXPECT_TRUE(WaitUntil([&] { return ColourNear(Page(96, 120), kPadColour, 24); }, seconds(30)))
      << std::hex << Page(96, 120);
  // Pad 16, at the bottom right of the grid, too.
  EXPECT_TRUE(ColourNear(Page(40 + 3 * 140 + 56, 64 + 3 * 140 + 56), kPadColour, 24));
  GrooveShot("korvan-drumpads.png");
  ASSERT_TRUE(XInput("keydown e"));
  EXPECT_TRUE(WaitUntil([&] { return ColourNear(Page(96, 120), kLitColour, 40); }, seconds(10)))
      << std::hex << Page(96, 120);
  GrooveShot("korvan-drumpads-key.png");
  ASSERT_TRUE(XInput("keyup e"));
  EXPECT_TRUE(WaitUntil([&] { return ColourNear(Page(96, 120), kPadColour, 24); }, seconds(10)));
}

TEST_F(Groove, MatrixPageShowsTheMatrixAndTheDrumView) {
  ASSERT_TRUE(OpenGroove());
  ASSERT_TRUE(WaitUntil([&] { return ColourNear(Page(96, 120), kPadColour, 24); }, seconds(30)));
  // The matrix tab.
  ASSERT_TRUE(Click(242, 28));
  // The second cell of the first row (216 + 60, 96; 60 x 20), which the start
  // mix's groove leaves unlit.
  EXPECT_TRUE(WaitUntil([&] { return ColourNear(Page(306, 106), kCellColour, 24); }, seconds(30)))
      << std::hex << Page(306, 106);
  // The arranger display lies in the drum track (16, 440 of the page, 1216
  // x 176), not where the matrix is.
  EXPECT_TRUE(WaitUntil(
      [&] {
        return program.Protocol().find("MoveArranger") != std::string::npos ||
               !ColourNear(Page(600, 520), Page(600, 430), 8);
      },
      seconds(10)));
  GrooveShot("korvan-drummatrix.png");
}

TEST_F(Groove, CtrlSExportsTheGrooveIntoTheSaveFolder) {
  ASSERT_TRUE(OpenGroove());
  ASSERT_TRUE(WaitUntil([&] { return ColourNear(Page(96, 120), kPadColour, 24); }, seconds(30)));
  ASSERT_TRUE(XInput("key ctrl+s"));
  const std::string file = program.Folder() + "RECSAV/groove_001.wav";
  // The proposal makes the save folder; the name prompt shows it and Enter
  // takes it.
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::is_directory(program.Folder() + "RECSAV"); },
                        seconds(30)));
  GrooveShot("korvan-groove-save.png");
  ASSERT_TRUE(XInput("key Return"));
  EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(file); }, seconds(30)))
      << program.Protocol();
  // Nothing else is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(program.Folder() + "RECSAV"),
                          std::filesystem::directory_iterator()),
            1);
  // A wave of the groove's bar: more than a second of 16-bit stereo.
  const std::string wave = testsupport::ReadFile(file);
  EXPECT_EQ(wave.substr(0, 4), "RIFF");
  EXPECT_GT(wave.size(), 44u + 44100u * 4u);
}

}  // namespace
}  // namespace korvan::test
