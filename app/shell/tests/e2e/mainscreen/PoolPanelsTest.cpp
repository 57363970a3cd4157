// The sample pool's two panels over its sample window on the installed
// program: the explorer ("...") shows the file system, opened at the user's
// home folder (empty here), and the archive ("@") at the address the user's
// settings file names, which cannot be reached, says so in its panel.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"

namespace mainscreen::test {
namespace {

using std::chrono::seconds;

// An address nothing answers at: the discard port of this machine.
constexpr const char* kArchive = "http://127.0.0.1:9/korvan-archive.html";

class PoolPanels : public StartedProgram {
 protected:
  // The program's home folder (empty) and settings folder lie in its copy.
  void SetUp() override {
    home = program.Folder() + "home";
    const std::string settings = program.Folder() + "settings";
    std::filesystem::create_directories(home);
    testsupport::WriteFile(settings + "/korvan.ini",
                           std::string("[SamplePool]\nArchiveAddress=") + kArchive + "\n");
    Set("HOME", home, homeBefore);
    Set("KORVAN_SETTINGS_DIR", settings, settingsBefore);
    StartedProgram::SetUp();
  }
  void TearDown() override {
    Restore("HOME", homeBefore);
    Restore("KORVAN_SETTINGS_DIR", settingsBefore);
  }
  static void Set(const char* name, const std::string& value, std::optional<std::string>& before) {
    if (const char* old = std::getenv(name)) before = old;
    ::setenv(name, value.c_str(), 1);
  }
  static void Restore(const char* name, const std::optional<std::string>& before) {
    if (before)
      ::setenv(name, before->c_str(), 1);
    else
      ::unsetenv(name);
  }

  bool ClickScene(int x, int y) {
    return XInput("mousemove " + At(x, y) + " click 1 mousemove " + At(640, 60));
  }
  void Shot(const std::string& name) {
    if (std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen())
      shot->savePng(testsupport::ScreenshotPath(name));
  }
  // The pixels of the sample window (main scene 32, 556, 1176 x 264; every
  // second one) that `is` picks.
  int Pixels(bool (*is)(uint32_t)) const {
    std::unique_ptr<platform::gfx::Canvas> s = platform::win::grabScreen();
    int n = 0;
    for (int y = 560; s && y < 816; y += 2)
      for (int x = 36; x < 1204; x += 2) n += is(s->pixel(x, top + y));
    return n;
  }
  static int Channel(uint32_t c, int shift) { return int((c >> shift) & 0xFF); }
  static bool Light(uint32_t c) {
    return Channel(c, 0) > 0xC0 && Channel(c, 8) > 0xC0 && Channel(c, 16) > 0xC0;
  }
  static bool Dark(uint32_t c) {
    return Channel(c, 0) < 0x60 && Channel(c, 8) < 0x60 && Channel(c, 16) < 0x60;
  }

  // Whether the pool's sample window was filled with its first group: the
  // line reads "FillSampleWindow: Ende <seconds since boot> <group>".
  bool FilledGroupOne() const {
    const std::string text = program.Protocol(), word = "FillSampleWindow: Ende ";
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
      const size_t end = text.find_first_of("\r\n", at);
      const std::string line = text.substr(at, end == std::string::npos ? end : end - at);
      if (line.size() > 2 && line.compare(line.size() - 2, 2, " 1") == 0) return true;
    }
    return false;
  }

  std::string home;
  std::optional<std::string> homeBefore, settingsBefore;
};

TEST_F(PoolPanels, TheExplorerShowsTheHomeFolderAndTheArchiveSaysItCannotBeReached) {
  ASSERT_TRUE(ClickScene(1046, 166));
  ASSERT_TRUE(WaitUntil([&] { return FilledGroupOne(); }, seconds(60))) << program.ProtocolTail();
  ASSERT_TRUE(WaitUntil(PoolButtonsShown, seconds(60)));

  // "...": a light panel with the folders' names, dark text on it.
  ASSERT_TRUE(ClickScene(1236, 764));
  const bool listed = WaitUntil(
      [&] {
        const int light = Pixels(Light), dark = Pixels(Dark);
        return light > 20000 && dark > 40;
      },
      seconds(60));
  Shot("korvan-pool-explorer.png");
  EXPECT_TRUE(listed) << "light " << Pixels(Light) << ", dark " << Pixels(Dark);

  // "@": the set address, which cannot be reached: the dark panel says so in
  // light text.
  ASSERT_TRUE(ClickScene(1236, 804));
  EXPECT_TRUE(program.Traced(std::string("SamplePool.ShowArchiv ") + kArchive, seconds(60)))
      << program.ProtocolTail();
  const bool told = WaitUntil(
      [&] {
        const int light = Pixels(Light), dark = Pixels(Dark);
        return dark > 20000 && light > 100;
      },
      seconds(90));
  Shot("korvan-pool-archive.png");
  EXPECT_TRUE(told) << "light " << Pixels(Light) << ", dark " << Pixels(Dark);

  EXPECT_TRUE(program.Running());
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace mainscreen::test
