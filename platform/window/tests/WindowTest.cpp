// Window handles, message chains, key routing and the wheel, on Qt's
// offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <string>
#include <vector>

#include "gfx/GuiApp.h"
#include "gfx/Surface.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "window/events/InputState.h"
#include "window/events/Keys.h"
#include "window/events/Synthetic.h"

namespace {

using platform::win::Message;
using platform::win::Window;
namespace msg = platform::win::msg;

// Records what reaches a window's own procedure.
struct Recorder {
  // Every message that reaches the procedure, in order of arrival.
  std::vector<Message> seen;
  // The value the procedure returns for every message, and so the send result when nothing
  // swallows the message.
  int32_t result = 0;
  void attach(Window& w) {
    w.setProcedure([this](Message& m) {
      seen.push_back(m);
      return result;
    });
  }
  int count(uint32_t message) const {
    int n = 0;
    // The bool converts to 0 or 1, so n counts the messages of that kind.
    for (const Message& m : seen) n += m.message == message;
    return n;
  }
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::gfx::ensureGuiApplication()); }
  void TearDown() override { platform::win::pumpMessages(); }
};

// Handles are positive and differ between windows. fromHandle finds the window only while it
// lives; handle 0 finds none.
TEST_F(WindowTest, HandlesFindWindowsUntilTheyAreDestroyed) {
  auto w = std::make_unique<Window>();
  const int32_t h = w->handle();
  EXPECT_GT(h, 0);
  EXPECT_EQ(Window::fromHandle(h), w.get());
  Window other;
  EXPECT_NE(other.handle(), h);
  w.reset();
  EXPECT_EQ(Window::fromHandle(h), nullptr);
  EXPECT_EQ(Window::fromHandle(0), nullptr);

  platform::gfx::Surface surface(20, 10);
  {
    // A window made on a surface takes the surface's handle. Resizing the window resizes the
    // surface, and once the window is gone its handle finds nothing, though the surface remains.
    Window adopted(surface);
    EXPECT_EQ(adopted.handle(), surface.handle());
    EXPECT_EQ(Window::fromHandle(surface.handle()), &adopted);
    adopted.resize(40, 30);
    EXPECT_EQ(surface.width(), 40);  // the canvas follows the window
  }
  EXPECT_EQ(Window::fromHandle(surface.handle()), nullptr);
}

// Only top-level windows are searched, and class and title match case-sensitively. An empty title
// matches only an untitled window: first is found for ("View", ""), second for ("View", "Render").
TEST_F(WindowTest, TopLevelWindowsAreFoundByClassAndTitle) {
  Window first, second;
  Window::Options childOptions;
  childOptions.parent = first.handle();
  Window child(childOptions);
  for (Window* w : {&first, &second, &child}) w->setClassName("View");
  second.setTitle("Render");
  EXPECT_EQ(platform::win::findWindow("View", ""), first.handle());
  EXPECT_EQ(platform::win::findWindow("View", "Render"), second.handle());
  EXPECT_EQ(platform::win::findWindow("view", ""), 0);
  EXPECT_EQ(platform::win::findWindowByTitle("Render"), second.handle());  // any class
  EXPECT_EQ(platform::win::findWindowByTitle("render"), 0);
  // With first made a child, the only top-level View is second, whose title is not empty, so the
  // search finds none.
  first.setParent(second.handle());  // a child is not found
  EXPECT_EQ(platform::win::findWindow("View", ""), 0);
}

