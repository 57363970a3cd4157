// The song's export on the installed program: its progress window's bar
// moves while the engine renders, and Cancel stops the render, leaving no
// file (nor a temporary) behind; the next export runs whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MainScreenSupport.h"
#include "ProgressWindowSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Screen.h"

namespace mainscreen::test {
namespace {

using platform::gfx::Canvas;
using platform::gfx::Colour;

// The file dialogs lie in the middle of the screen, light over the scene.
bool DialogShown() {
  std::unique_ptr<Canvas> now = platform::win::grabScreen();
  if (!now) return false;
  const platform::win::ScreenInfo screen = platform::win::screenInfo();
  const Colour c = now->pixel(screen.width / 2, screen.height / 2 - 100);
  return platform::gfx::redOf(c) > 0xC0 && platform::gfx::greenOf(c) > 0xC0 &&
         platform::gfx::blueOf(c) > 0xC0;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

TEST(ExportProgress, TheBarMovesWithTheRenderAndCancelLeavesNoFile) {
  ASSERT_TRUE(testsupport::HasXScreen());
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  InstalledProgram program;
  // A song of 96 bars renders for seconds even on a fast machine: the bar is
  // seen moving and Cancel lands well before the end.
  std::string failure;
  ASSERT_TRUE(LengthenStartMix(program, 96, &failure)) << failure;
  ASSERT_TRUE(program.Start()) << program.Protocol();
  const int top = SceneTop();
  const std::string waves = program.Folder() + "MIXWAVES/";
  const std::vector<std::string> before = FilesIn(waves);
  ProgressWindow window;

  // The slowest tempo (the tempo slider's head dragged to its left end)
  // makes the render three times as long.
  ASSERT_TRUE(XInput("mousemove 958 " + std::to_string(top + 904) +
                     " sleep 0.3 mousedown 1 sleep 0.3 mousemove 900 " + std::to_string(top + 904) +
                     " sleep 0.2 mousemove 760 " + std::to_string(top + 904) +
                     " sleep 0.3 mouseup 1"));
  // Ctrl+E opens the export dialog; the typed name starts the export.
  ASSERT_TRUE(XInput("mousemove 300 " + std::to_string(top + 28)));
  ASSERT_TRUE(XInput("key ctrl+e"));
  ASSERT_TRUE(WaitUntil(DialogShown, std::chrono::seconds(30)));
  ASSERT_TRUE(XInput("type --delay 40 cancelled"));
  ASSERT_TRUE(XInput("key Return"));
  // The bar is seen part filled, then further: it moves with the render.
  int first = -1, second = -1;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const int filled = window.Filled();
        if (filled > 2 && filled < 80) first = filled;
        return first > 0;
      },
      std::chrono::seconds(120)));
  EXPECT_TRUE(WaitUntil(
      [&] {
        second = window.Filled();
        return second != first;
      },
      std::chrono::seconds(60)));
  EXPECT_GT(second, first);
  ASSERT_LT(second, 200) << "the render ended before Cancel";
  // The moving bar is grabbed before Cancel and saved after it: saving takes
  // long enough for the render to end meanwhile.
  const std::unique_ptr<Canvas> moving = platform::win::grabScreen();
  ASSERT_TRUE(XInput("mousemove " + window.Cancel() + " click 1"));
  if (moving) moving->savePng(testsupport::ScreenshotPath("korvan-export-progress.png"));
  EXPECT_TRUE(WaitUntil([&] { return window.Filled() < 0; }, std::chrono::seconds(30)));
  // Neither the wave nor a temporary of it.
  EXPECT_EQ(FilesIn(waves), before);
  if (std::unique_ptr<Canvas> shot = platform::win::grabScreen())
    shot->savePng(testsupport::ScreenshotPath("korvan-export-cancelled.png"));

  // The cancel is not kept: the next export runs to its end.
  ASSERT_TRUE(XInput("mousemove 300 " + std::to_string(top + 28)));
  ASSERT_TRUE(XInput("key ctrl+e"));
  ASSERT_TRUE(WaitUntil(DialogShown, std::chrono::seconds(30)));
  ASSERT_TRUE(XInput("type --delay 40 whole"));
  ASSERT_TRUE(XInput("key Return"));
  EXPECT_TRUE(WaitUntil(
      [&] {
        return std::filesystem::exists(waves + "whole.wav") && window.Filled() < 0 &&
               !DialogShown();
      },
      std::chrono::seconds(120)));
  EXPECT_GT(std::filesystem::file_size(waves + "whole.wav"), 4u * 1000000u);
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace mainscreen::test
