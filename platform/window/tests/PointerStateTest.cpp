// Readings of the pointer kept between the events that may change them, the
// count of window events, and the wait for the next message, on Qt's
// offscreen platform.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <functional>
#include <thread>

#include "gfx/GuiApp.h"
#include "window/Message.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "window/events/PointerState.h"
#include "window/events/Synthetic.h"

namespace {

using platform::win::Window;
namespace detail = platform::win::detail;
namespace msg = platform::win::msg;

class PointerStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::gfx::ensureGuiApplication()); }
};

// A reading is asked once and kept; a change, another question (a point) or
// the refresh time asks again.
TEST_F(PointerStateTest, AReadingIsKeptUntilSomethingMayHaveChangedIt) {
  detail::PointerReading<int, int> reading;
  int asked = 0;
  const auto read = [&] { return ++asked; };
  EXPECT_EQ(reading.Get(7, read), 1);
  EXPECT_EQ(reading.Get(7, read), 1);
  EXPECT_EQ(reading.Get(8, read), 2);  // another point
  detail::notePointerChange();
  EXPECT_EQ(reading.Get(8, read), 3);
  EXPECT_EQ(reading.Get(8, read), 3);
  std::this_thread::sleep_for(detail::kPointerRefresh + std::chrono::milliseconds(5));
  EXPECT_EQ(reading.Get(8, read), 4);  // the pointer may have moved over another program
}

// Input, crossing and window placement reach the count (and so end every
// reading); painting and timers do not.
TEST_F(PointerStateTest, WindowEventsAreCountedAndOtherMessagesAreNot) {
  Window w;
  w.setGeometry(10, 10, 60, 40);
  w.show();
  platform::win::pumpMessages();
  struct Case {
    const char* name;
    std::function<void()> act;
    bool counted;
  };
  for (const Case& c : {
           Case{"mouse move", [&] { platform::win::sendMouse(w.handle(), msg::MouseMove, 5, 5); },
                true},
           Case{"button", [&] { platform::win::sendMouse(w.handle(), msg::LButtonDown, 5, 5); },
                true},
           Case{"window placed", [&] { w.setGeometry(20, 10, 60, 40); }, true},
           Case{"window hidden", [&] { w.hide(); }, true},
           Case{"repaint", [&] { w.repaint(); }, false},
           Case{"timer",
                [&] {
                  bool fired = false;
                  QTimer::singleShot(0, [&] { fired = true; });
                  while (!fired) platform::win::waitForMessages(1000);
                },
                false},
       }) {
    SCOPED_TRACE(c.name);
    platform::win::pumpMessages();
    const uint64_t before = platform::win::windowEventCount();
    c.act();
    EXPECT_EQ(platform::win::windowEventCount() != before, c.counted);
  }
  platform::win::sendMouse(w.handle(), msg::LButtonUp, 5, 5);
}

// The pointer moved by the program is read anew at once.
TEST_F(PointerStateTest, ThePointerMovedByTheProgramIsReadAnew) {
  platform::win::setCursorPos(40, 30);
  EXPECT_EQ(platform::win::cursorPos(), (platform::win::Point{40, 30}));
  platform::win::setCursorPos(41, 32);
  EXPECT_EQ(platform::win::cursorPos(), (platform::win::Point{41, 32}));
}

// The wait ends with the first message that comes (a posted call here, long
// before its time is up) and lets it run.
TEST_F(PointerStateTest, TheWaitForMessagesEndsWithTheFirstMessage) {
  bool ran = false;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
  platform::win::waitForMessages(60000);
  EXPECT_TRUE(ran);
}

}  // namespace
