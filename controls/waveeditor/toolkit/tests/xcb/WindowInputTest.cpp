// A window widget with children on the X server, driven by the program's own
// input and by the server's (xdotool): pointer routing, capture, focus,
// wheel words, scan codes and the modifier word.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "../ToolkitSupport.h"
#include "XInput.h"
#include "waveeditor/toolkit/PopupMenu.h"
#include "window/Message.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "window/events/Keys.h"
#include "window/events/Synthetic.h"

namespace waveeditor::test {
namespace {

namespace win = platform::win;

class WindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
    RegisterWindowClass(0);
    LoadCursors();
    ASSERT_EQ(window.CreateWindow({40, 40, 339, 239}, 0, 1, 0, 0), 1);
    ASSERT_EQ(a.Create({10, 10, 109, 109}, &window, 1, 0, 0), 1);
    ASSERT_EQ(b.Create({60, 60, 159, 159}, &window, 1, 0, 0), 1);  // under a where they meet
    ASSERT_EQ(c.Create({200, 10, 289, 100}, &window, 1, 0, 0), 1);
    window.GetPlatformWindow()->activate();
    ASSERT_TRUE(PumpUntil([&] { return window.GetPlatformWindow()->hasFocus(); }));
    handle = window.GetHandle();
  }
  void TearDown() override {
    if (win::capsLockOn()) Xdotool("key Caps_Lock");
    a.Destroy();
    b.Destroy();
    c.Destroy();
    window.Destroy();
  }
  // A point of the window's client area on the screen.
  std::string Screen(int32_t x, int32_t y) const {
    win::Window::fromHandle(handle)->clientToScreen(x, y);
    return std::to_string(x) + " " + std::to_string(y);
  }
  void Clear() {
    for (Probe* p : {&a, &b, &c}) p->log.clear();
  }

  CWidgetWindow window;
  Probe a{"a"}, b{"b"}, c{"c"};
  int32_t handle = 0;
};

TEST_F(WindowInput, PressCapturesAndReleaseOutsideTellsThePressedWidget) {
  // The program's own input.
  ASSERT_TRUE(win::sendMouse(handle, win::msg::LButtonDown, 20, 30));
  EXPECT_EQ(GetCaptureWidget(), &a);
  EXPECT_TRUE(a.Saw("press"));
  EXPECT_TRUE(a.Saw("ldown 10,20 mods 0"));
  EXPECT_EQ(GetKeyFocusWidget(), &window);  // a refuses the focus
  win::sendMouse(handle, win::msg::MouseMove, 250, 50);
  EXPECT_TRUE(a.Saw("move 240,40 mods 0"));  // the capture holder hears moves
  EXPECT_TRUE(c.log.empty());
  win::sendMouse(handle, win::msg::LButtonUp, 250, 50);
  EXPECT_TRUE(a.Saw("release"));
  EXPECT_TRUE(a.Saw("releaseOutside"));
  EXPECT_FALSE(a.Saw("lup"));
  EXPECT_EQ(GetCaptureWidget(), nullptr);

  // Overlapping children: the earliest made takes the pointer.
  Clear();
  win::sendMouse(handle, win::msg::LButtonDown, 80, 80);
  win::sendMouse(handle, win::msg::LButtonUp, 80, 80);
  EXPECT_TRUE(a.Saw("lup"));
  EXPECT_FALSE(a.Saw("releaseOutside"));
  EXPECT_TRUE(b.log.empty());
  // A right press goes to the widget under the pointer, without capture.
  win::sendMouse(handle, win::msg::RButtonDown, 150, 150);
  EXPECT_TRUE(b.Saw("rdown"));
  EXPECT_EQ(GetCaptureWidget(), nullptr);

  // The server's input.
  Clear();
  ASSERT_TRUE(Xdotool("mousemove " + Screen(20, 30) + " mousedown 1"));
  ASSERT_TRUE(PumpUntil([&] { return a.Saw("press"); }));
  EXPECT_EQ(GetCaptureWidget(), &a);
  EXPECT_EQ(GetKeyFocusWidget(), &window);
  ASSERT_TRUE(Xdotool("mousemove " + Screen(250, 50) + " mouseup 1"));
  ASSERT_TRUE(PumpUntil([&] { return a.Saw("releaseOutside"); }));
  EXPECT_TRUE(a.Saw("release"));
  EXPECT_FALSE(a.Saw("lup"));
  EXPECT_FALSE(c.Saw("lup"));
}

