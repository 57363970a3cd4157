// The installed program's voice generator: shown from its button of the main
// screen with its text field and voice list and no arranger display; a typed
// text rendered with Ctrl+S and Enter lands in RECSAV as a 44100 Hz sample
// with sound in it and joins the sample catalogue; the name question says
// that a sample of the name exists only when one does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "E2eSupport.h"
#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "window/Screen.h"
#include "window/events/Input.h"

namespace korvan::test {

namespace fs = std::filesystem;
using std::chrono::seconds;

uint32_t VoicePixel(int x, int y) {
  std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
  return now ? now->pixel(x, y) : 0u;
}

void VoiceShot(const std::string& name) {
  if (std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen())
    shot->savePng(testsupport::ScreenshotPath(name));
}

// The largest sample of a 16-bit wave's data.
int VoicePeak(const std::string& wave) {
  int peak = 0;
  for (size_t at = 44; at + 1 < wave.size(); at += 2) {
    int16_t v = 0;
    std::memcpy(&v, wave.data() + at, 2);
    peak = std::max(peak, std::abs(int(v)));
  }
  return peak;
}

TEST(VoiceGenerator, ATypedTextIsRenderedIntoACataloguedSample) {
  ASSERT_TRUE(testsupport::HasXScreen());
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  mainscreen::InstalledProgram program;
  ASSERT_TRUE(program.Start()) << program.Protocol();
  // The scene lies at 16, 192 of the centred main scene; its button is the
  // fifth of the main screen's scene row.
  const int top = (platform::win::screenInfo().height - 960) / 2;
  const int left = 16, sceneTop = top + 192;
  const auto at = [&](int x, int y) {
    return std::to_string(left + x) + " " + std::to_string(sceneTop + y);
  };
  ASSERT_TRUE(XInput("mousemove 506 " + std::to_string(top + 166) + " click 1"));
  ASSERT_TRUE(program.Traced("voiceGenerator.SecondInit ", seconds(30))) << program.Protocol();
  EXPECT_EQ(program.Protocol().find("voiceGenerator.SecondInit 0 voices"), std::string::npos);
  // No arranger display on this screen: below the scrollers lies the
  // screen's own background, as at its left edge.
  const uint32_t background = VoicePixel(left + 8, sceneTop + 600);
  EXPECT_TRUE(
      WaitUntil([&] { return ColourNear(VoicePixel(left + 700, sceneTop + 600), background, 24); },
                seconds(10)));
  VoiceShot("korvan-voice-generator.png");

  // Set-up selects the second voice, and a selection made by program
  // scrolls its entry to the top: the first row shows it lit. Scrolled back
  // with the wheel, the first voice shows unlit above it.
  constexpr uint32_t kLit = platform::gfx::rgb(49, 106, 197);  // a selected row
  const int listRight = left + 1100, firstRow = sceneTop + 116 + 8, secondRow = firstRow + 18;
  EXPECT_TRUE(WaitUntil([&] { return ColourNear(VoicePixel(listRight, firstRow), kLit, 24); },
                        seconds(10)));
  EXPECT_FALSE(ColourNear(VoicePixel(listRight, secondRow), kLit, 24));
  ASSERT_TRUE(XInput("mousemove " + std::to_string(listRight) + " " + std::to_string(secondRow) +
                     " click 4"));
  EXPECT_TRUE(WaitUntil([&] { return ColourNear(VoicePixel(listRight, secondRow), kLit, 24); },
                        seconds(10)));
  EXPECT_FALSE(ColourNear(VoicePixel(listRight, firstRow), kLit, 24));
  VoiceShot("korvan-voice-list-top.png");

  // A text of its own in place of the default one.
  ASSERT_TRUE(XInput("mousemove " + at(400, 200) + " click 1"));
  ASSERT_TRUE(XInput("key ctrl+a"));
  ASSERT_TRUE(XInput("type --delay 20 'Hello from the robot'"));
  VoiceShot("korvan-voice-text.png");
  // Away from the field, Ctrl+S asks for the sample's name.
  ASSERT_TRUE(XInput("mousemove " + at(600, 560) + " click 1"));
  ASSERT_TRUE(XInput("key ctrl+s"));
  ASSERT_TRUE(program.Traced("messenger.ShowEdit 8 voice_001.wav", seconds(30)))
      << program.Protocol();
  // The proposed name is free: the question does not say that it exists, and
  // shows the name rather than its path.
  EXPECT_TRUE(program.Traced("messenger.ShowEdit says \"\" over \"voice_001.wav\"", seconds(10)))
      << program.Protocol();
  VoiceShot("korvan-voice-save-prompt.png");
  ASSERT_TRUE(XInput("key Return"));
  ASSERT_TRUE(program.Traced("voiceGenerator.SaveRobotVoiceWav 20 bytes", seconds(30)))
      << program.Protocol();
  ASSERT_TRUE(program.Traced("voiceGenerator.InsertSample ", seconds(60))) << program.Protocol();
  EXPECT_EQ(program.Protocol().find("voiceGenerator.InsertSample 0 "), std::string::npos);
  const std::string wave = testsupport::ReadFile(program.Folder() + "RECSAV/voice_001.wav");
  ASSERT_GT(wave.size(), 44u + 4410u);
  uint32_t rate = 0;
  std::memcpy(&rate, wave.data() + 24, 4);
  EXPECT_EQ(rate, 44100u);
  EXPECT_GT(VoicePeak(wave), 1000);
}

}  // namespace korvan::test