// Before-hooks run newest first, then the procedure, then after-hooks oldest first. The change the
// newest hook makes to wParam (99) is what the older hook and the procedure see. The result 7 is
// the procedure's.
TEST_F(WindowTest, SubclassesRunNewestFirstAndAfterHandlersInReverse) {
  Window w;
  Recorder proc;
  proc.result = 7;
  proc.attach(w);
  std::vector<std::string> order;
  w.addHook([&](Message&, int32_t&) { order.push_back("old before"); },
            [&](const Message&) { order.push_back("old after"); });
  w.addHook(
      [&](Message& m, int32_t&) {
        order.push_back("new before");
        m.wParam = 99;
      },
      [&](const Message&) { order.push_back("new after"); });
  Message m{msg::User + 1, 1, 2};
  EXPECT_EQ(w.send(m), 7);
  EXPECT_EQ(order,
            (std::vector<std::string>{"new before", "old before", "old after", "new after"}));
  ASSERT_EQ(proc.seen.size(), 1u);
  EXPECT_EQ(proc.seen[0].wParam, 99);  // the older procedures see the message as changed
}

// A before-hook that sets the message to 0 swallows it: its result (1) becomes the send result. No
// older hook, no procedure and no after-hook runs, not even its own. Another message passes all
// hooks, so both afters run: afters is 2.
TEST_F(WindowTest, ASwallowedMessageReachesNothingOlder) {
  Window w;
  Recorder proc;
  proc.attach(w);
  int olderBefore = 0, afters = 0;
  w.addHook([&](Message&, int32_t&) { ++olderBefore; }, [&](const Message&) { ++afters; });
  w.addHook(
      [](Message& m, int32_t& result) {
        if (m.message == msg::User) {
          m.message = 0;
          result = 1;
        }
      },
      [&](const Message&) { ++afters; });
  Message m{msg::User, 0, 0};
  EXPECT_EQ(w.send(m), 1);
  EXPECT_EQ(olderBefore, 0);
  EXPECT_EQ(afters, 0);
  EXPECT_TRUE(proc.seen.empty());
  Message other{msg::User + 5, 0, 0};
  w.send(other);
  EXPECT_EQ(proc.count(msg::User + 5), 1);
  EXPECT_EQ(afters, 2);
}

// addSubclass returns an id for removeSubclass. A subclass passes the message on by calling old.
// The second removes itself during the first send yet still forwards that message. So the second
// runs once, the first twice, and the procedure sees both sends.
TEST_F(WindowTest, SubclassesMayBeRemovedInAnyOrderAlsoWhileTheyRun) {
  Window w;
  Recorder proc;
  proc.attach(w);
  int firstCalls = 0, secondCalls = 0;
  int32_t second = 0;
  const int32_t first = w.addSubclass([&](Message& m, const Window::CallOld& old) {
    ++firstCalls;
    return old(m);
  });
  second = w.addSubclass([&](Message& m, const Window::CallOld& old) {
    ++secondCalls;
    w.removeSubclass(second);  // removes itself while it runs
    return old(m);
  });
  Message m{msg::User, 0, 0};
  w.send(m);
  w.send(m);
  EXPECT_EQ(secondCalls, 1);
  EXPECT_EQ(firstCalls, 2);
  EXPECT_EQ(proc.count(msg::User), 2);
  // Removal reports true once, then false because the id is gone.
  EXPECT_TRUE(w.removeSubclass(first));
  EXPECT_FALSE(w.removeSubclass(first));
}

