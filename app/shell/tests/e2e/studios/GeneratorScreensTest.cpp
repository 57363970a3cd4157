// The installed program's generator screens: each shown from its button of
// the main screen with its keys, matrix and the arranger display below them;
// a cell clicked lights; the screen's play sounds the pattern on the master
// meters; the pattern saved with Ctrl+S and Enter lands in RECSAV as a
// sounding sample and joins the sample catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "E2eSupport.h"
#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"
#include "window/Screen.h"
#include "window/events/Input.h"

namespace korvan::test {

namespace fs = std::filesystem;
using std::chrono::seconds;

class GeneratorScreens : public mainscreen::StartedProgram {};

uint32_t GeneratorPixel(int x, int y) {
  std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
  return now ? now->pixel(x, y) : 0u;
}

void GeneratorShot(const std::string& name) {
  if (std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen())
    shot->savePng(testsupport::ScreenshotPath(name));
}

// Where a generator screen lies on the test's screen: the scene at 16, 192
// of the centred main scene; keys at 40, 100 and cells of 40 by 14 at 160,
// 100 of the scene; the arranger display's place from 466 down.
struct GeneratorLayout {
  int top = (platform::win::screenInfo().height - 960) / 2;
  int sceneLeft = 16;
  int sceneTop = top + 192;
  int CellX(int column) const { return sceneLeft + 160 + (column - 1) * 40 + 20; }
  int CellY(int row) const { return sceneTop + 100 + (row - 1) * 14 + 7; }
  int KeyX() const { return sceneLeft + 96; }
};

// Shows the screen from its scene button (middle at buttonX, 166 of the
// main scene) and waits for its top key, a white one.
bool ShowGenerator(int buttonX, const GeneratorLayout& at) {
  if (!XInput("mousemove " + std::to_string(buttonX) + " " + std::to_string(at.top + 166) +
              " click 1"))
    return false;
  return WaitUntil(
      [&] {
        return ColourNear(GeneratorPixel(at.KeyX(), at.CellY(1)),
                          platform::gfx::rgb(0xD8, 0xD4, 0xCC), 12);
      },
      seconds(30));
}

// The message box (480 by 240 at 400, 360 of the screen) is seen: its plain
// background left of its texts.
bool MessageBoxShown() {
  return WaitUntil(
      [] { return ColourNear(GeneratorPixel(410, 540), platform::gfx::rgb(0x30, 0x36, 0x40), 3); },
      seconds(30));
}

// A click on the cell lights it in the skin's orange.
bool ClickCell(int column, int row, const GeneratorLayout& at) {
  const int x = at.CellX(column), y = at.CellY(row);
  if (!XInput("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"))
    return false;
  return WaitUntil(
      [&] { return ColourNear(GeneratorPixel(x, y), platform::gfx::rgb(0xF0, 0x8A, 0x24), 24); },
      seconds(30));
}

// The screen's play (at 64, 54 of the scene) sounds the pattern's bar once:
// the master meters light while it sounds and fall back after it.
bool PreviewLightsTheMeters(const GeneratorLayout& at, std::string& failure) {
  if (mainscreen::MasterMeterGreen() != 0) {
    failure = "the meters were lit before the play";
    return false;
  }
  // The bar sounds about two seconds; on a busy machine the readings may
  // miss it, so it is played up to three times, each after the last ended.
  bool lit = false;
  for (int play = 0; play < 3 && !lit; ++play) {
    if (!XInput("mousemove " + std::to_string(at.sceneLeft + 64) + " " +
                std::to_string(at.sceneTop + 54) + " click 1 mousemove 300 " +
                std::to_string(at.top + 28))) {
      failure = "no input";
      return false;
    }
    lit = WaitUntil([] { return mainscreen::MasterMeterGreen() > 0; }, seconds(30));
  }
  if (!lit) {
    failure = "the meters stayed dark";
    return false;
  }
  if (!WaitUntil([] { return mainscreen::MasterMeterGreen() == 0; }, seconds(60))) {
    failure = "the meters stayed lit after the bar";
    return false;
  }
  return true;
}

// The largest sample magnitude of a 16-bit WAV file's data chunk.
int WavePeak(const std::string& path) {
  const std::string bytes = testsupport::ReadFile(path);
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const auto byte = [&](size_t i) {
      return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i]));
    };
    const uint32_t size =
        byte(at + 4) | byte(at + 5) << 8 | byte(at + 6) << 16 | byte(at + 7) << 24;
    if (bytes.compare(at, 4, "data") == 0) {
      int peak = 0;
      const size_t end = std::min(bytes.size(), at + 8 + size);
      for (size_t i = at + 8; i + 1 < end; i += 2) {
        const int value = static_cast<int16_t>(byte(i) | byte(i + 1) << 8);
        peak = std::max(peak, std::abs(value));
      }
      return peak;
    }
    at += 8 + size + (size & 1);
  }
  return 0;
}

