// Windows on a real X server: re-parenting, hit tests, the cursor, and a
// subclass that swallows a message of a shown window.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "gfx/GuiApp.h"
#include "gfx/QtBridge.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "window/events/InputState.h"
#include "window/events/Keys.h"
#include "window/events/Synthetic.h"

namespace {

using platform::gfx::Rect;
using platform::win::Window;

constexpr platform::gfx::Colour kBlue = 0xC04010, kRed = 0x2020E0;

// Lets the X server and Qt settle until the window is on screen.
bool waitShown(Window& w) {
  QWidget* widget = platform::win::detail::widgetOf(w.handle());
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 5000) {
    platform::win::pumpMessages();
    const QWindow* native = widget ? widget->window()->windowHandle() : nullptr;
    if (native && native->isExposed()) {
      for (int i = 0; i < 5; ++i) platform::win::pumpMessages();
      return true;
    }
    QThread::msleep(5);
  }
  return false;
}

platform::gfx::Colour screenPixel(int x, int y) {
  const QImage img = QGuiApplication::primaryScreen()->grabWindow(0, x, y, 1, 1).toImage();
  return platform::gfx::fromQRgb(img.pixel(0, 0));
}

class WindowXcbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  }
  void TearDown() override { platform::win::pumpMessages(); }
};

TEST_F(WindowXcbTest, ReparentingKeepsTheNumbersAsClientCoordinates) {
  Window parent(Window::Options{0, true, false, kBlue});
  parent.setGeometry(200, 150, 300, 200);
  parent.show();
  ASSERT_TRUE(waitShown(parent));

  Window child(Window::Options{0, true, false, kRed});
  child.setGeometry(30, 40, 50, 60);
  child.show();
  ASSERT_TRUE(waitShown(child));
  EXPECT_EQ(child.screenRect(), Rect::sized(30, 40, 50, 60));

  ASSERT_TRUE(child.setParent(parent.handle()));
  for (int i = 0; i < 10; ++i) platform::win::pumpMessages();
  EXPECT_EQ(child.parent(), parent.handle());
  EXPECT_EQ(child.geometry(), Rect::sized(30, 40, 50, 60));
  EXPECT_EQ(child.screenRect(), Rect::sized(230, 190, 50, 60));
  EXPECT_TRUE(child.isVisible());
  int32_t x = 5, y = 6;
  child.clientToScreen(x, y);
  EXPECT_EQ(x, 235);
  EXPECT_EQ(y, 196);
  child.screenToClient(x, y);
  EXPECT_EQ(x, 5);

  // What the screen shows: the child inside the parent, nothing left where
  // the top-level window was.
  parent.repaint();
  for (int i = 0; i < 10; ++i) platform::win::pumpMessages();
  EXPECT_EQ(screenPixel(235, 195), kRed);
  EXPECT_EQ(screenPixel(229, 189), kBlue);
  EXPECT_NE(screenPixel(35, 45), kRed);

  // Hit tests follow: the child, the parent, a disabled child is passed by.
  EXPECT_EQ(platform::win::windowFromPoint(240, 200), child.handle());
  EXPECT_EQ(platform::win::windowFromPoint(400, 300), parent.handle());
  EXPECT_EQ(platform::win::windowFromPoint(1000, 900), 0);
  EXPECT_EQ(platform::win::childWindowFromPoint(parent.handle(), 31, 41), child.handle());
  child.setEnabled(false);
  EXPECT_EQ(platform::win::windowFromPoint(240, 200), parent.handle());
  child.setEnabled(true);
  // The answers are kept between window events: a child hidden and shown
  // again is seen at once.
  EXPECT_EQ(platform::win::windowFromPoint(240, 200), child.handle());
  child.hide();
  EXPECT_EQ(platform::win::windowFromPoint(240, 200), parent.handle());
  child.show();
  EXPECT_EQ(platform::win::windowFromPoint(240, 200), child.handle());

  // Back to the top: the same numbers are screen coordinates again.
  ASSERT_TRUE(child.setParent(0));
  for (int i = 0; i < 10; ++i) platform::win::pumpMessages();
  EXPECT_EQ(child.parent(), 0);
  EXPECT_EQ(child.screenRect(), Rect::sized(30, 40, 50, 60));
  EXPECT_TRUE(child.isVisible());
}