// The child is a window on an adopted surface, parented into the parent at (10, 10).
TEST_F(WindowTest, TheWheelGoesToTheParentUnlessAWindowSwallowsIt) {
  Window parent;
  parent.resize(200, 100);
  platform::gfx::Surface childSurface(50, 50);
  Window child(childSurface);
  ASSERT_TRUE(child.setParent(parent.handle()));
  child.move(10, 10);
  Recorder parentProc, childProc;
  parentProc.attach(parent);
  childProc.attach(child);

  std::vector<int> distances;
  // The parent hook records the high word of wParam, where the wheel distance travels signed: 120,
  // then -240.
  parent.addHook(
      [&](Message& m, int32_t&) {
        if (m.message == msg::MouseWheel) distances.push_back(platform::win::highWord(m.wParam));
      },
      nullptr);
  ASSERT_TRUE(platform::win::sendWheel(child.handle(), 120, 5, 5));
  ASSERT_TRUE(platform::win::sendWheel(child.handle(), -240, 5, 5));
  EXPECT_EQ(distances, (std::vector<int>{120, -240}));
  // The child procedure does not swallow the wheel, so each turn reaches the child and is then
  // passed to the parent: two of each.
  EXPECT_EQ(childProc.count(msg::MouseWheel), 2);
  EXPECT_EQ(parentProc.count(msg::MouseWheel), 2);

  // A child hook that zeroes the message stops the turn before the parent, so distances keeps its
  // two entries. addHook returns an id that removeSubclass accepts.
  const int32_t swallow = child.addHook([](Message& m, int32_t&) { m.message = 0; }, nullptr);
  platform::win::sendWheel(child.handle(), 120, 5, 5);
  EXPECT_EQ(distances.size(), 2u);
  child.removeSubclass(swallow);
  // Turning the wheel by no distance is no message.
  platform::win::sendWheel(child.handle(), 0, 5, 5);
  // A zero delta sends no message, so the child count stays at 2.
  EXPECT_EQ(childProc.count(msg::MouseWheel), 2);
}

// The position keeps its fraction in m.x (12.5), while lParam carries whole units (12 and 30).
// wParam carries the button and Control as MK flags.
TEST_F(WindowTest, MouseMessagesCarryButtonShiftAndClientPosition) {
  Window w;
  w.resize(100, 100);
  Recorder proc;
  proc.attach(w);
  platform::win::sendMouse(w.handle(), msg::RButtonDown, 12.5f, 30.0f,
                           platform::win::shift::Control);
  ASSERT_EQ(proc.seen.size(), 1u);
  const Message& m = proc.seen[0];
  EXPECT_EQ(m.message, msg::RButtonDown);
  EXPECT_EQ(m.button, platform::win::button::Right);
  EXPECT_EQ(m.shift, platform::win::shift::Control);
  EXPECT_FLOAT_EQ(m.x, 12.5f);
  EXPECT_EQ(platform::win::lowWord(m.lParam), 12);
  EXPECT_EQ(platform::win::highWord(m.lParam), 30);
  EXPECT_EQ(m.wParam, platform::win::mk::RButton | platform::win::mk::Control);
}

// A form with key preview and an edit control on it: the form's key handler
// tests its shortcuts; a test that fails leaves the key to the control.
struct PreviewForm {
  // The form owns the edit through Qt's parent, so edit is a plain pointer deleted with the form's
  // widget.
  Window form;
  QLineEdit* edit = nullptr;
  std::vector<int32_t> formKeys;
  // F1 + 4 is 116, a key the tests do not type, so no shortcut fires until the test sets this.
  int32_t shortcutKey = platform::win::vk::F1 + 4;

  PreviewForm() {
    form.resize(200, 50);
    form.setKeyPreview(true);
    form.setProcedure([this](Message& m) {
      if (m.message != msg::KeyDown) return 0;
      formKeys.push_back(m.wParam);
      // Zeroing wParam marks the key as taken, and the edit then does not receive it.
      if (m.wParam == shortcutKey) m.wParam = 0;  // the shortcut took the key
      return 0;
    });
    edit = new QLineEdit(platform::win::detail::widgetOf(form.handle()));
    edit->setGeometry(5, 5, 150, 20);
  }
  // Events go straight to the edit, the way the platform delivers typed keys, so the form's
  // preview is exercised on the real path rather than through sendKey.
  void type(int qtKey, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QCoreApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QCoreApplication::sendEvent(edit, &release);
  }
};

