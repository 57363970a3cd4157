// The installed program's groove step matrix through the real skin engine:
// a clicked cell stays lit while the program runs on, and the pattern's bar
// played once lights the master meters until it ends.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "E2eSupport.h"
#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "gfx/Types.h"
#include "testsupport/Screen.h"

namespace korvan::test {
namespace {

using std::chrono::seconds;

// The groove pages lie at 16, 192 of the main scene; the matrix's first cell
// at 216, 96 of the page (60 x 20).
constexpr int kMatrixPageLeft = 16;
constexpr int kMatrixPageTop = 192;
constexpr uint32_t kMatrixPad = platform::gfx::rgb(0x4A, 0x56, 0x6A);
constexpr uint32_t kUnlitCell = platform::gfx::rgb(0x3A, 0x42, 0x50);
constexpr uint32_t kLitCell = platform::gfx::rgb(0xF0, 0x8A, 0x24);

class GrooveMatrix : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::HasXScreen());
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    ASSERT_TRUE(program.Start()) << program.Protocol();
    top = mainscreen::SceneTop() + kMatrixPageTop;
  }
  uint32_t Page(int x, int y) {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    return now ? now->pixel(kMatrixPageLeft + x, top + y) : 0u;
  }
  bool Click(int x, int y) {
    return XInput("mousemove " + std::to_string(kMatrixPageLeft + x) + " " +
                  std::to_string(top + y) + " click 1");
  }
  void Shot(const std::string& name) {
    if (std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen())
      shot->savePng(testsupport::ScreenshotPath(name));
  }

  mainscreen::InstalledProgram program;
  int top = 0;
};

TEST_F(GrooveMatrix, AClickedCellShowsTheEnginesStateAndKeepsIt) {
  ASSERT_TRUE(XInput("mousemove 830 " + std::to_string(mainscreen::SceneTop() + 166) + " click 1"));
  ASSERT_TRUE(WaitUntil([&] { return ColourNear(Page(96, 120), kMatrixPad, 24); }, seconds(30)));
  ASSERT_TRUE(Click(242, 28));
  // Cell x, y (from 1) of the matrix at 216, 96 of the page, 60 x 20 each.
  const auto cellLit = [&](int x, int y) {
    return ColourNear(Page(216 + 60 * (x - 1) + 30, 96 + 20 * (y - 1) + 10), kLitCell, 40);
  };
  const auto cellUnlit = [&](int x, int y) {
    return ColourNear(Page(216 + 60 * (x - 1) + 30, 96 + 20 * (y - 1) + 10), kUnlitCell, 24);
  };
  const auto clickCell = [&](int x, int y) {
    return Click(216 + 60 * (x - 1) + 30, 96 + 20 * (y - 1) + 10);
  };
  ASSERT_TRUE(WaitUntil([&] { return cellLit(1, 16) || cellUnlit(1, 16); }, seconds(30)));
  Shot("korvan-drummatrix-start.png");
  // Two cells of the last row, each switched; once the second shows its new
  // state, the program has shown the engine's matrix again after the first.
  const bool firstWasLit = cellLit(1, 16), secondWasLit = cellLit(2, 16);
  ASSERT_TRUE(clickCell(1, 16));
  ASSERT_TRUE(WaitUntil([&] { return cellLit(1, 16) != firstWasLit; }, seconds(10)));
  ASSERT_TRUE(clickCell(2, 16));
  ASSERT_TRUE(WaitUntil([&] { return cellLit(2, 16) != secondWasLit; }, seconds(10)));
  ASSERT_TRUE(clickCell(3, 16));
  ASSERT_TRUE(WaitUntil([&] { return cellLit(3, 16) || cellUnlit(3, 16); }, seconds(10)));
  Shot("korvan-drummatrix-cells.png");
  EXPECT_NE(cellLit(1, 16), firstWasLit);
  EXPECT_NE(cellLit(2, 16), secondWasLit);

  // The matrix's own play (its middle at 363, 28 of the page) plays the
  // pattern's bar once: the master meters light while it sounds, as they do
  // for the song; after the bar the play button and the meters go dark again.
  ASSERT_EQ(mainscreen::MasterMeterGreen(), 0);
  const uint32_t idle = Page(350, 20);
  ASSERT_TRUE(Click(363, 28));
  ASSERT_TRUE(XInput("mousemove 300 " + std::to_string(mainscreen::SceneTop() + 28)));
  EXPECT_TRUE(WaitUntil([&] { return !ColourNear(Page(350, 20), idle, 12); }, seconds(30)));
  EXPECT_TRUE(WaitUntil([&] { return mainscreen::MasterMeterGreen() > 0; }, seconds(30)))
      << program.ProtocolTail();
  Shot("korvan-drummatrix-playing.png");
  EXPECT_TRUE(WaitUntil(
      [&] { return ColourNear(Page(350, 20), idle, 12) && mainscreen::MasterMeterGreen() == 0; },
      seconds(60)))
      << program.ProtocolTail();
  Shot("korvan-drummatrix-played.png");
}

}  // namespace
}  // namespace korvan::test
