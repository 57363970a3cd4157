// The scratch element in the installed program: a fixture skin (a copy of
// the default skin with a scratch element added over the main screen's logo)
// shows a sample's wave with its Faden in the middle; a drag with the mouse
// moves the Faden, and a drag past the left edge goes on from the right edge
// with the pointer jumping there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "window/events/Input.h"

namespace korvan::test {
namespace {

using mainscreen::InstalledProgram;
using mainscreen::SceneTop;
using std::chrono::seconds;

// The scratch element on the main scene (its top is the scene's).
constexpr int kLeft = 24, kTop = 88, kWidth = 360, kHeight = 64;

// The scratch element on the main scene of every tier, showing a sample of
// the installed library in green.
void AddScratchElement(const std::string& programFolder) {
  namespace fs = std::filesystem;
  for (const auto& entry : fs::directory_iterator(programFolder + "skin/xml")) {
    const std::string path = entry.path().string();
    std::string xml = testsupport::ReadFile(path);
    const std::string name = entry.path().filename().string();
    if (name.rfind("korvan", 0) == 0) {
      const std::string list = "E41=\"MA_VOLUME_PEGEL02\"";
      const size_t at = xml.find(list);
      ASSERT_NE(at, std::string::npos) << name;
      xml.insert(at + list.size(), " E42=\"MA_SCRATCH\"");
    } else if (name == "main.xml") {
      const size_t end = xml.find("</SURFACEELEMENT>");
      ASSERT_NE(end, std::string::npos);
      xml.insert(end,
                 "  <MA_SCRATCH SUBTYP=\"SCRATCHWINDOW\" ORDER=\"second\">\n"
                 "      <POSITION LEFT=\"24\" TOP=\"88\" WIDTH=\"360\" HEIGHT=\"64\"/>\n"
                 "      <SPECIAL FORECOLOR=\"&amp;H00FF00\" SamplePath=\"scratch.wav\"/>\n"
                 "    </MA_SCRATCH>\n  ");
    } else {
      continue;
    }
    testsupport::WriteFile(path, xml);
  }
  fs::copy_file(programFolder + "../Samples/Beats/beat 01.wav", programFolder + "scratch.wav");
}

class ScratchElement : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::HasXScreen());
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    AddScratchElement(program.ProgramFolder());
    ASSERT_TRUE(program.Start()) << program.Protocol();
    top = SceneTop();
  }
  // The columns of the element's middle row in the Faden's red.
  std::vector<int> FadenColumns() {
    std::vector<int> columns;
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    if (!now) return columns;
    for (int x = 0; x < kWidth; ++x) {
      if (ColourNear(now->pixel(kLeft + x, top + kTop + 3), platform::gfx::rgb(255, 32, 32), 8))
        columns.push_back(x);
    }
    return columns;
  }
  bool GreenWaveShown() {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    int green = 0;
    for (int x = 0; now && x < kWidth; x += 4)
      green += ColourNear(now->pixel(kLeft + x, top + kTop + kHeight / 2),
                          platform::gfx::rgb(0, 255, 0), 8);
    return green > kWidth / 8;
  }
  void Shot(const std::string& name) {
    if (std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen())
      shot->savePng(testsupport::ScreenshotPath(name));
  }
  static std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

  InstalledProgram program;
  int top = 0;
};

TEST_F(ScratchElement, ADragMovesTheFadenAndWrapsPastTheEdge) {
  // The wave with the Faden in the middle.
  const bool shown =
      WaitUntil([&] { return GreenWaveShown() && FadenColumns() == std::vector<int>{kWidth / 2}; },
                seconds(30));
  Shot("korvan-scratch-start.png");
  ASSERT_TRUE(shown) << program.Protocol();

  // Pressed at 100 and dragged to 200: the Faden follows.
  const int y = top + kTop + kHeight / 2;
  ASSERT_TRUE(XInput("mousemove " + At(kLeft + 100, y) + " mousedown 1 mousemove " +
                     At(kLeft + 150, y) + " mousemove " + At(kLeft + 200, y) + " mouseup 1"));
  const bool moved =
      WaitUntil([&] { return FadenColumns() == std::vector<int>{200}; }, seconds(30));
  Shot("korvan-scratch-dragged.png");
  EXPECT_TRUE(moved);

  // Past the left edge by 20: on from the right edge, the pointer with it.
  ASSERT_TRUE(XInput("mousemove " + At(kLeft + 30, y) + " mousedown 1 mousemove " +
                     At(kLeft + 10, y) + " mousemove " + At(kLeft - 20, y)));
  const bool wrapped =
      WaitUntil([&] { return FadenColumns() == std::vector<int>{kWidth - 20}; }, seconds(30));
  const platform::win::Point pointer = platform::win::cursorPos();
  ASSERT_TRUE(XInput("mouseup 1"));
  Shot("korvan-scratch-wrapped.png");
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(pointer.x, kLeft + kWidth - 20);
  EXPECT_TRUE(program.Running());
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace korvan::test