TEST_F(WindowTest, KeyPreviewSeesKeysFirstAndOnlyATakenShortcutSwallowsThem) {
  PreviewForm f;
  // "a" gives code 65 to the form first. 65 is not the shortcut, so the edit also takes the key.
  f.type(Qt::Key_A, "a");
  EXPECT_EQ(f.formKeys, (std::vector<int32_t>{65}));
  EXPECT_EQ(f.edit->text(), "a");  // no shortcut fired: the control gets the key

  // 66 is B: the form zeroes it and the edit keeps "a", though formKeys grows to two.
  f.shortcutKey = 66;
  f.type(Qt::Key_B, "b");
  EXPECT_EQ(f.edit->text(), "a");  // the shortcut fired: the key goes no further

  // A key without a virtual-key code is no key message: no shortcut test can
  // match it, not even one registered with code 0.
  f.shortcutKey = 0;
  // é has no virtual-key code (0). No KeyDown reaches the form, formKeys stays at 2, and the edit
  // types it.
  f.type(Qt::Key_Eacute, QString::fromUtf8("é"));
  EXPECT_EQ(f.formKeys.size(), 2u);
  EXPECT_EQ(f.edit->text(), QString::fromUtf8("aé"));
}

TEST_F(WindowTest, KeysOfChildWindowsNeverReachTheirParents) {
  Window parent;
  Window child(Window::Options{parent.handle()});
  Recorder parentProc, childProc;
  parentProc.attach(parent);
  childProc.attach(child);
  // Keys sent to a child reach only the child: a KeyDown and a KeyUp, carrying Left and Shift.
  platform::win::sendKey(child.handle(), platform::win::vk::Left, platform::win::shift::Shift,
                         true);
  platform::win::sendKey(child.handle(), platform::win::vk::Left, platform::win::shift::Shift,
                         false);
  EXPECT_EQ(parentProc.seen.size(), 0u);
  ASSERT_EQ(childProc.seen.size(), 2u);
  EXPECT_EQ(childProc.seen[0].message, msg::KeyDown);
  EXPECT_EQ(childProc.seen[0].wParam, platform::win::vk::Left);
  EXPECT_EQ(childProc.seen[0].shift, platform::win::shift::Shift);
  EXPECT_EQ(childProc.seen[1].message, msg::KeyUp);

  // A child window is a form of its own: key preview of its parent does not
  // reach into it.
  parent.setKeyPreview(true);
  // Numpad0 + 7 is 103. Even with the parent's preview on, only the child sees it, making two
  // KeyDowns in the child counting the earlier Left.
  platform::win::sendKey(child.handle(), platform::win::vk::Numpad0 + 7, 0, true);
  EXPECT_EQ(parentProc.count(msg::KeyDown), 0);
  EXPECT_EQ(childProc.count(msg::KeyDown), 2);
  EXPECT_EQ(childProc.seen.back().wParam, 103);
}

TEST_F(WindowTest, ASubclassOfThePreviewingWindowMaySwallowAControlsKey) {
  PreviewForm f;
  f.form.addHook(
      [](Message& m, int32_t&) {
        // KeyA + 23 is 88, the X key. The hook zeroes that KeyDown before the form's procedure, so
        // neither the form nor the edit gets x, while y (89) reaches both.
        if (m.message == msg::KeyDown && m.wParam == platform::win::vk::KeyA + 23) m.message = 0;
      },
      nullptr);
  f.type(Qt::Key_X, "x");
  f.type(Qt::Key_Y, "y");
  EXPECT_EQ(f.edit->text(), "y");
  EXPECT_EQ(f.formKeys, (std::vector<int32_t>{platform::win::vk::KeyA + 24}));
}

