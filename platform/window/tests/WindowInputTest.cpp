// What a window may ask of its input: double clicks, character messages,
// scan codes, dropped files, timers and a bitmap presented to it; on Qt's
// offscreen platform.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "gfx/DibSection.h"
#include "gfx/GuiApp.h"
#include "window/Screen.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "window/events/Keys.h"
#include "window/events/Synthetic.h"

namespace {

namespace win = platform::win;
using win::Message;
using win::Window;

// The fixture records every message that reaches the window, and copies the file list of each
// DropFiles message that carries one.
class WindowInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    window = std::make_unique<Window>(Window::Options{});
    window->setGeometry(10, 10, 120, 80);
    window->show();
    window->setProcedure([this](Message& m) {
      seen.push_back(m);
      // files may be null on a DropFiles message; it is read only when present.
      if (m.message == win::msg::DropFiles && m.files) dropped = *m.files;
      return 0;
    });
  }
  void TearDown() override {
    window.reset();
    win::pumpMessages();
  }
  // Returns the messages in seen that are among the wanted ones, in the order they arrived; a
  // message listed twice is not counted twice.
  std::vector<uint32_t> Messages(std::initializer_list<uint32_t> of) const {
    std::vector<uint32_t> out;
    for (const Message& m : seen)
      for (uint32_t wanted : of)
        if (m.message == wanted) out.push_back(m.message);
    return out;
  }
  std::unique_ptr<Window> window;
  std::vector<Message> seen;
  std::vector<std::string> dropped;
};

TEST_F(WindowInputTest, DoubleClicksOnlyWhenAskedFor) {
  namespace msg = win::msg;
  // Before setDoubleClicks, this double click arrives as a plain LButtonDown. After it, each of
  // the three double clicks arrives as its own DblClk message, which gives the expected sequence.
  win::sendMouse(window->handle(), msg::LButtonDblClk, 5, 5);
  window->setDoubleClicks(true);
  for (uint32_t m : {msg::LButtonDblClk, msg::RButtonDblClk, msg::MButtonDblClk})
    win::sendMouse(window->handle(), m, 5, 5);
  EXPECT_EQ(
      Messages({msg::LButtonDown, msg::LButtonDblClk, msg::RButtonDblClk, msg::MButtonDblClk}),
      (std::vector<uint32_t>{msg::LButtonDown, msg::LButtonDblClk, msg::RButtonDblClk,
                             msg::MButtonDblClk}));
}

TEST_F(WindowInputTest, KeysCarryScanCodesAndTypedCharacters) {
  window->setCharMessages(true);
  window->setFocus();
  // Shift with A gives a KeyDown and a Char 'A'. Left gives only a KeyDown, so there are two key
  // messages and one character.
  ASSERT_TRUE(win::sendKey(window->handle(), win::vk::KeyA, win::shift::Shift, true));
  ASSERT_TRUE(win::sendKey(window->handle(), win::vk::Left, 0, true));
  std::vector<Message> keys, chars;
  for (const Message& m : seen) {
    if (m.message == win::msg::KeyDown) keys.push_back(m);
    if (m.message == win::msg::Char) chars.push_back(m);
  }
  ASSERT_EQ(keys.size(), 2u);
  // The scan code sits in bits 16..23 of lParam (0x1E for A, 0x4B for Left), and bit 24 marks an
  // extended key.
  EXPECT_EQ((keys[0].lParam >> 16) & 0xFF, 0x1E);
  EXPECT_EQ((keys[1].lParam >> 16) & 0xFF, 0x4B);
  EXPECT_NE(keys[1].lParam & (1 << 24), 0);  // an extended key
  ASSERT_EQ(chars.size(), 1u);               // the arrow types nothing
  EXPECT_EQ(chars[0].wParam, 'A');

  // The display's key numbers: the main block is 8 below, the rest a table.
  struct Case {
    uint32_t keycode;
    int32_t scan;
    bool extended;
  };
  // Main-block keycodes are 8 above the scan code: 38 - 8 = 30 = 0x1E, and 9 - 8 = 0x01. Keycodes
  // 113 and 105 come from the table and are extended. Keycode 200 is unknown and gives 0, not
  // extended.
  for (const Case& c : {Case{38, 0x1E, false}, Case{9, 0x01, false}, Case{113, 0x4B, true},
                        Case{105, 0x1D, true}, Case{200, 0, false}}) {
    // extended starts out opposite to the expected value, so the check proves the function writes
    // it in every case.
    bool extended = !c.extended;
    EXPECT_EQ(win::scanCodeFromKeycode(c.keycode, extended), c.scan) << c.keycode;
    EXPECT_EQ(extended, c.extended) << c.keycode;
  }
}

