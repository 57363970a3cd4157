// What the skin engine's screen tests share: a small skin written into a
// temporary folder, started by the real engine on the X screen with its
// first scene shown, grabs of the screen, points of the scene on it and real
// pointer input through the X server.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FixtureSkinSupport.h"
#include "gfx/Canvas.h"
#include "skin/scenes/RQSceneWindow.h"
#include "window/Screen.h"
#include "window/Window.h"
#include "window/events/Input.h"

namespace korvan::test {

class SkinScreen : public ::testing::Test {
 protected:
  // Writes the skin and the files beside it (name in the folder, bytes),
  // starts the engine on the folder and shows scene 1. With `reports` the
  // engine's calls to the application reach `module`.
  void Show(const skingen::SkinSpec& skin,
            const std::vector<std::pair<std::string, std::string>>& files = {},
            bool reports = true) {
    const auto result = skingen::WriteSkin(skin, QString::fromStdString(Path()), {}, {});
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    for (const auto& [name, bytes] : files) testsupport::WriteFile(Path() + name, bytes);
    engine.SetFlags("Nointro");
    EXPECT_EQ(engine.Start(Path()), 0);
    if (reports) engine.SetComObject(&module);
    int32_t scene = 1;
    engine.LoadSources(scene);
    engine.PaintScene(1);
    engine.SetScene(1);
  }
  std::string Path() const { return m_dir.Path() + "/"; }
  RQSceneWindow& Scene() { return *engine.GetSceneWindow(1); }
  // The screen after the windows had their messages; saved under the name
  // when one is given.
  std::unique_ptr<platform::gfx::Canvas> Grab(const std::string& png) {
    for (int i = 0; i < 20; ++i) platform::win::pumpMessages();
    std::unique_ptr<platform::gfx::Canvas> screen = platform::win::grabScreen();
    if (screen && !png.empty()) screen->savePng(ScreenshotPath(png));
    return screen;
  }
  // A point of the scene on the screen.
  platform::gfx::Colour At(const platform::gfx::Canvas& screen, int32_t x, int32_t y) {
    Scene().Window().clientToScreen(x, y);
    return screen.pixel(x, y);
  }
  // Real pointer and key input through the X server.
  static bool Xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments).c_str()) == 0;
  }
  // Pumps the windows until the condition holds; false after ten seconds.
  template <class Condition>
  static bool PumpUntil(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      platform::win::pumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // The calls that reached the application and begin with the prefix.
  std::vector<std::string> Taken(const std::string& prefix) const {
    std::vector<std::string> taken;
    for (const std::string& call : module.calls)
      if (call.rfind(prefix, 0) == 0) taken.push_back(call);
    return taken;
  }

  testsupport::TempDir m_dir{"skin-screen"};
  // The sink outlives the engine, whose windows may still report while it
  // releases them.
  RecordingSink module;
  TestEngine engine;
};

}  // namespace korvan::test