// A key counts as held from press to release, and auto-repeat keeps it held. forgetKeys drops
// every held key at once, as when the program loses the keyboard.
TEST_F(WindowTest, HeldKeysAreKnownUntilReleasedOrTheProgramLosesTheKeyboard) {
  Window w;
  EXPECT_FALSE(platform::win::isKeyDown(platform::win::vk::F1 + 4));
  platform::win::sendKey(w.handle(), platform::win::vk::F1 + 4, 0, true);
  EXPECT_TRUE(platform::win::isKeyDown(platform::win::vk::F1 + 4));
  platform::win::sendKey(w.handle(), platform::win::vk::F1 + 4, 0, true, true);  // repeat
  EXPECT_TRUE(platform::win::isKeyDown(platform::win::vk::F1 + 4));
  platform::win::sendKey(w.handle(), platform::win::vk::F1 + 4, 0, false);
  EXPECT_FALSE(platform::win::isKeyDown(platform::win::vk::F1 + 4));
  platform::win::sendKey(w.handle(), platform::win::vk::KeyA, 0, true);
  EXPECT_TRUE(platform::win::isKeyDown(platform::win::vk::KeyA));
  platform::win::detail::forgetKeys();
  EXPECT_FALSE(platform::win::isKeyDown(platform::win::vk::KeyA));
}

// asyncKeyState is negative while the key is held. Its low bit marks a press since the last query
// of that key, and each query clears the mark.
TEST_F(WindowTest, AKeyOrButtonPressedSinceTheLastQueryIsMarkedUntilThatQuery) {
  namespace vk = platform::win::vk;
  using platform::win::asyncKeyState;
  Window w;
  const int32_t f6 = vk::F1 + 5;
  // These first queries clear marks left by earlier tests.
  asyncKeyState(f6);  // no mark left by an earlier test
  asyncKeyState(vk::LButton);

  platform::win::sendKey(w.handle(), f6, 0, true);
  EXPECT_LT(asyncKeyState(f6), 0);  // held now (and marked)
  EXPECT_LT(asyncKeyState(f6), 0);  // still held; the mark is gone
  platform::win::sendKey(w.handle(), f6, 0, false);
  EXPECT_EQ(asyncKeyState(f6), 0);

  // Pressed and released between two queries: only the mark, once.
  platform::win::sendKey(w.handle(), f6, 0, true);
  platform::win::sendKey(w.handle(), f6, 0, false);
  // Pressed and released between queries: the result is the mark alone, 1, then 0.
  EXPECT_EQ(asyncKeyState(f6), 1);
  EXPECT_EQ(asyncKeyState(f6), 0);

  // A query of another key leaves the mark; keypad keys have their own codes.
  platform::win::sendKey(w.handle(), vk::Numpad0 + 1, 0, true);
  platform::win::sendKey(w.handle(), vk::Numpad0 + 1, 0, false);
  // Keypad 1 (97) and the main 1 key (49) are separate keys, and querying 49 leaves 97's mark in
  // place.
  EXPECT_EQ(asyncKeyState(vk::Key0 + 1), 0);
  EXPECT_EQ(asyncKeyState(vk::Numpad0 + 1), 1);

  // The left mouse button is key 1.
  w.resize(50, 50);
  // A press and release of the left button marks key 1 in the same way: low bit 1, then 0.
  platform::win::sendMouse(w.handle(), msg::LButtonDown, 5, 5);
  platform::win::sendMouse(w.handle(), msg::LButtonUp, 5, 5);
  EXPECT_EQ(asyncKeyState(vk::LButton) & 1, 1);
  EXPECT_EQ(asyncKeyState(vk::LButton) & 1, 0);
}

