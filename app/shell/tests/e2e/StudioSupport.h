// The effects studio of the installed program for its end-to-end tests: the
// scene's place, a wave to import, and a fixture that opens the studio,
// shows its pages, clicks them, looks at their pixels and saves the edited
// sample through Ctrl+S and the name question.
#pragma once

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

namespace korvan::test::studio {

using std::chrono::seconds;

// The studio's scene lies at (16, 192) of the main scene, its pages below
// it at (16, 492).
inline constexpr int kStudioLeft = 16, kStudioTop = 192;
inline constexpr int kPageLeft = 16, kPageTop = 492;

// One second of a 440 Hz tone, 16-bit stereo at 44100 Hz (of the peak
// amplitude; 0 gives a second of silence).
inline std::string ToneWave(double amplitude = 12000.0) {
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
    const auto v = static_cast<int16_t>(amplitude * std::sin(2.0 * M_PI * 440.0 * i / 44100.0));
    u16(static_cast<uint16_t>(v));
    u16(static_cast<uint16_t>(v));
  }
  return w;
}

// The file dialogs lie in the middle of the screen, light over the scene.
inline bool DialogShown() {
  std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
  if (!now) return false;
  const uint32_t c = now->pixel(640, 512);
  return (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) > 0xC0;
}

class Studio : public mainscreen::StartedProgram {
 protected:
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
  // Ctrl+I, the wave's path typed, Enter: the wave (written to `file` of the
  // program's folder) goes into the catalogue and the editor, and from
  // there to the engine.
  void Import(const std::string& file, const std::string& wave) {
    const std::string path = program.Folder() + file;
    testsupport::WriteFile(path, wave);
    const size_t handed = Count("GetSelectionStart:");
    ASSERT_TRUE(XInput("key ctrl+i"));
    ASSERT_TRUE(WaitUntil(DialogShown, seconds(30))) << Tail();
    ASSERT_TRUE(XInput("type --delay 40 " + path));
    ASSERT_TRUE(XInput("key Return"));
    ASSERT_TRUE(WaitUntil([&] { return Count("GetSelectionStart:") > handed; }, seconds(60)))
        << Tail();
    ASSERT_TRUE(WaitUntil([] { return !DialogShown(); }, seconds(30)));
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

  size_t edits = 0;
};

}  // namespace korvan::test::studio
