// The installed program's effects studio: its scene button shows the editor
// with a sample, Ctrl+I imports a wave into it, the play button hands the
// sample to the engine and plays it (its level meter rises), Ctrl+S and
// Enter save it through the engine into the save folder, and a save with the
// echo switched on at its start settings differs from the one without, and
// again once its volume is raised. A preset picked from the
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
#include "StudioSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "window/Screen.h"

namespace korvan::test {
namespace {

using std::chrono::seconds;
using studio::kPageLeft;
using studio::kPageTop;
using studio::kStudioLeft;
using studio::kStudioTop;
using studio::Studio;
using studio::ToneWave;

TEST_F(Studio, ImportsPlaysAndSavesTheSampleWithAndWithoutTheEcho) {
  // The studio's scene button (its middle at 182, 166 of the main scene).
  ASSERT_TRUE(XInput("mousemove 182 " + std::to_string(top + 166) + " click 1"));
  ASSERT_TRUE(WaitUntil([&] { return EditorColours() > 4 && Count("sampleEditor.SecondInit") > 0; },
                        seconds(60)))
      << Tail();
  Shot("korvan-fx-studio.png");

  ASSERT_NO_FATAL_FAILURE(Import("tones/tone440.wav", ToneWave()));
  Shot("korvan-fx-imported.png");

  // Play: the sample goes to the engine from the cursor on; stop.
  size_t handed = Count("GetSelectionStart:");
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
  // At the start settings its sliders show, the echo is in the save.
  const std::string started = Save("effect_002.wav");
  ASSERT_EQ(started.substr(0, 4), "RIFF");
  EXPECT_TRUE(started != plain) << Tail();
  EXPECT_EQ(started.size(), plain.size());
  // The echo's volume from the middle to its top.
  const int volumeY = top + kPageTop + 96 + 8;
  ASSERT_TRUE(XInput("mousemove " + std::to_string(kPageLeft + 640 + 120) + " " +
                     std::to_string(volumeY) + " mousedown 1 sleep 0.2 mousemove " +
                     std::to_string(kPageLeft + 640 + 180) + " " + std::to_string(volumeY) +
                     " sleep 0.2 mousemove " + std::to_string(kPageLeft + 640 + 238) + " " +
                     std::to_string(volumeY) + " sleep 0.2 mouseup 1"));
  Shot("korvan-fx-echo-on.png");
  const std::string echoed = Save("effect_003.wav");
  ASSERT_EQ(echoed.substr(0, 4), "RIFF");
  EXPECT_TRUE(echoed != started) << Tail();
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
  // frames. Enter gives the keys back at once (Ctrl+S right after it saves)
  // and starts no playback (the play button below the editor stays as it
  // was).
  const auto playButton = [&] { return Pixel(kStudioLeft + 320 + 12, top + kStudioTop + 276 + 4); };
  const uint32_t resting = playButton();
  ASSERT_TRUE(ClickPage(398 + 36, 48 + 13));
  ASSERT_TRUE(XInput("key End BackSpace BackSpace BackSpace BackSpace BackSpace"));
  ASSERT_TRUE(XInput("type --delay 40 9999"));
  ASSERT_TRUE(XInput("key Return"));
  Shot("korvan-fx-tempo-typed.png");
  const std::string faster = Save("effect_002.wav");
  EXPECT_EQ(playButton(), resting);
  ASSERT_EQ(faster.substr(0, 4), "RIFF");
  const double ratio = double(Frames(faster)) / double(Frames(plain));
  EXPECT_NEAR(ratio, 0.5, 0.05) << Frames(faster) << " of " << Frames(plain) << "\n" << Tail();
}

}  // namespace
}  // namespace korvan::test
