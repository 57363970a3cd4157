// The installed program hands a new sample on: the voice generator's
// "edit sample" renders the text and opens the effects studio with the
// rendered sample in its editor.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "E2eSupport.h"
#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "window/Screen.h"

namespace korvan::test {
namespace {

using std::chrono::seconds;

class SampleHandOver : public mainscreen::StartedProgram {
 protected:
  std::string At(int x, int y) const { return std::to_string(x) + " " + std::to_string(top + y); }
  size_t Count(const std::string& text) const { return program.CountInProtocol(text); }
  std::string Tail() const { return program.ProtocolTail(); }
  void Shot(const std::string& name) {
    if (std::unique_ptr<platform::gfx::Canvas> s = platform::win::grabScreen())
      s->savePng(testsupport::ScreenshotPath(name));
  }
  // The distinct colours on a coarse grid of the studio's wave editor (320,
  // 40, 896 x 220 of the studio at 16, 192 of the main scene).
  size_t EditorColours() {
    std::unique_ptr<platform::gfx::Canvas> s = platform::win::grabScreen();
    if (!s) return 0;
    std::set<uint32_t> colours;
    const int left = 16 + 320, y0 = top + 192 + 40;
    for (int y = y0 + 4; y < y0 + 216; y += 4)
      for (int x = left + 4; x < left + 892; x += 4) colours.insert(s->pixel(x, y));
    return colours.size();
  }
};

TEST_F(SampleHandOver, TheVoicesEditSampleOpensTheStudioWithTheRenderedSample) {
  // The voice generator's scene button (its middle at 506, 166).
  ASSERT_TRUE(XInput("mousemove " + At(506, 166) + " click 1"));
  ASSERT_TRUE(WaitUntil([&] { return Count("voiceGenerator.SecondInit ") > 0; }, seconds(30)))
      << Tail();
  // The context button, then the menu's fourth entry, "edit sample".
  ASSERT_TRUE(XInput("mousemove " + At(1210, 20) + " click 1"));
  // The menu open under the button: its ground fills most of the area.
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::unique_ptr<platform::gfx::Canvas> s = platform::win::grabScreen();
        if (!s) return false;
        int ground = 0;
        for (int y = top + 40; y < top + 100; ++y)
          for (int x = 1080; x < 1180; ++x)
            ground += ColourNear(s->pixel(x, y), platform::gfx::rgb(0x30, 0x36, 0x40), 6) ? 1 : 0;
        return ground > 1000;
      },
      seconds(30)));
  Shot("korvan-voice-menu.png");
  ASSERT_TRUE(XInput("mousemove " + At(1120, 94) + " click 1"));
  ASSERT_TRUE(
      WaitUntil([&] { return Count("messenger.ShowEdit 8 voice_001.wav") > 0; }, seconds(30)))
      << Tail();
  ASSERT_TRUE(XInput("key Return"));
  ASSERT_TRUE(WaitUntil([&] { return Count("voiceGenerator.InsertSample ") > 0; }, seconds(60)))
      << Tail();
  EXPECT_EQ(Count("voiceGenerator.InsertSample 0 "), 0u) << Tail();
  // The studio shows in place of the voice screen (whose voice list, lit at
  // its first row, goes), its editor holding the rendered sample, which goes
  // on to the engine.
  const auto voiceListShown = [&] {
    std::unique_ptr<platform::gfx::Canvas> s = platform::win::grabScreen();
    return s &&
           ColourNear(s->pixel(16 + 1100, top + 192 + 124), platform::gfx::rgb(49, 106, 197), 24);
  };
  EXPECT_TRUE(WaitUntil(
      [&] {
        return Count("sampleEditor.SecondInit") > 0 && Count("GetSelectionStart:") > 0 &&
               !voiceListShown() && EditorColours() > 4;
      },
      seconds(60)))
      << Tail();
  Shot("korvan-voice-in-studio.png");
  EXPECT_TRUE(std::filesystem::exists(program.Folder() + "RECSAV/voice_001.wav"));
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace korvan::test
