// Widgets without real input: layout, creation and commands, the window's
// double buffer, timers and deferred calls on a hand-driven clock, drag and
// drop, and the popup menu.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ToolkitSupport.h"
#include "waveeditor/toolkit/PopupMenu.h"
#include "waveeditor/toolkit/Services.h"
#include "window/Window.h"
#include "zvac/ZvClock.h"

namespace waveeditor::test {
namespace {

// The hand-driven clock: TestClock returns this value, and SetUp installs TestClock as the clock
// override so widget timers read g_now. Tests move time by assigning to it.
uint32_t g_now = 1000;
uint32_t TestClock() { return g_now; }

class Toolkit : public ::testing::Test {
 protected:
  // SetUp resets g_now to 1000 so every test's timers start from the same time. It sets the pump
  // sleep to 0 and creates a 200 by 150 root window, since rectangles here are inclusive (0..199
  // by 0..149).
  void SetUp() override {
    RegisterWindowClass(0);
    m_savedClock = zvac::SetClockOverride(&TestClock);
    g_now = 1000;
    GetToolkitSettings().pumpSleepMs = 0;
    ASSERT_EQ(root.CreateWindow({0, 0, 199, 149}, 0, 1, 0, 0), 1);
  }
  // TearDown clears any application object a test installed, because that object lived on the
  // test's stack. It then puts back the clock source saved in SetUp and sets the pump sleep to 2.
  void TearDown() override {
    root.Destroy();
    InstallWidgetApp(nullptr);
    zvac::SetClockOverride(m_savedClock);
    GetToolkitSettings().pumpSleepMs = 2;
  }
  CWidgetWindow root;