TEST_F(WindowTest, ChildFromPointTakesTheTopmostChildThenTheParent) {
  Window parent;
  parent.resize(100, 100);
  Window a(Window::Options{parent.handle()}), b(Window::Options{parent.handle()});
  a.setGeometry(10, 10, 30, 30);
  b.setGeometry(20, 20, 30, 30);
  a.show();
  b.show();
  // a spans 10..40 and b spans 20..50, so (25, 25) lies in both and the topmost, b, is taken. (15,
  // 15) lies only in a. (80, 80) lies in no child and gives the parent. (150, 5) is outside the
  // parent and gives 0.
  EXPECT_EQ(platform::win::childWindowFromPoint(parent.handle(), 25, 25), b.handle());
  EXPECT_EQ(platform::win::childWindowFromPoint(parent.handle(), 15, 15), a.handle());
  EXPECT_EQ(platform::win::childWindowFromPoint(parent.handle(), 80, 80), parent.handle());
  EXPECT_EQ(platform::win::childWindowFromPoint(parent.handle(), 150, 5), 0);
  a.raise();
  EXPECT_EQ(platform::win::childWindowFromPoint(parent.handle(), 25, 25), a.handle());
  a.hide();
  // Without flags a hidden child is still found. SkipInvisible passes over it to b, and with b
  // disabled too, both flags leave only the parent.
  EXPECT_EQ(platform::win::childWindowFromPoint(parent.handle(), 25, 25), a.handle());
  EXPECT_EQ(platform::win::childWindowFromPoint(parent.handle(), 25, 25,
                                                platform::win::cwp::SkipInvisible),
            b.handle());
  b.setEnabled(false);
  EXPECT_EQ(platform::win::childWindowFromPoint(
                parent.handle(), 25, 25,
                platform::win::cwp::SkipInvisible | platform::win::cwp::SkipDisabled),
            parent.handle());
  // stackUnder works only among siblings; a window's parent is refused.
  EXPECT_TRUE(b.stackUnder(a.handle()));
  EXPECT_FALSE(b.stackUnder(parent.handle()));  // not a sibling
}

TEST_F(WindowTest, ParentsFormNoCyclesAndChildrenOutliveTheirParent) {
  auto parent = std::make_unique<Window>();
  Window child;
  Window grandchild;
  ASSERT_TRUE(child.setParent(parent->handle()));
  ASSERT_TRUE(grandchild.setParent(child.handle()));
  EXPECT_EQ(grandchild.parent(), child.handle());
  // A parent change that would form a cycle is refused, as is parenting to itself or to a handle
  // that names no window.
  EXPECT_FALSE(parent->setParent(grandchild.handle()));
  EXPECT_FALSE(child.setParent(child.handle()));
  EXPECT_FALSE(child.setParent(123456789));
  parent.reset();
  // The child is handed back as a top-level window, its own child still in it.
  EXPECT_TRUE(child.exists());
  EXPECT_EQ(child.parent(), 0);
  EXPECT_EQ(grandchild.parent(), child.handle());
}

// The handler destroys its own window during the message. The send must return without touching
// the window again, and a later send to the dead handle fails.
TEST_F(WindowTest, AWindowMayBeDestroyedByItsOwnHandler) {
  auto w = std::make_unique<Window>();
  w->resize(50, 50);
  w->setProcedure([&](Message& m) {
    if (m.message == msg::LButtonDown) w.reset();
    return 0;
  });
  const int32_t h = w->handle();
  platform::win::sendMouse(h, msg::LButtonDown, 5, 5);
  EXPECT_EQ(w, nullptr);
  EXPECT_FALSE(platform::win::sendMouse(h, msg::LButtonUp, 5, 5));
}

TEST_F(WindowTest, TheProgramWidePointer) {
  // A program-wide pointer is set as Qt's override cursor.
  platform::win::setAppPointer(platform::win::Pointer::Wait);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  platform::win::PointerShape hand;
  hand.hotX = 6;
  hand.rows = {"      ##", "      #-#"};
  // A custom shape with hotX 6 and no row offset gives hot spot (6, 0). It is drawn on a 32 by 32
  // image, although its rows are far smaller.
  platform::win::setAppPointer(hand);
  EXPECT_EQ(platform::win::appPointer(), platform::win::Pointer::Custom);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(6, 0));
  EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().size(), QSize(32, 32));
  // Default removes the override, so each window shows its own pointer again.
  platform::win::setAppPointer(platform::win::Pointer::Default);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // every window its own pointer again
  EXPECT_EQ(platform::win::appPointer(), platform::win::Pointer::Default);
}

}  // namespace
