// The sample pool over each screen family on the installed program: every
// category button of each screen, pressed over that screen, fills the archive
// view with its group, the bundled groups with their samples.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "testsupport/Screen.h"

namespace mainscreen::test {
namespace {

using std::chrono::seconds;

// Rectangles of the screen, relative to the main scene's top left.
struct Area {
  int left, top, width, height;
};
// The archive view in the pool's sample window, its first two lines.
constexpr Area kArchiveLines = {40, 560, 1160, 120};

// A scene button of the main screen, its middle (the row at 166).
constexpr int kPoolButton = 1046, kAnimatorButton = 398, kHyperButton = 614, kBassButton = 722,
              kGrooveButton = 830;

// The middle of the pool's category button in a slot (1 to 8).
int SlotX(int slot) { return 32 + 144 * (slot - 1) + 68; }
constexpr int kSlotY = 526;

struct Button {
  int slot;
  int group;
};
struct Family {
  const char* name;
  int sceneButton;              // 0: the main screen, where the pool opens
  std::vector<Button> buttons;  // the first is the family's first choice
};

// The groups the bundled library fills (the others are empty).
bool Bundled(int group) {
  for (int g : {1, 3, 6, 9, 13, 14, 15, 17}) {
    if (g == group) return true;
  }
  return group >= 25 && group <= 32;
}

class PoolGroups : public StartedProgram {
 protected:
  std::string At(int x, int y) const { return std::to_string(x) + " " + std::to_string(top + y); }
  bool ClickScene(int x, int y) {
    return XInput("mousemove " + At(x, y) + " click 1 mousemove " + At(640, 60));
  }
  // The groups of the pool's fills so far, in order.
  std::vector<int> Fills() const {
    const std::string text = program.Protocol();
    const std::string word = "FillSampleWindow: Ende ";
    std::vector<int> groups;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
      const std::string line = text.substr(at, text.find("\r\n", at) - at);
      groups.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
    }
    return groups;
  }
  // Waits for the next fill after `before` fills; its group, or -1.
  int NextFill(size_t before) {
    if (!WaitUntil([&] { return Fills().size() > before; }, seconds(60))) return -1;
    return Fills()[before];
  }
  std::unique_ptr<platform::gfx::Canvas> Grab() const { return platform::win::grabScreen(); }
  // The pixels of an area of two shots that differ.
  int Differing(const platform::gfx::Canvas& a, const platform::gfx::Canvas& b,
                const Area& area) const {
    int n = 0;
    for (int y = area.top; y < area.top + area.height; y += 2)
      for (int x = area.left; x < area.left + area.width; x += 2)
        n += a.pixel(x, top + y) != b.pixel(x, top + y);
    return n;
  }
  void Shot(const std::string& name) {
    if (std::unique_ptr<platform::gfx::Canvas> shot = Grab())
      shot->savePng(testsupport::ScreenshotPath(name));
  }
  // The archive view with an empty group, to tell a filled one from.
  std::unique_ptr<platform::gfx::Canvas> empty;

  // The family's screen shown under the pool: its first group fills the
  // view; then each slot's button fills its group (the first again last).
  void CheckFamily(const Family& f) {
    SCOPED_TRACE(f.name);
    if (f.sceneButton != 0) {
      const size_t before = Fills().size();
      ASSERT_TRUE(ClickScene(f.sceneButton, 166));
      ASSERT_EQ(NextFill(before), f.buttons[0].group) << program.ProtocolTail();
      if (f.buttons.size() == 1) {
        ASSERT_NO_FATAL_FAILURE(CheckShown(f.buttons[0].group));
        return;
      }
    }
    // The others, then the first again (a button shown now fills nothing).
    std::vector<Button> order(f.buttons.begin() + 1, f.buttons.end());
    order.push_back(f.buttons[0]);
    for (const auto& [slot, group] : order) {
      SCOPED_TRACE("group " + std::to_string(group));
      const size_t before = Fills().size();
      ASSERT_TRUE(ClickScene(SlotX(slot), kSlotY));
      const int filled = NextFill(before);
      if (filled != group) Shot("korvan-pool-no-fill-" + std::to_string(group) + ".png");
      ASSERT_EQ(filled, group) << program.ProtocolTail();
      ASSERT_NO_FATAL_FAILURE(CheckShown(group));
    }
  }
  // A bundled group's samples drawn in the archive view.
  void CheckShown(int group) {
    if (!Bundled(group)) return;
    const bool shown = WaitUntil(
        [&] {
          std::unique_ptr<platform::gfx::Canvas> now = Grab();
          return now && Differing(*now, *empty, kArchiveLines) > 200;
        },
        seconds(30));
    if (!shown) Shot("korvan-pool-group-" + std::to_string(group) + ".png");
    EXPECT_TRUE(shown) << "group " << group;
  }
};

TEST_F(PoolGroups, EachScreenShowsItsFamilysGroupsInThePool) {
  // The pool from the main screen: the beats first; then Keys, which has no
  // bundled samples: the empty view to tell the filled ones from.
  size_t before = Fills().size();
  ASSERT_TRUE(ClickScene(kPoolButton, 166));
  ASSERT_EQ(NextFill(before), 1) << program.ProtocolTail();
  ASSERT_TRUE(WaitUntil(PoolButtonsShown, seconds(60)));
  before = Fills().size();
  ASSERT_TRUE(ClickScene(SlotX(3), kSlotY));
  ASSERT_EQ(NextFill(before), 5) << program.ProtocolTail();
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::unique_ptr<platform::gfx::Canvas> a = Grab();
        empty = Grab();
        return a && empty && Differing(*a, *empty, kArchiveLines) == 0;
      },
      seconds(30)));
  before = Fills().size();
  ASSERT_TRUE(ClickScene(SlotX(1), kSlotY));
  ASSERT_EQ(NextFill(before), 1) << program.ProtocolTail();

  // The main screen's buttons; each other screen fills its family's first
  // group (the groove's kicks, the hyper's acid, the bass's samples, the 3D
  // screen's sky boxes), and its buttons, shown over that screen, fill theirs.
  const Family families[] = {
      {"main", 0, {{1, 1}, {2, 3}, {3, 5}, {4, 6}, {5, 7}, {6, 9}, {7, 10}, {8, 12}}},
      {"groove", kGrooveButton, {{1, 13}, {2, 14}, {3, 15}, {4, 16}, {5, 17}, {6, 18}, {8, 12}}},
      {"hyper", kHyperButton, {{1, 19}, {2, 20}, {3, 21}, {8, 12}}},
      {"bass", kBassButton, {{1, 23}, {8, 12}}},
      {"3D",
       kAnimatorButton,
       {{1, 25}, {2, 26}, {3, 27}, {4, 28}, {5, 29}, {6, 30}, {7, 31}, {8, 32}}},
  };
  for (const Family& f : families) ASSERT_NO_FATAL_FAILURE(CheckFamily(f));

  EXPECT_TRUE(program.Running());
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace mainscreen::test
