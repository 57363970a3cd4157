// The installed program's effects studio: its scene button shows the editor
// with a sample, Ctrl+I imports a wave into it, the play button hands the
// sample to the engine and plays it (its level meter rises), Ctrl+S and
// Enter save it through the engine into the save folder, and a save with the
// echo switched on differs from the one without. A preset picked from the
// echo's list sets the echo's sliders and type, its light flickers, the
// next save differs and a restart brings the echo back;
// a target tempo typed on the time page changes the saved sample's length.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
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

// The studio's scene lies at (16, 192) of the main scene, its pages below
// it at (16, 492).
constexpr int kStudioLeft = 16, kStudioTop = 192;
constexpr int kPageLeft = 16, kPageTop = 492;

// One second of a 440 Hz tone, 16-bit stereo at 44100 Hz.
std::string ToneWave() {
  constexpr uint32_t kFrames = 44100;
  std::string w;
  const auto u32 = [&w](uint32_t v) {
    for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const auto u16 = [&w](uint32_t v) {
    w += static_cast<char>(v & 0xFF);
    w += static_cast<char>((v >> 8) & 0xFF);
  };
  w += "RIFF";
  u32(36 + kFrames * 4);
  w += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(2);
  u32(44100);
  u32(44100 * 4);
  u16(4);
  u16(16);
  w += "data";
  u32(kFrames * 4);
  for (uint32_t i = 0; i < kFrames; ++i) {
    const auto v = static_cast<int16_t>(12000.0 * std::sin(2.0 * M_PI * 440.0 * i / 44100.0));
    u16(static_cast<uint16_t>(v));
    u16(static_cast<uint16_t>(v));
  }
  return w;
}

// The file dialogs lie in the middle of the screen, light over the scene.
bool DialogShown() {
  std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
  if (!now) return false;
  const uint32_t c = now->pixel(640, 512);
  return (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) > 0xC0;
}

class Studio : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::HasXScreen());
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    ASSERT_TRUE(program.Start()) << program.Protocol();
    top = mainscreen::SceneTop();
  }

  bool ClickStudio(int x, int y) {
    return XInput("mousemove " + std::to_string(kStudioLeft + x) + " " +
                  std::to_string(top + kStudioTop + y) + " click 1");
  }
  bool ClickPage(int x, int y) {
    return XInput("mousemove " + std::to_string(kPageLeft + x) + " " +
                  std::to_string(top + kPageTop + y) + " click 1");
  }
  void Shot(const std::string& name) {
    if (std::unique_ptr<platform::gfx::Canvas> s = platform::win::grabScreen()) {
      s->savePng(testsupport::ScreenshotPath(name));
    }
  }
  // The distinct colours on a coarse grid of the wave editor (320, 40,
  // 896 x 220 of the studio).
  size_t EditorColours() {
    std::unique_ptr<platform::gfx::Canvas> s = platform::win::grabScreen();
    if (!s) return 0;
    std::set<uint32_t> colours;
    const int left = kStudioLeft + 320, y0 = top + kStudioTop + 40;
    for (int y = y0 + 4; y < y0 + 216; y += 4)
      for (int x = left + 4; x < left + 892; x += 4) colours.insert(s->pixel(x, y));
    return colours.size();
  }
  // The protocol's last lines, for a failure's message.
  std::string Tail() {
    const std::string protocol = program.Protocol();
    return protocol.size() > 4000 ? protocol.substr(protocol.size() - 4000) : protocol;
  }
  uint32_t Pixel(int x, int y) {
    std::unique_ptr<platform::gfx::Canvas> s = platform::win::grabScreen();
    return s ? s->pixel(x, y) : 0u;
  }
  uint32_t PagePixel(int x, int y) { return Pixel(kPageLeft + x, top + kPageTop + y); }
  // Light text pixels in a rectangle of the page.
  int LightPagePixels(int left, int y, int width, int height) {
    std::unique_ptr<platform::gfx::Canvas> s = platform::win::grabScreen();
    if (!s) return 0;
    int light = 0;
    for (int row = y; row < y + height; ++row) {
      for (int x = left; x < left + width; ++x) {
        const uint32_t c = s->pixel(kPageLeft + x, top + kPageTop + row);
        if ((c & 0xFF) > 0xB0 && ((c >> 8) & 0xFF) > 0xB0 && ((c >> 16) & 0xFF) > 0xB0) ++light;
      }
    }
    return light;
  }
  // The studio's button on the main screen (its middle at 182, 166), and
  // the editor showing the sample the set-up loads.
  void OpenStudio() {
    ASSERT_TRUE(XInput("mousemove 182 " + std::to_string(top + 166) + " click 1"));
    ASSERT_TRUE(WaitUntil(
        [&] { return EditorColours() > 4 && Count("sampleEditor.SecondInit") > 0; }, seconds(60)))
        << Tail();
  }
  // A page's button above the editor (0 equaliser, 1 effects, 2 vocoder,
  // 3 time), pressed until the page shows what `shown` looks for; a press
  // while the studio still sets itself up may go unseen.
  bool ShowPage(int page, const std::function<bool()>& shown) {
    for (int attempt = 0; attempt < 6; ++attempt) {
      if (!ClickStudio(320 + 128 * page + 60, 8 + 13)) return false;
      if (WaitUntil(shown, seconds(10))) return true;
    }
    return false;
  }
  // The samples' frames of a saved wave (16-bit stereo after a 44-byte head).
  static size_t Frames(const std::string& wave) {
    return wave.size() > 44 ? (wave.size() - 44) / 4 : 0;
  }
  size_t Count(const std::string& text) { return program.CountInProtocol(text); }
  // Ctrl+S, the name question, Enter: the file in the save folder.
  std::string Save(const std::string& name) {
    const std::string file = program.Folder() + "EFFECSAV/" + name;
    EXPECT_TRUE(XInput("key ctrl+s"));
    EXPECT_TRUE(WaitUntil(
        [&] { return std::filesystem::is_directory(program.Folder() + "EFFECSAV"); }, seconds(30)));
    EXPECT_TRUE(WaitUntil([&] { return Count("ShowEdit") > edits; }, seconds(30)))
        << program.Protocol();
    edits = Count("ShowEdit");
    Shot("korvan-fx-save-" + name + ".png");
    EXPECT_TRUE(XInput("key Return"));
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(file); }, seconds(60)))
        << program.Protocol();
    return testsupport::ReadFile(file);
  }

  mainscreen::InstalledProgram program;
  int top = 0;
  size_t edits = 0;
};