TEST_F(WindowInput, WheelTowardsTheUserIs65416) {
  ASSERT_TRUE(win::sendWheel(handle, -120, 20, 20));
  EXPECT_TRUE(a.Saw("wheel 65416"));
  a.log.clear();
  ASSERT_TRUE(Xdotool("mousemove " + Screen(30, 30) + " click 5"));
  ASSERT_TRUE(PumpUntil([&] { return !a.log.empty() && a.Saw("wheel 65416"); }));
}

TEST_F(WindowInput, KeysCarrySevenBitScanCodesAndTheModifierWord) {
  // Keys reach the first child through the focused window.
  ASSERT_TRUE(win::sendKey(handle, win::vk::KeyA, win::shift::Shift, true));
  EXPECT_TRUE(a.Saw("key 65 scan 30 mods 1")) << (a.log.empty() ? "" : a.log.back());
  EXPECT_TRUE(b.log.empty());
  // Bit 7 of the scan byte is dropped.
  a.log.clear();
  win::Message m{win::msg::KeyDown, win::vk::KeyA, 1 | (0x9E << 16)};
  win::Window::fromHandle(handle)->send(m);
  EXPECT_TRUE(a.Saw("key 65 scan 30 mods 0"));

  // The server's keys: the scan code of the key's place, Caps Lock in bit 1.
  ASSERT_FALSE(win::capsLockOn());
  a.log.clear();
  ASSERT_TRUE(Xdotool("key q"));
  ASSERT_TRUE(PumpUntil([&] { return a.Saw("key 81 scan 16 mods 0"); }))
      << (a.log.empty() ? "nothing" : a.log.back());
  ASSERT_TRUE(Xdotool("key Caps_Lock"));
  ASSERT_TRUE(PumpUntil([] { return win::capsLockOn(); }));
  a.log.clear();
  ASSERT_TRUE(Xdotool("key q"));
  ASSERT_TRUE(PumpUntil([&] { return a.Saw("key 81 scan 16 mods 2"); }))
      << (a.log.empty() ? "nothing" : a.log.back());
}

TEST_F(WindowInput, APopupMenuChosenByARealClickClosesAndSendsTheItem) {
  TestGlyphs glyphs(12);
  CPopupMenu menu;
  menu.AddItem(5, "A");
  menu.AddItem(6, "BB");
  menu.SetGlyphFont(&glyphs.block);
  static std::vector<int32_t> commands;
  commands.clear();
  window.SetCommandHandler(
      [](int32_t code, intptr_t, intptr_t) -> int32_t {
        commands.push_back(code);
        return 1;
      },
      0);
  ASSERT_TRUE(Xdotool("mousemove " + Screen(150, 120)));
  ASSERT_TRUE(PumpUntil([] { return win::cursorPos().y > 0; }));
  ASSERT_EQ(menu.CreateCentred({0, 0}, &window, 1, 0, 0), 1);
  ASSERT_TRUE(PumpUntil([&] { return menu.GetPlatformWindow()->isVisible(); }));
  // The second row: 12 high after the first and a pixel between.
  const platform::gfx::Rect at = menu.GetPlatformWindow()->screenRect();
  const std::string second = std::to_string(at.left + 4) + " " + std::to_string(at.top + 18);
  ASSERT_TRUE(Xdotool("mousemove " + second));
  ASSERT_TRUE(PumpUntil([&] { return menu.GetHighlighted() == 1; }));
  ASSERT_TRUE(Xdotool("click 1"));
  ASSERT_TRUE(PumpUntil([] { return !commands.empty(); }));
  EXPECT_EQ(commands, std::vector<int32_t>{6});
  EXPECT_EQ(menu.GetPlatformWindow(), nullptr);
  win::pumpMessages();
}

}  // namespace
}  // namespace waveeditor::test
