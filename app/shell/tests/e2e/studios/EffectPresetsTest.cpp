// The mixer's preset lists in the running program: the echo list's field
// shows the first factory preset's name; a click on its button opens the
// list, a click on the second entry applies that preset to the echo's
// knobs and type (its string from the text table, made at start-up), and
// the mix saved next holds the choice and the knobs' values.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "E2eSupport.h"
#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "media/mix/MixContainer.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "window/Screen.h"

namespace korvan::test {
namespace {

using korvan::MixContents;
using korvan::ParseMixContainer;
using mainscreen::InstalledProgram;
using mainscreen::SceneTop;
using std::chrono::seconds;

uint32_t Pixel(int x, int y) {
  std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
  return now ? now->pixel(x, y) : 0u;
}

void Shot(const char* name) {
  if (std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen()) {
    now->savePng(testsupport::ScreenshotPath(name));
  }
}

// Light text pixels in a screen rectangle.
int LightPixels(int left, int top, int width, int height) {
  std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
  if (!now) return 0;
  int light = 0;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const platform::gfx::Colour c = now->pixel(x, y);
      if (platform::gfx::redOf(c) > 0xB0 && platform::gfx::greenOf(c) > 0xB0 &&
          platform::gfx::blueOf(c) > 0xB0)
        ++light;
    }
  }
  return light;
}

TEST(EffectPresets, TheMixersEchoListShowsAndAppliesItsPresets) {
  ASSERT_TRUE(testsupport::HasXScreen());
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  InstalledProgram program;
  ASSERT_TRUE(program.Start()) << program.Protocol();
  const int top = SceneTop();
  const auto click = [&](int x, int y) {
    return XInput("mousemove " + std::to_string(x) + " " + std::to_string(top + y) +
                  " click 1 mousemove 300 " + std::to_string(top + 28));
  };
  // The mixer's scene button; the effects page lies at (16, 192) of the
  // main scene, the echo list at (128, 56) of the page, 164 by 26, its
  // button the last 26 pixels.
  ASSERT_TRUE(click(74, 166));
  const int fieldLeft = 16 + 128, fieldTop = top + 192 + 56;
  const bool named = WaitUntil(
      [&] { return LightPixels(fieldLeft + 4, fieldTop + 4, 100, 18) > 20; }, seconds(30));
  Shot("korvan-mixer-presets.png");
  ASSERT_TRUE(named) << std::hex << Pixel(fieldLeft + 10, fieldTop + 13);

  // Opened, the list lies below the field, over the panel between the time
  // and feedback knobs (at 130, 96 of the page).
  const int probeX = 16 + 130, probeY = top + 192 + 96;
  const uint32_t below = Pixel(probeX, probeY);
  ASSERT_TRUE(click(16 + 128 + 151, 192 + 56 + 13));
  const bool open = WaitUntil([&] { return Pixel(probeX, probeY) != below; }, seconds(30));
  Shot("korvan-mixer-preset-list.png");
  ASSERT_TRUE(open);
  // Its second entry, "Echo 2": time 500, feedback 300, volume 600, type 1.
  // The list's rows follow its font; the second row's middle lies about a
  // row and a half below the field.
  ASSERT_TRUE(click(16 + 128 + 40, 192 + 56 + 26 + 20));
  const bool closed = WaitUntil([&] { return Pixel(probeX, probeY) == below; }, seconds(30));
  Shot("korvan-mixer-preset-chosen.png");
  ASSERT_TRUE(closed);

  // Saved, the mix holds the choice and the knobs.
  const auto dialogShown = [&] {
    const platform::win::ScreenInfo screen = platform::win::screenInfo();
    const uint32_t c = Pixel(screen.width / 2, screen.height / 2 - 100);
    return (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) > 0xC0;
  };
  ASSERT_TRUE(XInput("mousemove 300 " + std::to_string(top + 28)));
  ASSERT_TRUE(XInput("key ctrl+s"));
  ASSERT_TRUE(WaitUntil(dialogShown, seconds(30)));
  ASSERT_TRUE(XInput("type --delay 40 presets.mix"));
  ASSERT_TRUE(XInput("key Return"));
  const std::string saved = program.Folder() + "Mix/presets.mix";
  std::optional<MixContents> mix;
  EXPECT_TRUE(WaitUntil(
      [&] {
        mix = std::filesystem::exists(saved) ? ParseMixContainer(testsupport::ReadFile(saved))
                                             : std::nullopt;
        return mix.has_value();
      },
      seconds(60)));
  ASSERT_TRUE(mix.has_value());
  const std::string& scope = mix->scopes[0];
  for (const char* entry : {"mxEchoPre#\u00B0_#1%\u00B0_%", "mxEchoTime#\u00B0_#500%\u00B0_%",
                            "mxEchoFeed#\u00B0_#300%\u00B0_%", "mxEchoVol#\u00B0_#600%\u00B0_%",
                            "mxEchoType#\u00B0_#1%\u00B0_%"}) {
    EXPECT_NE(scope.find(entry), std::string::npos) << entry << "\n" << scope;
  }
}

}  // namespace
}  // namespace korvan::test