TEST_F(Studio, ImportsPlaysAndSavesTheSampleWithAndWithoutTheEcho) {
  // The studio's scene button (its middle at 182, 166 of the main scene).
  ASSERT_TRUE(XInput("mousemove 182 " + std::to_string(top + 166) + " click 1"));
  ASSERT_TRUE(WaitUntil([&] { return EditorColours() > 4 && Count("sampleEditor.SecondInit") > 0; },
                        seconds(60)))
      << Tail();
  Shot("korvan-fx-studio.png");

  // Ctrl+I, a typed wave, Enter: the wave goes into the catalogue and the
  // editor, and from there to the engine.
  const std::string tone = program.Folder() + "tones/tone440.wav";
  testsupport::WriteFile(tone, ToneWave());
  size_t handed = Count("GetSelectionStart:");
  ASSERT_TRUE(XInput("key ctrl+i"));
  ASSERT_TRUE(WaitUntil(DialogShown, seconds(30))) << Tail();
  ASSERT_TRUE(XInput("type --delay 40 " + tone));
  ASSERT_TRUE(XInput("key Return"));
  ASSERT_TRUE(WaitUntil([&] { return Count("GetSelectionStart:") > handed; }, seconds(60)))
      << Tail();
  ASSERT_TRUE(WaitUntil([] { return !DialogShown(); }, seconds(30)));
  Shot("korvan-fx-imported.png");

  // Play: the sample goes to the engine from the cursor on; stop.
  handed = Count("GetSelectionStart:");
  ASSERT_TRUE(ClickStudio(320 + 30, 276 + 11));
  EXPECT_TRUE(WaitUntil([&] { return Count("GetSelectionStart:") > handed; }, seconds(60)))
      << Tail();
  // The level meter right of the editor (1224, 40, 12 x 220 of the
  // studio) lights from its bottom while the tone plays.
  const auto meterLit = [&] {
    const uint32_t c = Pixel(kStudioLeft + 1224 + 6, top + kStudioTop + 40 + 214);
    return ((c >> 8) & 0xFF) > 0x80;
  };
  EXPECT_TRUE(WaitUntil(meterLit, seconds(30)))
      << std::hex << Pixel(kStudioLeft + 1230, top + kStudioTop + 254);
  Shot("korvan-fx-playing.png");
  ASSERT_TRUE(ClickStudio(320 + 64 + 30, 276 + 11));

  const std::string plain = Save("effect_001.wav");
  ASSERT_EQ(plain.substr(0, 4), "RIFF");
  EXPECT_GT(plain.size(), 44u + 4u * 1000u);
  // Without an effect the render gives back the imported second as it was.
  EXPECT_TRUE(plain == ToneWave()) << plain.size();

  // The effects page, the echo on: the next save differs.
  const auto echoButton = [&] {
    std::unique_ptr<platform::gfx::Canvas> s = platform::win::grabScreen();
    return s ? s->pixel(kPageLeft + 640 + 20, top + kPageTop + 12 + 13) : 0u;
  };
  const uint32_t before = echoButton();
  ASSERT_TRUE(ClickStudio(320 + 128 + 60, 8 + 13));
  ASSERT_TRUE(WaitUntil([&] { return echoButton() != before; }, seconds(30)));
  ASSERT_TRUE(ClickPage(640 + 75, 12 + 13));
  // The echo's volume from the middle to its top.
  const int volumeY = top + kPageTop + 96 + 8;
  ASSERT_TRUE(XInput("mousemove " + std::to_string(kPageLeft + 640 + 120) + " " +
                     std::to_string(volumeY) + " mousedown 1 sleep 0.2 mousemove " +
                     std::to_string(kPageLeft + 640 + 180) + " " + std::to_string(volumeY) +
                     " sleep 0.2 mousemove " + std::to_string(kPageLeft + 640 + 238) + " " +
                     std::to_string(volumeY) + " sleep 0.2 mouseup 1"));
  Shot("korvan-fx-echo-on.png");
  const std::string echoed = Save("effect_002.wav");
  ASSERT_EQ(echoed.substr(0, 4), "RIFF");
  EXPECT_TRUE(echoed != plain) << Tail();
  EXPECT_EQ(echoed.size(), plain.size());
}