TEST_F(GeneratorScreens, AHyperPatternIsSavedAsACataloguedSample) {
  const GeneratorLayout at;
  ASSERT_TRUE(ShowGenerator(614, at)) << program.Protocol();
  // The arranger display lies in the band below the keys: it is not the
  // screen's background there.
  const uint32_t keysBand = GeneratorPixel(at.sceneLeft + 8, at.sceneTop + 300);
  EXPECT_TRUE(
      WaitUntil([&] { return GeneratorPixel(at.sceneLeft + 600, at.sceneTop + 560) != keysBand; },
                seconds(30)));
  GeneratorShot("korvan-hyper-generator.png");
  ASSERT_TRUE(ClickCell(1, 1, at)) << program.Protocol();
  ASSERT_TRUE(ClickCell(5, 13, at)) << program.Protocol();
  GeneratorShot("korvan-hyper-pattern.png");
  std::string failure;
  EXPECT_TRUE(PreviewLightsTheMeters(at, failure)) << failure << "\n" << program.ProtocolTail();

  ASSERT_TRUE(XInput("key ctrl+s"));
  ASSERT_TRUE(program.Traced("messenger.ShowEdit 4 hyper_001.wav", seconds(30)))
      << program.Protocol();
  ASSERT_TRUE(MessageBoxShown());
  GeneratorShot("korvan-hyper-save-prompt.png");
  ASSERT_TRUE(XInput("key Return"));
  ASSERT_TRUE(program.Traced("hyperGenerator.InsertSample ", seconds(60))) << program.Protocol();
  const std::string protocol = program.Protocol();
  EXPECT_EQ(protocol.find("hyperGenerator.InsertSample 0 "), std::string::npos);
  EXPECT_NE(protocol.find(" hyper_001.wav"), std::string::npos);
  const std::string wave = program.Folder() + "RECSAV/hyper_001.wav";
  ASSERT_TRUE(fs::exists(wave));
  EXPECT_GT(WavePeak(wave), 0);
}

TEST_F(GeneratorScreens, TheBassScreenShowsItsKeysAndTakesCells) {
  const GeneratorLayout at;
  ASSERT_TRUE(ShowGenerator(722, at)) << program.Protocol();
  ASSERT_TRUE(ClickCell(1, 13, at)) << program.Protocol();
  ASSERT_TRUE(ClickCell(16, 25, at)) << program.Protocol();
  GeneratorShot("korvan-bass-generator.png");
  std::string failure;
  EXPECT_TRUE(PreviewLightsTheMeters(at, failure)) << failure << "\n" << program.ProtocolTail();
  ASSERT_TRUE(XInput("key ctrl+s"));
  ASSERT_TRUE(program.Traced("messenger.ShowEdit 1 bass_001.wav", seconds(30)))
      << program.Protocol();
  ASSERT_TRUE(MessageBoxShown());
  ASSERT_TRUE(XInput("key Return"));
  ASSERT_TRUE(program.Traced("bassGenerator.InsertSample ", seconds(60))) << program.Protocol();
  const std::string wave = program.Folder() + "RECSAV/bass_001.wav";
  ASSERT_TRUE(fs::exists(wave));
  EXPECT_GT(WavePeak(wave), 0);
}

// The analog synthesizer: record armed, play; after one bar of 1714 ms the
// recording completes, the prompt asks for the name and Enter saves it.
TEST_F(GeneratorScreens, TheSynthesizerRecordsOneBarIntoASample) {
  const GeneratorLayout at;
  // The noise screen's button; its keys lie at 96, 100 of the scene.
  ASSERT_TRUE(XInput("mousemove 938 " + std::to_string(at.top + 166) + " click 1"));
  ASSERT_TRUE(WaitUntil(
      [&] {
        return ColourNear(GeneratorPixel(at.sceneLeft + 150, at.CellY(1)),
                          platform::gfx::rgb(0xD8, 0xD4, 0xCC), 12);
      },
      seconds(30)))
      << program.Protocol();
  GeneratorShot("korvan-noise-generator.png");
  const auto click = [&](int x, int y) {
    return XInput("mousemove " + std::to_string(at.sceneLeft + x) + " " +
                  std::to_string(at.sceneTop + y) + " click 1");
  };
  ASSERT_TRUE(click(176, 54));  // NG_RECORD
  ASSERT_TRUE(click(64, 54));   // NG_PLAY
  ASSERT_TRUE(program.Traced("messenger.ShowEdit 24 moph_001.wav", seconds(60)))
      << program.Protocol();
  ASSERT_TRUE(MessageBoxShown());
  GeneratorShot("korvan-noise-save-prompt.png");
  ASSERT_TRUE(XInput("key Return"));
  ASSERT_TRUE(program.Traced("noiseGenerator.InsertSample ", seconds(60))) << [&] {
    std::string lines;
    const std::string protocol = program.Protocol();
    for (size_t at = 0; at < protocol.size();) {
      const size_t end = std::min(protocol.find('\n', at), protocol.size());
      const std::string line = protocol.substr(at, end - at);
      if (line.find("essenger") != std::string::npos || line.find("oise") != std::string::npos ||
          line.find("NG_") != std::string::npos || line.find("ey") != std::string::npos)
        lines += line + "\n";
      at = end + 1;
    }
    return lines;
  }();
  EXPECT_EQ(program.Protocol().find("noiseGenerator.InsertSample 0 "), std::string::npos);
  const std::string wave = program.Folder() + "NOISESAV/moph_001.wav";
  ASSERT_TRUE(fs::exists(wave));
  // One bar at 44100 Hz, 16-bit stereo: 75,600 frames after the header.
  EXPECT_GE(fs::file_size(wave), 44u + 75600u * 4u);
}

// The 3D settings: shown from its button with the palette strip under the
// light sliders, which lie below the preview and the arranger display.
TEST_F(GeneratorScreens, TheAnimatorSettingsShowTheirSliders) {
  const GeneratorLayout at;
  ASSERT_TRUE(XInput("mousemove 398 " + std::to_string(at.top + 166) + " click 1"));
  // The palette strip under the colour slider starts red.
  const bool shown = WaitUntil(
      [&] {
        return ColourNear(GeneratorPixel(at.sceneLeft + 346, at.sceneTop + 360),
                          platform::gfx::rgb(0xFF, 0x00, 0x00), 40);
      },
      seconds(30));
  GeneratorShot("korvan-animator-settings.png");
  ASSERT_TRUE(shown) << program.Protocol();
}

}  // namespace korvan::test
