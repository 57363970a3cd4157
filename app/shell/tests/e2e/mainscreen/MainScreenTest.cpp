// The main screen as a user drives it, on the installed program: nothing
// done there loses work or ends the program.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Screen.h"

namespace {

using namespace mainscreen;

class MainScreen : public StartedProgram {
 protected:
  // The arranger drawn: the first track's label (at 100, 240) in its blue.
  bool ArrangerDrawn() {
    return WaitUntil(
        [&] {
          std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
          if (!now) return false;
          const platform::gfx::Colour c = now->pixel(100, top + 240);
          return platform::gfx::blueOf(c) > platform::gfx::redOf(c) + 80 &&
                 platform::gfx::blueOf(c) > 150;
        },
        std::chrono::seconds(60));
  }
  void Shot(const std::string& name) {
    if (std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen())
      shot->savePng(testsupport::ScreenshotPath(name));
  }
};

// Escape while the list of the context button is open closes it from the
// list's own key handler; the program runs on.
TEST_F(MainScreen, EscapeInTheContextMenuClosesItAndTheProgramRunsOn) {
  ASSERT_TRUE(Click(1210, 20));
  Shot("korvan-context-menu.png");
  // The Escape that closes the menu goes no further; the one after it does.
  ASSERT_TRUE(XInput("key Escape sleep 0.5 key Escape"));
  // Every key the program gets is written to the protocol once handled.
  EXPECT_TRUE(WaitUntil([&] { return program.Protocol().find("KeyDown") != std::string::npos; },
                        std::chrono::seconds(30)));
  EXPECT_TRUE(program.Running()) << program.Protocol();
  EXPECT_TRUE(program.Terminate());
}

// The file dialogs lie in the middle of the screen, light over the scene.
bool DialogShown() {
  std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
  if (!now) return false;
  const uint32_t c = now->pixel(640, 512);
  return (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) > 0xC0;
}

// Saved under a name typed without its extension, the mix is written as
// "walk1.mix"; the saved song leaves nothing to lose, an edit after it does:
// Ctrl+O then asks first.
TEST_F(MainScreen, SavesWithTheFiltersExtensionAndAsksBeforeLoadingOverAChange) {
  ASSERT_TRUE(ArrangerDrawn());
  // The keys go to the window under the pointer: the scene's title strip.
  ASSERT_TRUE(XInput("mousemove 300 " + std::to_string(top + 28)));
  ASSERT_TRUE(XInput("key ctrl+s"));
  ASSERT_TRUE(WaitUntil(DialogShown, std::chrono::seconds(30)));
  ASSERT_TRUE(XInput("type --delay 40 walk1"));
  ASSERT_TRUE(XInput("key Return"));
  const std::string saved = program.Folder() + "Mix/walk1.mix";
  EXPECT_TRUE(WaitUntil([&] { return fs::exists(saved) && fs::file_size(saved) > 100; },
                        std::chrono::seconds(60)));
  EXPECT_FALSE(fs::exists(program.Folder() + "Mix/walk1"));
  ASSERT_TRUE(WaitUntil([] { return !DialogShown(); }, std::chrono::seconds(30)));

  ASSERT_TRUE(XInput("key ctrl+a"));
  ASSERT_TRUE(XInput("key Delete"));
  ASSERT_TRUE(XInput("key ctrl+o"));
  EXPECT_TRUE(WaitUntil(
      [&] { return program.Protocol().find("messenger.ShowMessage 21 ") != std::string::npos; },
      std::chrono::seconds(30)))
      << program.Protocol();
  EXPECT_TRUE(program.Terminate());
}

// Clicks the end button and answers Yes to the end question.
void AnswerTheEndQuestionYes(InstalledProgram& program, int top) {
  ASSERT_TRUE(XInput("mousemove 1254 " + std::to_string(top + 20) + " click 1"));
  ASSERT_TRUE(WaitUntil(
      [&] { return program.Protocol().find("messenger.ShowMessage 11 ") != std::string::npos; },
      std::chrono::seconds(30)))
      << program.Protocol();
  // The box (480 by 240 at 400, 360 of the screen) shows its plain
  // background left of its texts; Yes is its first button (at 180, 206).
  ASSERT_TRUE(WaitUntil(
      [] {
        std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
        if (!now) return false;
        const platform::gfx::Colour c = now->pixel(410, 540);
        return std::abs(platform::gfx::redOf(c) - 0x30) <= 3 &&
               std::abs(platform::gfx::blueOf(c) - 0x40) <= 3;
      },
      std::chrono::seconds(30)));
  ASSERT_TRUE(XInput("mousemove 580 566 click 1"));
}

// Right after the start nothing has changed: Yes to the end question ends
// the program without asking whether to drop changes.
TEST_F(MainScreen, AFreshStartEndsWithoutTheChangedQuestion) {
  ASSERT_TRUE(ArrangerDrawn());
  AnswerTheEndQuestionYes(program, top);
  EXPECT_EQ(program.Wait(std::chrono::seconds(60)), 0);
  EXPECT_EQ(program.Protocol().find("messenger.ShowMessage 20 "), std::string::npos)
      << program.Protocol();
}

// After an edit the end question is followed by the changed question.
TEST_F(MainScreen, AnEditMakesTheEndAskAboutTheChange) {
  ASSERT_TRUE(ArrangerDrawn());
  ASSERT_TRUE(XInput("mousemove 300 " + std::to_string(top + 28)));
  ASSERT_TRUE(XInput("key ctrl+a"));
  ASSERT_TRUE(XInput("key Delete"));
  AnswerTheEndQuestionYes(program, top);
  EXPECT_TRUE(WaitUntil(
      [&] { return program.Protocol().find("messenger.ShowMessage 20 ") != std::string::npos; },
      std::chrono::seconds(30)))
      << program.Protocol();
  EXPECT_TRUE(program.Terminate());
}

// A click in the arranger gives it the keys; the shortcuts work on: Ctrl+S
// opens the save dialog.
TEST_F(MainScreen, ShortcutsWorkAfterAClickInTheArranger) {
  ASSERT_TRUE(ArrangerDrawn());
  ASSERT_TRUE(XInput("mousemove 900 " + std::to_string(top + 700) + " click 1"));
  ASSERT_FALSE(DialogShown());
  ASSERT_TRUE(XInput("key ctrl+s"));
  EXPECT_TRUE(WaitUntil(DialogShown, std::chrono::seconds(30)));
  Shot("korvan-save-after-arranger-click.png");
  EXPECT_TRUE(program.Terminate());
}

// The free space the export dialog shows comes from the tools library of
// the installed program folder, bound by name: it is there, and its figure
// is what df says of the folder (in MB). Other programs write to the disk
// between the two readings, so the figures may differ by up to 1 %; a wrong
// unit or a zero is far outside that.
TEST(InstalledFolder, HoldsTheToolsLibraryWhoseFreeSpaceIsDfs) {
  const char* dist = std::getenv("KORVAN_E2E_DIST");
  ASSERT_NE(dist, nullptr);
  const std::string folder = std::string(dist) + "/MIXWAVES";
  void* library = dlopen((std::string(dist) + "/Prog/Main/libZv_Tool.so").c_str(), RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  using FreeSpace = int32_t (*)(const char*);
  const auto freeSpace = reinterpret_cast<FreeSpace>(dlsym(library, "AGetDiskFreeSpace"));
  ASSERT_NE(freeSpace, nullptr);
  const int32_t megabytes = freeSpace(folder.c_str());
  FILE* df = popen(("df -P -B1048576 '" + folder + "' | tail -n 1").c_str(), "r");
  ASSERT_NE(df, nullptr);
  char line[512] = {};
  const bool read = std::fgets(line, sizeof line, df) != nullptr;
  pclose(df);
  ASSERT_TRUE(read);
  // Filesystem, blocks, used, available, ...
  char name[256] = {};
  long long blocks = 0, used = 0, available = -1;
  ASSERT_EQ(std::sscanf(line, "%255s %lld %lld %lld", name, &blocks, &used, &available), 4) << line;
  EXPECT_GT(megabytes, 0);
  const long long tolerance = std::max(2LL, available / 100);
  EXPECT_LE(std::llabs(megabytes - available), tolerance) << megabytes << " MB, df: " << line;
  dlclose(library);
}

}  // namespace