TEST_F(Studio, ThePickedEchoPresetSetsTheEchoAndChangesTheSave) {
  OpenStudio();
  // The effects page: the echo's list beside its switch (800, 12 of the
  // page, 164 x 26, its button the last 26 pixels) shows the first preset's
  // name.
  const bool named = ShowPage(1, [&] { return LightPagePixels(804, 16, 100, 18) > 20; });
  Shot("korvan-fx-presets.png");
  ASSERT_TRUE(named) << Tail();
  ASSERT_TRUE(ClickPage(640 + 75, 12 + 13));  // the echo on, at its start values
  const std::string plain = Save("effect_001.wav");
  ASSERT_EQ(plain.substr(0, 4), "RIFF");

  // The feedback slider's head in the middle (640, 72 of the page, 240
  // wide) and the second type button (712, 120) before the pick.
  const uint32_t head = PagePixel(640 + 120, 72 + 8);
  const uint32_t type2 = PagePixel(712 + 32, 120 + 20);
  const uint32_t under = PagePixel(820, 80);
  ASSERT_TRUE(ClickPage(800 + 151, 12 + 13));
  const bool open = WaitUntil([&] { return PagePixel(820, 80) != under; }, seconds(30));
  Shot("korvan-fx-preset-list.png");
  ASSERT_TRUE(open);
  // Its second entry, "Echo 2": time 500, feedback 300, volume 600, type 2.
  ASSERT_TRUE(ClickPage(800 + 40, 12 + 26 + 20));
  EXPECT_TRUE(WaitUntil([&] { return PagePixel(820, 80) == under; }, seconds(30)));
  EXPECT_TRUE(WaitUntil(
      [&] {
        return PagePixel(640 + 120, 72 + 8) != head && PagePixel(712 + 32, 120 + 20) != type2;
      },
      seconds(30)))
      << Tail();
  Shot("korvan-fx-preset-chosen.png");
  const uint32_t pickedHead = PagePixel(640 + 120, 72 + 8);
  const uint32_t pickedType2 = PagePixel(712 + 32, 120 + 20);
  // The echo's light (FX_LED_ACTIVE02 at 1152, 12 of the studio, 16 x 16)
  // flickers while the echo is on.
  std::set<uint32_t> flicker;
  EXPECT_TRUE(WaitUntil(
      [&] {
        flicker.insert(Pixel(kStudioLeft + 1152 + 8, top + kStudioTop + 12 + 8));
        return flicker.size() >= 3;
      },
      seconds(30)));
  const std::string picked = Save("effect_002.wav");
  ASSERT_EQ(picked.substr(0, 4), "RIFF");
  EXPECT_TRUE(picked != plain);
  EXPECT_EQ(picked.size(), plain.size());

  // Ended and started again, the studio shows the picked echo: its sliders
  // and its type.
  ASSERT_TRUE(program.Terminate());
  std::filesystem::remove(program.ProgramFolder() + "Protokoll.txt");
  ASSERT_TRUE(program.Start()) << program.Protocol();
  OpenStudio();
  ASSERT_TRUE(ShowPage(1, [&] { return LightPagePixels(804, 16, 100, 18) > 20; }));
  EXPECT_TRUE(WaitUntil(
      [&] {
        return PagePixel(640 + 120, 72 + 8) == pickedHead &&
               PagePixel(712 + 32, 120 + 20) == pickedType2;
      },
      seconds(30)))
      << Tail();
  Shot("korvan-fx-preset-restored.png");
}