// A child shows under a sibling that holds a platform window inside (a
// native widget, or a container of another window as a GL window's frame
// holds its surface), raised or not: the window tells so.
TEST_F(WindowXcbTest, AChildKnowsItIsCoveredByASiblingsPlatformWindow) {
  constexpr platform::gfx::Colour kWhite = 0xFFFFFF;
  // Until the screen shows the colour at (x, y), at most five seconds.
  const auto shows = [](int x, int y, platform::gfx::Colour colour) {
    QElapsedTimer t;
    t.start();
    while (screenPixel(x, y) != colour) {
      if (t.elapsed() > 5000) return false;
      platform::win::pumpMessages();
      QThread::msleep(5);
    }
    return true;
  };
  enum class Inner { None, NativeWidget, Container };
  for (const Inner kind : {Inner::None, Inner::NativeWidget, Inner::Container}) {
    SCOPED_TRACE(int(kind));
    Window parent(Window::Options{0, true, false, kWhite});
    parent.setGeometry(200, 150, 300, 200);
    Window plain(Window::Options{parent.handle(), true, false, kBlue});
    plain.setGeometry(20, 20, 100, 100);
    plain.show();
    Window frame(Window::Options{parent.handle(), true, false, kRed});
    frame.setGeometry(60, 60, 100, 100);
    QWidget* frameWidget = platform::win::detail::widgetOf(frame.handle());
    auto red = std::make_unique<QWidget>(kind == Inner::NativeWidget ? frameWidget : nullptr);
    red->setAutoFillBackground(true);
    QPalette palette = red->palette();
    palette.setColor(QPalette::Window, QColor(0xE0, 0x20, 0x20));
    red->setPalette(palette);
    red->setGeometry(0, 0, 100, 100);
    if (kind == Inner::Container) {
      red->winId();
      QWidget* holder = QWidget::createWindowContainer(red->windowHandle(), frameWidget);
      holder->setGeometry(0, 0, 100, 100);
      holder->show();
    } else if (kind == Inner::NativeWidget) {
      red->setAttribute(Qt::WA_DontCreateNativeAncestors);
      red->setAttribute(Qt::WA_NativeWindow);
    }
    if (kind != Inner::None) red->show();
    frame.show();
    parent.show();
    ASSERT_TRUE(waitShown(parent));
    plain.raise();
    parent.repaint();
    // Where the two overlap.
    EXPECT_TRUE(shows(290, 240, kind == Inner::None ? kBlue : kRed));
    EXPECT_EQ(plain.coveredBySiblingSurfaces(), kind != Inner::None);
    EXPECT_FALSE(parent.coveredBySiblingSurfaces());
    red.reset();
  }
}

TEST_F(WindowXcbTest, ASubclassSwallowsAMessageOfAShownWindow) {
  Window w(Window::Options{0, true, false, kBlue});
  w.setGeometry(600, 100, 120, 80);
  w.show();
  ASSERT_TRUE(waitShown(w));
  std::vector<uint32_t> reached, after;
  w.setProcedure([&](platform::win::Message& m) {
    if (m.message >= platform::win::msg::MouseMove && m.message <= platform::win::msg::MButtonUp)
      reached.push_back(m.message);
    return 0;
  });
  w.addHook(
      [](platform::win::Message& m, int32_t& result) {
        if (m.message == platform::win::msg::LButtonDown) {
          m.message = 0;
          result = 1;
        }
      },
      [&](const platform::win::Message& m) { after.push_back(m.message); });
  platform::win::sendMouse(w.handle(), platform::win::msg::LButtonDown, 10, 10);
  platform::win::sendMouse(w.handle(), platform::win::msg::LButtonUp, 10, 10);
  EXPECT_EQ(reached, (std::vector<uint32_t>{platform::win::msg::LButtonUp}));
  EXPECT_EQ(after, (std::vector<uint32_t>{platform::win::msg::LButtonUp}));
}

TEST_F(WindowXcbTest, TheCursorMovesWhereToldAndNoButtonIsHeld) {
  platform::win::setCursorPos(321, 234);
  platform::win::pumpMessages();
  EXPECT_EQ(platform::win::cursorPos(), (platform::win::Point{321, 234}));
  EXPECT_FALSE(platform::win::isKeyDown(platform::win::vk::LButton));
  EXPECT_FALSE(platform::win::isKeyDown(platform::win::vk::RButton));
  EXPECT_FALSE(platform::win::isKeyDown(platform::win::vk::Shift));
}

}  // namespace
