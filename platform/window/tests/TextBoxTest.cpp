// Text boxes inside a window: changes told at once for assigned and typed
// text, keys previewed by the window and still taken by the box, caret and
// selection, the least height of a one-line box, line breaks in a
// multi-line box and the lost focus; on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/GuiApp.h"
#include "window/Window.h"
#include "window/dialogs/TextBox.h"
#include "window/events/Input.h"
#include "window/events/Keys.h"
#include "window/events/Synthetic.h"

namespace {

namespace win = platform::win;
using win::TextBox;
using win::Window;

// The fixture window has key preview on. Its procedure logs each KeyDown as "window N", so the log
// interleaves the window's preview with the box's own key, change and focus callbacks.
class TextBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    window = std::make_unique<Window>(Window::Options{});
    window->setGeometry(10, 10, 200, 80);
    window->setKeyPreview(true);
    window->setProcedure([this](win::Message& m) {
      if (m.message == win::msg::KeyDown) log.push_back("window " + std::to_string(m.wParam));
      return 0;
    });
    window->show();
  }
  void TearDown() override {
    // Boxes are dropped before the window is reset, so no box outlives the window it was made in.
    boxes.clear();
    window.reset();
    // Pending messages left by the destruction are handled here, before the next test starts.
    win::pumpMessages();
  }
  TextBox& Make(bool multiLine) {
    boxes.push_back(std::make_unique<TextBox>(*window, multiLine));
    TextBox& box = *boxes.back();
    box.setGeometry(0, 0, 200, multiLine ? 60 : 20);
    // The callback holds the box by reference. It stays valid only while the box is kept in boxes.
    box.onChange = [this, &box] { log.push_back("change " + box.text()); };
    box.onKeyDown = [this](int32_t key, int32_t) { log.push_back("key " + std::to_string(key)); };
    box.onLostFocus = [this] { log.push_back("lost"); };
    return box;
  }
  // Type sends a press and a release to whichever control holds the window's focus, as a typed key
  // would go.
  void Type(int32_t key, int16_t shift = 0) {
    win::sendKeyToFocus(window->handle(), key, shift, true);
    win::sendKeyToFocus(window->handle(), key, shift, false);
  }
  std::unique_ptr<Window> window;
  std::vector<std::unique_ptr<TextBox>> boxes;
  std::vector<std::string> log;
};

TEST_F(TextBoxTest, ChangesAreToldAtOnceForAssignedAndTypedText) {
  for (bool multi : {false, true}) {
    log.clear();
    TextBox& box = Make(multi);
    box.setText("ab");
    EXPECT_EQ(log, std::vector<std::string>{"change ab"}) << multi;
    box.setFocus();
    box.setCaret(2);
    log.clear();
    // KeyA + 2 is 67, the C key. With the caret at 2, the box goes from "ab" to "abc" after the
    // window has previewed the key.
    Type(win::vk::KeyA + 2);
    // The window sees the key first; the box still takes it.
    EXPECT_EQ(log, (std::vector<std::string>{"window 67", "key 67", "change abc"})) << multi;
    EXPECT_EQ(box.text(), "abc");
    // The box is dropped each pass, so the multi-line box of the second pass is the only one in
    // the window.
    boxes.clear();
  }
}

TEST_F(TextBoxTest, CaretAndSelectionStayWithinTheText) {
  TextBox& box = Make(false);
  box.setText("abcdefg");
  struct Case {
    int32_t start, length;
    std::string selected;
    int32_t caret;
  };
  // Selections are clamped to the 7 characters, and the caret ends at the end of the selection.
  // Start 2 length 3 gives "cde" with caret 2 + 3 = 5. Start 5 length 10 is cut to "fg" with caret
  // 7. Start 9 is past the end, giving nothing with caret 7. A negative length selects nothing and
  // leaves the caret at start 3.
  const Case cases[] = {
      {2, 3, "cde", 5}, {0, 7, "abcdefg", 7}, {5, 10, "fg", 7}, {9, 2, "", 7}, {3, -2, "", 3},
  };
  for (const Case& c : cases) {
    box.select(c.start, c.length);
    EXPECT_EQ(box.selectedText(), c.selected) << c.start << "," << c.length;
    EXPECT_EQ(box.caret(), c.caret) << c.start << "," << c.length;
  }
  // Setting the caret clears the selection.
  box.setCaret(4);
  EXPECT_EQ(box.caret(), 4);
  EXPECT_EQ(box.selectedText(), "");
}

TEST_F(TextBoxTest, AOneLineBoxKeepsTheHeightOfALine) {
  TextBox& line = Make(false);
  const int32_t least = line.lineHeight();
  EXPECT_GT(least, 4);
  // A one-line box asked for height 1 is raised to one line's height; a taller request is kept. A
  // multi-line box keeps even height 1.
  line.setGeometry(3, 4, 50, 1);
  EXPECT_EQ(line.geometry().height(), least);
  line.setGeometry(3, 4, 50, least + 10);
  EXPECT_EQ(line.geometry().height(), least + 10);
  TextBox& multi = Make(true);
  multi.setGeometry(0, 0, 50, 1);
  EXPECT_EQ(multi.geometry().height(), 1);
}

TEST_F(TextBoxTest, EnterBreaksTheLineOnlyInAMultiLineBox) {
  TextBox& line = Make(false);
  line.setText("x");
  line.setFocus();
  log.clear();
  // Return (13) in a one-line box is previewed by the window and reported by the box. The text
  // stays "x" and no change is told.
  Type(win::vk::Return);
  EXPECT_EQ(line.text(), "x");
  EXPECT_EQ(log, (std::vector<std::string>{"window 13", "key 13"}));
  boxes.clear();
  TextBox& multi = Make(true);
  multi.setText("x");
  multi.setFocus();
  // With the caret after the x, Return appends a newline, giving "x\n".
  multi.setCaret(1);
  log.clear();
  Type(win::vk::Return);
  EXPECT_EQ(multi.text(), "x\n");
  EXPECT_EQ(log, (std::vector<std::string>{"window 13", "key 13", "change x\n"}));
}

TEST_F(TextBoxTest, LosingTheFocusIsTold) {
  TextBox& first = Make(false);
  TextBox& second = Make(false);
  window->activate();
  first.setFocus();
  win::pumpMessages();
  log.clear();
  second.setFocus();
  win::pumpMessages();
  // Without real keyboard focus the loss cannot happen, so the test is skipped instead of failing.
  if (!second.hasFocus()) GTEST_SKIP() << "the platform gives no keyboard focus here";
  EXPECT_EQ(log, std::vector<std::string>{"lost"});
}

}  // namespace