 private:
  // The clock source that was in place before SetUp; TearDown restores it.
  zvac::ClockSource m_savedClock = nullptr;
};

TEST_F(Toolkit, SizesClampAndAChildThatCannotShrinkEnlargesItsParent) {
  Probe a("a");
  ASSERT_EQ(a.Create({5, 5, 5, 5}, &root, 1, 0, 0), 1);
  // A rectangle of one point comes out 4 by 4 (5..8), and the next move clamps 5000 by 4000 down
  // to 4096 by 3072.
  EXPECT_EQ(a.GetRect(), (CRect{5, 5, 8, 8}));
  a.Move({0, 0, 4999, 3999}, 0);
  EXPECT_EQ(a.GetSize(), (CSize{4096, 3072}));

  CWidget middle;
  ASSERT_EQ(middle.Create({0, 0, 99, 99}, &root, 1, 0, 0), 1);
  Probe inner("inner");
  inner.SetMinimumSize({60, 60});
  ASSERT_EQ(inner.Create({0, 0, 99, 99}, &middle, 1, CWidget::kGrowRight | CWidget::kGrowBottom, 0),
            1);
  // Asking for 10 by 10 leaves middle at 60 by 60, because its growing child cannot go below its
  // 60 by 60 minimum.
  middle.Move({0, 0, 9, 9}, 0);
  EXPECT_EQ(middle.GetSize(), (CSize{60, 60}));
  EXPECT_EQ(inner.GetSize(), (CSize{60, 60}));
}

// With a child at 20..39 and a parent that goes from 100 by 100 to 95 by 106, each flag shows
// which edges follow the change. 0x10 moves the child by -5, 0x01 moves only its right edge, 0x40
// moves it by 6, and 0x20 moves it by 6 >> 1 = 3.
TEST_F(Toolkit, ChildrenFollowTheirAnchors) {
  struct Case {
    int32_t flags;
    std::array<int32_t, 6> anchors;  // left, right, top, bottom numerators; x, y denominators
    CRect expected;                  // after the parent changes by (-5, +6)
  };
  const Case cases[] = {
      {0x08, {}, {17, 20, 36, 39}},  // half of -5 by arithmetic shift: -3
      {0x10, {}, {15, 20, 34, 39}},
      {0x01, {}, {20, 20, 34, 39}},
      {0x02, {}, {20, 20, 39, 45}},
      {0x20, {}, {20, 23, 39, 42}},
      {0x40, {}, {20, 26, 39, 45}},
      {0x07, {0, 1, 0, 1, 1, 1}, {20, 20, 34, 45}},  // stretches exactly with the parent
      {0x07, {1, 1, 0, 0, 2, 1}, {18, 20, 37, 39}},  // -5 / 2 by integer division: -2
  };
  CWidget parent;
  ASSERT_EQ(parent.Create({0, 0, 99, 99}, &root, 1, 0, 0), 1);
  std::vector<std::unique_ptr<CWidget>> children;
  for (const Case& c : cases) {
    children.push_back(std::make_unique<CWidget>());
    const auto& a = c.anchors;
    // Only the 0x07 cases take explicit anchors, and they are set before Create.
    if (c.flags == 0x07) children.back()->SetAnchors(a[0], a[1], a[2], a[3], a[4], a[5]);
    ASSERT_EQ(children.back()->Create({20, 20, 39, 39}, &parent, 1, c.flags, 0), 1);
  }
  // The parent becomes 95 by 106, a change of (-5, +6) against its first 100 by 100.
  parent.Move({0, 0, 94, 105}, 0);
  for (size_t i = 0; i < children.size(); ++i)
    EXPECT_EQ(children[i]->GetRect(), cases[i].expected) << "flags " << cases[i].flags;
}

// Returning 0 from OnCreate makes CreateWindow fail and answer 0.
class Refuser : public CWidgetWindow {
 public:
  int32_t OnCreate(intptr_t) override { return 0; }
};

// Counts show-state notifications and timer ticks. Tick returns tickResult, and a result of 0
// removes the timer (checked by HasWidgetTimer below).
class Counter : public CWidget {
 public:
  int32_t OnShowStateChanged(int32_t shown) override { return ++events; }
  int32_t Tick() override {
    ++ticks;
    return tickResult;
  }
  int32_t events = 0, ticks = 0, tickResult = 1;
};

TEST_F(Toolkit, CreationShowStatesAndCommands) {
  // A refused creation leaves nothing registered.
  Refuser refused;
  EXPECT_EQ(refused.CreateWindow({0, 0, 49, 49}, 0, 1, 0, 0), 0);
  EXPECT_EQ(refused.GetPlatformWindow(), nullptr);
  EXPECT_EQ(WidgetFromWindow(refused.GetHandle()), nullptr);
  EXPECT_EQ(WidgetFromWindow(root.GetHandle()), &root);
  UnregisterWindowClass();
  CWidgetWindow unregistered;
  EXPECT_EQ(unregistered.CreateWindow({0, 0, 49, 49}, 0, 1, 0, 0), 0);
  RegisterWindowClass(0);

  Counter c;
  ASSERT_EQ(c.Create({0, 0, 9, 9}, &root, 1, 0, 0), 1);
  EXPECT_EQ(c.events, 0);
  // After creation with show state 1, none of 1, 5 or -1 raises a notification; only kMinimised
  // does.
  for (int32_t same : {1, 5, -1}) c.SetShowState(same, 1);
  EXPECT_EQ(c.events, 0);
  c.SetShowState(CWidget::kMinimised, 1);
  EXPECT_EQ(c.GetShowState(), CWidget::kMinimised);
  EXPECT_EQ(c.events, 1);

  // Commands: the handler, then the children in order; the destroy command.
  static std::vector<int32_t> heard;
  heard.clear();
  c.SetCommandHandler(
      [](int32_t code, intptr_t, intptr_t) -> int32_t {
        heard.push_back(code);
        return code == 7;
      },
      0);
  // The root has no handler of its own, so both commands reach c. A command answers 1 only when
  // c's handler returns nonzero, which here means code 7.
  EXPECT_EQ(root.Command(7, 0), 1);
  EXPECT_EQ(root.Command(8, 0), 0);
  EXPECT_EQ(heard, (std::vector<int32_t>{7, 8}));
  // The destroy command tears c down and takes it out of the root's children.
  EXPECT_EQ(c.Command(CWidget::kDestroyCommand, 0), 1);
  EXPECT_FALSE(c.IsCreated());
  EXPECT_TRUE(root.GetChildren().empty());
}

TEST_F(Toolkit, TheWindowPresentsItsDoubleBuffer) {
  root.Events().paint.Set(
      [](CPaintContext* context, intptr_t) -> int32_t {
        CBrush(CStyle::Solid(0xFF0000)).FillRect(*context, context->clip);
        return 0;
      },
      0);
  // Repaint runs the paint handler into the double buffer, and Present copies that buffer to the
  // platform window. The bottom-right pixel (199, 149) therefore turns red.
  root.Repaint();
  root.Present();
  ASSERT_NE(root.GetDoubleBuffer(), nullptr);
  EXPECT_EQ(root.GetDoubleBuffer()->GetSize(), (CSize{200, 150}));
  EXPECT_EQ(root.GetPlatformWindow()->presentedPixel(199, 149), platform::gfx::rgb(0xFF, 0, 0));

  // Under 4 wide there is no double buffer, and nothing is presented.
  CWidgetWindow narrow;
  // The minimum size is lowered so that a window 3 pixels wide (0..2) can be created at all.
  narrow.SetMinimumSize({1, 1});
  narrow.Events().paint = root.Events().paint;
  ASSERT_EQ(narrow.CreateWindow({0, 0, 2, 9}, 0, 1, 0, 0), 1);
  EXPECT_TRUE(narrow.GetDoubleBuffer() == nullptr || !narrow.GetDoubleBuffer()->HasPixels());
  narrow.Repaint();
  narrow.Present();
  EXPECT_EQ(narrow.GetPlatformWindow()->presentedPixel(1, 1), 0u);
}

TEST_F(Toolkit, WidgetTimersOnTheClock) {
  // Without an installed application object, PumpMessages answers 0.
  EXPECT_EQ(PumpMessages(), 0);  // no application object: nothing happens
  Counter c;
  // From a clock of 1000 with an interval of 50, the first tick is due at 1050.
  SetWidgetTimer(&c, 50, false);
  g_now = 1050;
  RunWidgetTimers();
  EXPECT_EQ(c.ticks, 0);  // due at 1050, fires only past it
  g_now = 1051;
  RunWidgetTimers();
  EXPECT_EQ(c.ticks, 1);
  // A clock far past the due time gives a single tick, and the next one is due at 9000 + 50. So
  // 9050 does not fire and 9051 does.
  g_now = 9000;  // far behind: once, then an interval after now
  RunWidgetTimers();
  RunWidgetTimers();
  EXPECT_EQ(c.ticks, 2);
  g_now = 9050;
  RunWidgetTimers();
  EXPECT_EQ(c.ticks, 2);
  g_now = 9051;
  c.tickResult = 0;
  RunWidgetTimers();
  EXPECT_EQ(c.ticks, 3);
  EXPECT_FALSE(HasWidgetTimer(&c));

  SetWidgetTimer(&c, 0, true);  // interval kept (100 at first), due now
  // The timer fires only once the clock is past its due time, so the clock moves on by one.
  g_now += 1;
  RunWidgetTimers();
  EXPECT_EQ(c.ticks, 4);
}

TEST_F(Toolkit, DeferredCallsEndAModalLoop) {
  CWidgetApp app;
  CWidgetWindow dialog;
  // Without an application object, PostCall queues nothing and RunModal returns 0 at once.
  EXPECT_EQ(PostCall(CWidget::kDestroyCommand, 0, &dialog), 0);  // no application object
  EXPECT_EQ(dialog.RunModal({100, 100}, &root, 1), 0);
  InstallWidgetApp(&app);
  ASSERT_EQ(PostCall(CWidget::kDestroyCommand, 0, &dialog), 1);
  // The queued destroy call runs inside the modal loop. It destroys the dialog, ends the loop with
  // 1 and empties the queue, and root is left enabled.
  EXPECT_EQ(dialog.RunModal({100, 100}, &root, 1), 1);
  EXPECT_EQ(dialog.GetPlatformWindow(), nullptr);
  EXPECT_TRUE(app.Queue().empty());
  EXPECT_TRUE(root.IsEnabled());
}

// A widget that takes part in drags and writes down the drops.
class DragProbe : public CWidget {
 public:
  // Each drag start adds one "item" to the drag data. OnDrop records whether data came and the
  // move flag.
  int32_t OnBeginDrag(CDragData* data, CPoint) override {
    ++begun;
    data->push_back("item");
    return 1;
  }
  int32_t OnDragOver(CDragData*, CPoint) override { return 1; }
  int32_t OnDrop(CDragData* data, CPoint, int32_t move) override {
    drops.push_back({data != nullptr, move});
    return 1;
  }
  int32_t begun = 0;
  std::vector<std::pair<bool, int32_t>> drops;  // (with data, move flag)
};

// Pressing at (10, 10), a move of 3 in each direction starts no drag, but 4 straight down does.
// The target always receives the data with move flag 0. The source gets a drop with no data and
// flag 1 unless Ctrl alone is held.
TEST_F(Toolkit, DragsStartAtFourPixelsAndCtrlAloneCopies) {
  struct Case {
    int32_t modifiers;
    int32_t move;
  };
  for (const Case& c : {Case{0, 1}, Case{kModCtrl, 0}, Case{kModCtrl | kModShift, 1},
                        Case{kModShift | kModCapsLock, 1}}) {
    DragProbe source, target;
    ASSERT_EQ(source.Create({0, 0, 49, 49}, &root, 1, 0, 0), 1);
    ASSERT_EQ(target.Create({100, 0, 149, 49}, &root, 1, 0, 0), 1);
    root.LButtonDown(0, {10, 10});
    root.MouseMove(0, {13, 7});
    EXPECT_EQ(source.begun, 0);
    root.MouseMove(0, {10, 14});
    EXPECT_EQ(source.begun, 1);
    root.MouseMove(0, {120, 10});
    root.LButtonUp(c.modifiers, {120, 10});
    ASSERT_EQ(target.drops.size(), 1u);
    EXPECT_EQ(target.drops[0], std::make_pair(true, 0));
    if (c.move)
      EXPECT_EQ(source.drops, (std::vector<std::pair<bool, int32_t>>{{false, 1}}));
    else
      EXPECT_TRUE(source.drops.empty()) << c.modifiers;
    // The drag state is disarmed once the button is released, whatever the modifiers.
    EXPECT_FALSE(GetDragState().armed);
  }
}

TEST_F(Toolkit, PopupMenu) {
  TestGlyphs glyphs(8);
  CPopupMenu menu;
  menu.AddItem(1, "A");
  menu.AddSeparator();
  menu.AddItem(2, "BB");
  // Creation fails while the menu has no glyph block.
  EXPECT_EQ(menu.CreateCentred({0, 0}, &root, 1, 0, 0), 0);  // no glyph block
  EXPECT_EQ(menu.GetPlatformWindow(), nullptr);

  static std::vector<int32_t> commands;
  commands.clear();
  root.SetCommandHandler(
      [](int32_t code, intptr_t, intptr_t) -> int32_t {
        commands.push_back(code);
        return 1;
      },
      0);
  menu.SetGlyphFont(&glyphs.block);
  menu.SetItemStyle(CPopupMenu::kItemBackground, CStyle::Solid(0x202020));
  menu.SetItemStyle(CPopupMenu::kHighlightedBackground, CStyle::Solid(0x0000FF));
  menu.SetItemStyle(CPopupMenu::kSeparator, CStyle::Solid(0xFF0000));
  menu.SetItemStyle(CPopupMenu::kMenuBackground, CStyle::Solid(0x00FF00));
  menu.SetItemStyle(6, CStyle::Solid(0xFFFFFF));  // ignored
  // Widest text "BB" (6 + 1 + 6) + 2 line heights; two rows and the gap.
  EXPECT_EQ(menu.GetFrameExtra(), (CSize{13 + 16, 17}));

  ASSERT_EQ(menu.CreateCentred({0, 0}, &root, 1, 0, 0), 1);
  EXPECT_EQ(menu.GetTypeName(), "MENU");
  const CSurface& buffer = *menu.GetDoubleBuffer();
  EXPECT_EQ(PixelAt(buffer, 0, 0), 0x202020u);
  // The separator line fills the whole 29-pixel width of the one-pixel gap between the rows.
  EXPECT_EQ(PixelAt(buffer, 0, 8), 0xFF0000u);  // the line in the gap
  EXPECT_EQ(PixelAt(buffer, 28, 8), 0xFF0000u);
  EXPECT_EQ(PixelAt(buffer, 0, 9), 0x202020u);  // the second row, h + 1 below

  struct Row {
    int32_t y, highlighted;
  };
  // Rows are 8 high with a one-pixel gap. Y 0..7 highlights item index 0 and y 9..16 highlights
  // index 2, because the separator takes index 1; the gap at y 8 gives -1.
  for (const Row& p : {Row{0, 0}, Row{7, 0}, Row{8, -1}, Row{9, 2}, Row{16, 2}}) {
    menu.MouseMove(0, {2, p.y});
    EXPECT_EQ(menu.GetHighlighted(), p.highlighted) << "y " << p.y;
  }
  // The highlighted second row is redrawn with the highlighted background.
  EXPECT_EQ(PixelAt(buffer, 0, 9), 0x0000FFu);
  SaveScreenshot(buffer, "waveeditor-popup-menu.png");

  // A release in the gap keeps the menu open.
  menu.MouseMove(0, {2, 8});
  menu.LButtonUp(0, {2, 8});
  EXPECT_NE(menu.GetPlatformWindow(), nullptr);
  EXPECT_TRUE(commands.empty());
  // Keys are swallowed; Escape's release closes.
  EXPECT_EQ(menu.KeyDown(0, 27, 1), 1);
  EXPECT_NE(menu.GetPlatformWindow(), nullptr);
  // Escape's press is swallowed but keeps the menu open; its release closes the menu without
  // sending a command.
  menu.KeyUp(0, 27, 1);
  EXPECT_EQ(menu.GetPlatformWindow(), nullptr);
  EXPECT_TRUE(commands.empty());

  // Items stay for the next popup; a release on one sends its number.
  ASSERT_EQ(menu.CreateCentred({0, 0}, &root, 1, 0, 0), 1);
  menu.MouseMove(0, {2, 12});
  // A release at y 12 lands on the second row. It sends item 2 to the root's command handler and
  // closes the menu.
  menu.LButtonUp(0, {2, 12});
  EXPECT_EQ(menu.GetPlatformWindow(), nullptr);
  EXPECT_EQ(commands, std::vector<int32_t>{2});
}

}  // namespace
}  // namespace waveeditor::test
