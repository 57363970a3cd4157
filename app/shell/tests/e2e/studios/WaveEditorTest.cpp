// The installed program's effects studio with its wave editor: the studio's
// scene button shows the editor with the skin's sample, a drag across the
// wave selects a stretch of it, and Esc typed while the editor has the focus
// still reaches the program (the end question shows).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>

#include "E2eSupport.h"
#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Screen.h"
#include "window/Screen.h"
#include "window/events/Input.h"

namespace korvan::test {
namespace {

using std::chrono::seconds;

// The editor's rectangle on the screen: the studio's scene lies at (16, 192)
// of the main scene, the editor at (320, 40) of the studio, 896 x 220.
struct EditorArea {
  int left = 16 + 320, top = 0, width = 896, height = 220;
};

std::unique_ptr<platform::gfx::Canvas> Grab() { return platform::win::grabScreen(); }

void Shot(const platform::gfx::Canvas& screen, const std::string& name) {
  screen.savePng(testsupport::ScreenshotPath(name));
}

// The distinct colours on a coarse grid of the area.
size_t Colours(const platform::gfx::Canvas& screen, const EditorArea& a) {
  std::set<uint32_t> colours;
  for (int y = a.top + 4; y < a.top + a.height - 4; y += 4)
    for (int x = a.left + 4; x < a.left + a.width - 4; x += 4) colours.insert(screen.pixel(x, y));
  return colours.size();
}

TEST(WaveEditor, TheStudioShowsTheSampleADragSelectsAndEscStillReachesTheProgram) {
  ASSERT_TRUE(testsupport::HasXScreen());
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  mainscreen::InstalledProgram program;
  ASSERT_TRUE(program.Start()) << program.Protocol();
  const int top = mainscreen::SceneTop();
  EditorArea editor;
  editor.top = top + 192 + 40;

  // The studio's scene button (its middle at 182, 166 of the main scene).
  ASSERT_TRUE(XInput("mousemove 182 " + std::to_string(top + 166) + " click 1"));
  std::unique_ptr<platform::gfx::Canvas> shown;
  // The control's ground is dark red at its top; the wave brings many
  // colours.
  const auto ground = [&](const platform::gfx::Canvas& s) {
    const uint32_t c = s.pixel(editor.left + 20, editor.top + 4);
    return platform::gfx::redOf(c) > 80 && platform::gfx::greenOf(c) < 40 &&
           platform::gfx::blueOf(c) < 40;
  };
  const bool waveShown = WaitUntil(
      [&] {
        shown = Grab();
        return shown && ground(*shown) && Colours(*shown, editor) > 4;
      },
      seconds(60));
  if (shown) Shot(*shown, "korvan-fx-wave-editor.png");
  ASSERT_TRUE(waveShown) << program.Protocol();

  // A drag across the middle of the wave marks a stretch of it in the
  // selection's colour: the columns inside change, those well outside stay.
  const int y = editor.top + editor.height / 2;
  const int from = editor.left + 300, to = editor.left + 600;
  const auto column = [&](const platform::gfx::Canvas& s, int x) {
    std::string c;
    for (int row = editor.top + 10; row < editor.top + editor.height - 10; row += 5)
      c += std::to_string(s.pixel(x, row)) + ",";
    return c;
  };
  const std::string insideBefore = column(*shown, from + 150);
  const std::string outsideBefore = column(*shown, editor.left + 100);
  ASSERT_TRUE(XInput("mousemove " + std::to_string(from) + " " + std::to_string(y) +
                     " mousedown 1 sleep 0.2 mousemove " + std::to_string((from + to) / 2) + " " +
                     std::to_string(y) + " sleep 0.2 mousemove " + std::to_string(to) + " " +
                     std::to_string(y) + " sleep 0.2 mouseup 1"));
  std::unique_ptr<platform::gfx::Canvas> selected;
  const bool marked = WaitUntil(
      [&] {
        selected = Grab();
        return selected && column(*selected, from + 150) != insideBefore;
      },
      seconds(30));
  if (selected) Shot(*selected, "korvan-fx-wave-selected.png");
  ASSERT_TRUE(marked) << program.Protocol();
  EXPECT_EQ(column(*selected, editor.left + 100), outsideBefore);

  // The editor has the focus now; Esc asks whether to end.
  ASSERT_TRUE(XInput("key Escape"));
  const auto boxShown = [] {
    std::unique_ptr<platform::gfx::Canvas> s = Grab();
    return s && ColourNear(s->pixel(410, 540), platform::gfx::rgb(0x30, 0x36, 0x40), 3);
  };
  const bool asked = WaitUntil(boxShown, seconds(30));
  if (std::unique_ptr<platform::gfx::Canvas> s = Grab()) Shot(*s, "korvan-fx-end-question.png");
  EXPECT_TRUE(asked) << program.Protocol();
}

}  // namespace
}  // namespace korvan::test