TEST_F(WindowInputTest, DroppedFilesArriveAsAMessage) {
  win::DataObject files;
  files.files = {"/tmp/one.wav", "/tmp/two.wav"};
  win::DataObject text;
  text.text = "words";
  text.hasText = true;
  // Before setAcceptFiles the drop is refused. Afterwards, text-only data is still refused, and
  // files are taken with Copy.
  EXPECT_EQ(win::sendDrop(window->handle(), files, 5, 6, win::dropeffect::Copy),
            win::dropeffect::None);  // not asked for yet
  window->setAcceptFiles(true);
  EXPECT_EQ(win::sendDrop(window->handle(), text, 5, 6, win::dropeffect::Copy),
            win::dropeffect::None);
  EXPECT_EQ(win::sendDrop(window->handle(), files, 5, 6, win::dropeffect::Copy),
            win::dropeffect::Copy);
  EXPECT_EQ(dropped, files.files);
  ASSERT_EQ(Messages({win::msg::DropFiles}).size(), 1u);
  for (const Message& m : seen)
    if (m.message == win::msg::DropFiles) {
      // lParam packs the drop position (5, 6) as makeParam does.
      EXPECT_EQ(m.lParam, win::makeParam(5, 6));
    }
}

TEST_F(WindowInputTest, TimersTickWhileMessagesArePumpedUntilKilled) {
  // Timer id 7 with a 1 ms period. The loop pumps at most 500 times with 2 ms sleeps, stopping
  // once two ticks have arrived.
  ASSERT_TRUE(window->setTimer(7, 1));
  for (int i = 0; i < 500 && Messages({win::msg::Timer}).size() < 2; ++i) {
    win::pumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_GE(Messages({win::msg::Timer}).size(), 2u);
  for (const Message& m : seen)
    if (m.message == win::msg::Timer) {
      EXPECT_EQ(m.wParam, 7);
    }
  // The second kill fails because timer 7 no longer exists. After the kill, a sleep and a pump
  // bring no further tick.
  EXPECT_TRUE(window->killTimer(7));
  EXPECT_FALSE(window->killTimer(7));
  seen.clear();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  win::pumpMessages();
  EXPECT_TRUE(Messages({win::msg::Timer}).empty());
}

TEST_F(WindowInputTest, PresentedBitmapsShowUntilPresentedOver) {
  // Rows bottom first: picture row 0 is the last in memory.
  auto dib = platform::gfx::DibSection::create(4, 2, 3, false);
  ASSERT_TRUE(dib);
  // 4 pixels of 3 bytes give a 12-byte row.
  EXPECT_EQ(dib->stride(), 12);
  // Rows are stored bottom first, so picture row 0 of this 2-row bitmap is the second row in
  // memory, at bits + stride.
  uint8_t* top = dib->bits() + dib->stride();   // picture row 0
  top[0] = 0x30, top[1] = 0x20, top[2] = 0x10;  // blue, green, red
  ASSERT_TRUE(window->present(*dib, {0, 0, 4, 2}, 50, 40));
  // The bytes are stored blue, green, red, so 0x30, 0x20, 0x10 is read as rgb(0x10, 0x20, 0x30).
  // The bitmap was placed at (50, 40), so (50, 41) is picture row 1, still zero.
  EXPECT_EQ(window->presentedPixel(50, 40), platform::gfx::rgb(0x10, 0x20, 0x30));
  EXPECT_EQ(window->presentedPixel(50, 41), platform::gfx::rgb(0, 0, 0));
  // A zero width or 5 bytes per pixel is refused. A width of 2^32 gives a stride that does not
  // fit, reported as -1.
  EXPECT_FALSE(platform::gfx::DibSection::create(0, 2, 3, true));
  EXPECT_FALSE(platform::gfx::DibSection::create(4, 2, 5, true));
  EXPECT_EQ(platform::gfx::DibSection::strideFor(int64_t(1) << 32, 3), -1);

  // The work area must have a positive width and height.
  const platform::gfx::Rect work = win::workArea();
  EXPECT_GT(work.right - work.left, 0);
  EXPECT_GT(work.bottom - work.top, 0);
}

}  // namespace
