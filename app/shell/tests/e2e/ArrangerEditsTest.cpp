// The arranger of the main screen as a user edits it on the installed
// program: clips moved with the mouse stay at their new places in the saved
// mix, and undo and redo take the moves back and again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Screen.h"

namespace mainscreen::test {
namespace {

// The folder of this test program, where the build puts vandrel-cli too.
std::string ToolFolder() {
  std::array<char, 4096> path{};
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return {};
  const std::string exe(path.data(), size_t(n));
  return exe.substr(0, exe.rfind('/') + 1);
}

// The song of a saved mix as the engine describes it (vandrel-cli's output,
// texts with their quotes escaped).
std::string DescribeMix(const std::string& mix, const std::string& folder) {
  const std::string script = folder + "describe.txt";
  testsupport::WriteFile(script,
                         "DoVandrelInit \"$MODULES\" \"ArrangerConstants.txt\" \"\" 10 20 800 600 "
                         "2.3333333333333335 48 0 0 0\n"
                         "open \"" +
                             mix +
                             "\"\n"
                             "expect 0\n"
                             "DescribeSong _\n");
  FILE* cli = popen(("'" + ToolFolder() + "vandrel-cli' '" + script + "' 2>&1").c_str(), "r");
  if (cli == nullptr) return {};
  std::string out;
  std::array<char, 4096> buffer{};
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), cli)) out.append(buffer.data(), n);
  pclose(cli);
  return out;
}

class ArrangerEdits : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::HasXScreen());
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    ASSERT_TRUE(program.Start()) << program.Protocol();
    top = SceneTop();
    // The arranger drawn: the first track's label (at 100, 240) in its blue.
    ASSERT_TRUE(WaitUntil(
        [&] {
          std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
          if (!now) return false;
          const platform::gfx::Colour c = now->pixel(100, top + 240);
          return platform::gfx::blueOf(c) > platform::gfx::redOf(c) + 80 &&
                 platform::gfx::blueOf(c) > 150;
        },
        std::chrono::seconds(60)));
  }
  std::string At(int x, int y) const { return std::to_string(x) + " " + std::to_string(top + y); }
  // Keys go to the window under the pointer: the scene's title strip.
  bool Rest() { return XInput("mousemove " + At(300, 28)); }
  // A press, a move in small steps and a release, as a hand drags.
  bool Drag(int x, int y, int dx, int dy) {
    std::string moves;
    for (int i = 1; i <= 8; ++i)
      moves += " mousemove " + At(x + dx * i / 8, y + dy * i / 8) + " sleep 0.1";
    return XInput("mousemove " + At(x, y) + " sleep 0.3 mousedown 1 sleep 0.3" + moves +
                  " sleep 0.3 mouseup 1 sleep 0.3") &&
           Rest();
  }
  // The file dialogs lie in the middle of the screen, light over the scene.
  static bool DialogShown() {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    if (!now) return false;
    const uint32_t c = now->pixel(640, 512);
    return (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) > 0xC0;
  }
  // Saved through Ctrl+S under the name; the song the mix holds.
  std::string SaveAndDescribe(const std::string& name) {
    const std::string mix = program.Folder() + "Mix/" + name + ".mix";
    EXPECT_TRUE(Rest());
    EXPECT_TRUE(XInput("key ctrl+s"));
    EXPECT_TRUE(WaitUntil(DialogShown, std::chrono::seconds(30)));
    EXPECT_TRUE(XInput("type --delay 40 " + name));
    EXPECT_TRUE(XInput("key Return"));
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(mix) && fs::file_size(mix) > 100; },
                          std::chrono::seconds(60)))
        << name;
    EXPECT_TRUE(WaitUntil([] { return !DialogShown(); }, std::chrono::seconds(30)));
    // The file is complete once the dialog has closed.
    return DescribeMix(mix, program.Folder());
  }
  void Shot(const std::string& name) {
    if (std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen())
      shot->savePng(testsupport::ScreenshotPath(name));
  }

  InstalledProgram program;
  int top = 0;
};

// The demo's second track holds "sweep 02" at beat 24 (bar 7), its fourth
// track the first "chord 01" at beat 16 (bar 5); a bar is 64 pixels wide
// and a track 40 high. "sweep 02" dragged two bars right (and a little
// more, which the snap takes back) lands at beat 32; "chord 01" dragged one
// track down lands on the fifth track. Ctrl+Z takes the moves back one by
// one, Ctrl+Y makes the last one taken back again; a save empties the undo
// list, so each check saves once the edits are done.
TEST_F(ArrangerEdits, AMovedClipStaysAtItsNewPlaceAndUndoes) {
  const std::string sweepBefore = R"(track 1: clip 24 8 0 \"sweep 02\")";
  const std::string sweepAfter = R"(track 1: clip 32 8 0 \"sweep 02\")";
  const std::string chordBefore = R"(track 3: clip 16 8 0 \"chord 01\")";
  const std::string chordAfter = R"(track 4: clip 16 8 0 \"chord 01\")";

  ASSERT_TRUE(Drag(540, 278, 131, 0));
  ASSERT_TRUE(Drag(400, 355, 3, 40));
  Shot("korvan-clips-moved.png");
  ASSERT_TRUE(XInput("key ctrl+z sleep 0.5 key ctrl+z sleep 0.5 key ctrl+y sleep 0.5"));
  const std::string edited = SaveAndDescribe("edited");
  EXPECT_NE(edited.find(sweepAfter), std::string::npos) << edited;
  EXPECT_EQ(edited.find(sweepBefore), std::string::npos) << edited;
  EXPECT_NE(edited.find(chordBefore), std::string::npos) << edited;
  EXPECT_EQ(edited.find(chordAfter), std::string::npos) << edited;

  ASSERT_TRUE(Drag(400, 355, 3, 40));
  const std::string moved = SaveAndDescribe("moved");
  EXPECT_NE(moved.find(sweepAfter), std::string::npos) << moved;
  EXPECT_NE(moved.find(chordAfter), std::string::npos) << moved;
  EXPECT_EQ(moved.find(chordBefore), std::string::npos) << moved;
  // The second "chord 01" stays where it was.
  EXPECT_NE(moved.find(R"(track 3: clip 24 8 0 \"chord 01\")"), std::string::npos) << moved;
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace mainscreen::test