TEST_F(Studio, ATypedTargetTempoChangesTheSavedLength) {
  OpenStudio();
  // The vocoder page: the harmonizer's five interval buttons (16, 148 of
  // the page) beside its editor.
  const bool vocoder = ShowPage(2, [&] { return LightPagePixels(16, 148, 300, 26) > 20; });
  Shot("korvan-fx-vocoder.png");
  EXPECT_TRUE(vocoder);
  // The time page: the target tempo's field (398, 48 of the page, 72 x 26)
  // shows the sample's tempo.
  const bool shown = ShowPage(3, [&] { return LightPagePixels(402, 52, 64, 18) > 10; });
  Shot("korvan-fx-time.png");
  ASSERT_TRUE(shown) << Tail();
  const std::string plain = Save("effect_001.wav");
  ASSERT_GT(Frames(plain), 1000u);

  // A tempo past twice the sample's, typed and taken over with Enter, stops
  // at twice it: time and tune switch on and the sample saves in half its
  // frames.
  ASSERT_TRUE(ClickPage(398 + 36, 48 + 13));
  ASSERT_TRUE(XInput("key End BackSpace BackSpace BackSpace BackSpace BackSpace"));
  ASSERT_TRUE(XInput("type --delay 40 9999"));
  ASSERT_TRUE(XInput("key Return"));
  Shot("korvan-fx-tempo-typed.png");
  // The stop button takes the keys back from the field.
  ASSERT_TRUE(ClickStudio(320 + 64 + 30, 276 + 11));
  const std::string faster = Save("effect_002.wav");
  ASSERT_EQ(faster.substr(0, 4), "RIFF");
  const double ratio = double(Frames(faster)) / double(Frames(plain));
  EXPECT_NEAR(ratio, 0.5, 0.05) << Frames(faster) << " of " << Frames(plain) << "\n" << Tail();
}

}  // namespace
}  // namespace korvan::test
