#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "gfx/GuiApp.h"
#include "gl/GlFrameBuffer.h"
#include "gl/GlQt.h"
#include "gl/GlWindow.h"
#include "testsupport/Screen.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "window/events/InputState.h"
#include "window/events/Keys.h"

namespace platform::gl {
namespace {

struct Recorder : GlWindowListener {
  void onMouse(const GlMouseEvent& e) override { mice.push_back(e); }
  void onWheel(int32_t delta, int32_t, int32_t, int16_t shift, int16_t) override {
    wheels.push_back(delta);
    wheelShift = shift;
  }
  void onKey(bool down, int32_t vk, int16_t shift, bool) override {
    keys.push_back((down ? 1 : -1) * vk);
    keyShift = shift;
  }
  void onChar(uint32_t c) override { chars += static_cast<char>(c); }
  void onResize(int32_t w, int32_t h) override {
    width = w;
    height = h;
  }
  void onDropFile(const std::string& path, int32_t x, int32_t y) override {
    drops.push_back(path);
    dropX = x;
  }
  void onDestroyed() override { ++destroyed; }
  void onExpose() override { ++exposed; }

  std::vector<GlMouseEvent> mice;
  std::vector<int32_t> wheels, keys;
  std::string chars;
  int16_t wheelShift = 0, keyShift = 0;
  int32_t width = 0, height = 0;
  std::vector<std::string> drops;
  int32_t dropX = 0;
  int destroyed = 0;
  int exposed = 0;
};

// Draws a quad of red at alpha 128 over black across the middle of the
// window's viewport.
void DrawHalfRedQuad(int32_t width, int32_t height) {
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4ub(0xFF, 0x00, 0x00, 0x80);
  glBegin(GL_QUADS);
  glVertex2f(-0.5f, -0.5f);
  glVertex2f(0.5f, -0.5f);
  glVertex2f(0.5f, 0.5f);
  glVertex2f(-0.5f, 0.5f);
  glEnd();
}

// Pumps the window messages until `done` holds or five seconds pass: a loaded
// X server may deliver the show, expose and size events several passes later.
template <typename Done>
bool PumpUntil(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    win::pumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class GlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
    ASSERT_TRUE(gfx::ensureGuiApplication());
  }
};

TEST_F(GlWindowTest, HostedWindowShowsWhatWasDrawn) {
  win::Window host;
  host.setGeometry(0, 0, 640, 480);
  host.show();
  Recorder listener;
  GlWindow gl(&listener);
  // Made as a hidden popup, then hosted, placed and shown.
  ASSERT_TRUE(gl.create(0, 0, 32, 32, 0, false, false));
  ASSERT_TRUE(gl.hasContext());
  EXPECT_FALSE(gl.isVisible());
  EXPECT_EQ(GlWindow::fromHandle(gl.handle()), &gl);
  ASSERT_TRUE(gl.setParent(host.handle(), true));
  EXPECT_FALSE(gl.isVisible());  // re-parenting does not show it
  EXPECT_EQ(win::Window::fromHandle(gl.handle())->parent(), host.handle());
  gl.setGeometry(100, 50, 320, 200);
  gl.show(true);
  PumpUntil([&] { return gl.isVisible() && listener.exposed > 0 && listener.width == 320; });
  EXPECT_TRUE(gl.isVisible());
  EXPECT_GT(listener.exposed, 0);
  EXPECT_EQ(listener.width, 320);
  EXPECT_EQ(listener.height, 200);

  ASSERT_TRUE(gl.makeCurrent());
  DrawHalfRedQuad(gl.width(), gl.height());
  const GlFrame frame = gl.readFrame();  // before the swap
  ASSERT_EQ(frame.width, 320);
  const uint8_t* centre = frame.pixel(160, 100);
  ASSERT_NE(centre, nullptr);
  EXPECT_NEAR(centre[0], 128, 2);
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(centre[2], 0);
  EXPECT_EQ(frame.pixel(5, 5)[0], 0);
  gl.swapBuffers();
  glFinish();
  gl.doneCurrent();
  const std::string shot = testsupport::ScreenshotPath("gl-window-frame.png");
  if (!shot.empty()) {
    EXPECT_TRUE(writePng(frame, shot));
  }

  // What the host shows, read from the screen.
  QImage grab;
  QRgb shown = 0;
  PumpUntil([&] {
    const gfx::Rect r = host.screenRect();
    grab = QGuiApplication::primaryScreen()->grabWindow(0, r.left, r.top, 640, 480).toImage();
    shown = grab.pixel(100 + 160, 50 + 100);
    return qRed(shown) > 100;
  });
  EXPECT_NEAR(qRed(shown), 128, 2);
  EXPECT_EQ(qGreen(shown), 0);
  EXPECT_EQ(qBlue(shown), 0);
  const std::string hostShot = testsupport::ScreenshotPath("gl-window-host.png");
  if (!hostShot.empty()) grab.save(QString::fromStdString(hostShot));

  // Destroying the GL window leaves the host and its event loop running.
  gl.destroy();
  EXPECT_EQ(listener.destroyed, 1);
  EXPECT_FALSE(gl.exists());
  EXPECT_EQ(GlWindow::fromHandle(0), nullptr);
  QEventLoop loop;
  QTimer::singleShot(20, &loop, [&loop] { loop.exit(7); });
  EXPECT_EQ(loop.exec(), 7);
  EXPECT_TRUE(host.exists());
  EXPECT_TRUE(host.isVisible());
}

// The visual of a window of the display as xwininfo names it ("0x21");
// empty when it cannot be read.
std::string VisualOf(const std::string& window) {
  FILE* info = popen(("xwininfo " + window + " 2>/dev/null").c_str(), "r");
  if (info == nullptr) return {};
  std::string visual;
  char line[512];
  while (std::fgets(line, sizeof line, info) != nullptr) {
    const std::string text = line;
    const size_t at = text.find("Visual: ");
    if (at != std::string::npos)
      visual = text.substr(at + 8, text.find_first_of(" \n", at + 8) - at - 8);
  }
  pclose(info);
  return visual;
}

// A GL window takes the screen's default visual, as every other window of
// the program does: a tool that reads the screen window by window (xwd)
// would otherwise read the parts of it that other windows cover as black.
TEST_F(GlWindowTest, AGlWindowHasTheScreensVisual) {
  win::Window host;
  host.setGeometry(0, 0, 320, 240);
  host.show();
  GlWindow gl;
  ASSERT_TRUE(gl.create(10, 10, 100, 80, host.handle(), true, true));
  PumpUntil([&] { return gl.isExposed(); });
  ASSERT_TRUE(gl.isExposed());
  QWindow* surface = surfaceWindow(gl);
  ASSERT_NE(surface, nullptr);
  const std::string root = VisualOf("-root");
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(VisualOf("-id " + std::to_string(surface->winId())), root);
}

TEST_F(GlWindowTest, InputReachesTheListener) {
  Recorder listener;
  GlWindow gl(&listener);
  ASSERT_TRUE(gl.create(10, 10, 200, 100, 0, false, true));
  gl.setAcceptDrops(true);
  QWindow* w = surfaceWindow(gl);
  ASSERT_NE(w, nullptr);

  const auto mouse = [&](QEvent::Type type, Qt::MouseButton b, Qt::MouseButtons held, QPointF p,
                         Qt::KeyboardModifiers mods = {}) {
    QMouseEvent e(type, p, w->mapToGlobal(p), b, held, mods);
    QCoreApplication::sendEvent(w, &e);
  };
  mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {20, 30}, Qt::ControlModifier);
  // Held: the window keeps the mouse outside itself.
  mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {250, -10});
  mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {250, -10});
  mouse(QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton, {1, 2});
  ASSERT_EQ(listener.mice.size(), 4u);
  EXPECT_EQ(listener.mice[0].kind, GlMouseEvent::Kind::Down);
  EXPECT_EQ(listener.mice[0].button, win::button::Left);
  EXPECT_EQ(listener.mice[0].shift, win::shift::Control);
  EXPECT_EQ(listener.mice[0].x, 20);
  EXPECT_EQ(listener.mice[0].y, 30);
  EXPECT_EQ(listener.mice[1].kind, GlMouseEvent::Kind::Move);
  EXPECT_EQ(listener.mice[1].buttons, win::button::Left);
  EXPECT_EQ(listener.mice[1].x, 250);
  EXPECT_EQ(listener.mice[1].y, -10);
  EXPECT_EQ(listener.mice[2].kind, GlMouseEvent::Kind::Up);
  EXPECT_EQ(listener.mice[3].kind, GlMouseEvent::Kind::DoubleClick);
  EXPECT_EQ(listener.mice[3].button, win::button::Right);

  for (int notch : {1, -1, 2}) {
    QWheelEvent e({5, 5}, w->mapToGlobal(QPointF(5, 5)), {}, {0, 120 * notch}, Qt::NoButton,
                  Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
  }
  EXPECT_EQ(listener.wheels, (std::vector<int32_t>{120, -120, 240}));
  EXPECT_EQ(listener.wheelShift, win::shift::Shift);

  QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::AltModifier);
  QCoreApplication::sendEvent(w, &down);
  QCoreApplication::sendEvent(w, &up);
  QCoreApplication::sendEvent(w, &f5);
  EXPECT_EQ(listener.keys, (std::vector<int32_t>{win::vk::KeyA, -win::vk::KeyA, win::vk::F1 + 4}));
  EXPECT_EQ(listener.keyShift, win::shift::Alt);
  EXPECT_EQ(listener.chars, "a");

  // Only the first file of a drop is handed on.
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile("/tmp/one.wav"), QUrl::fromLocalFile("/tmp/two.wav")});
  QDropEvent drop(QPointF(40, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &drop);
  EXPECT_EQ(listener.drops, std::vector<std::string>{"/tmp/one.wav"});
  EXPECT_EQ(listener.dropX, 40);
}

// A click of the display's own pointer leaves the focus where it was: keys
// typed over a hosted GL window then are the host's only. Given the focus,
// the window hears them too, and the host still gets each.
TEST_F(GlWindowTest, AHostedWindowHearsKeysOnlyOnceGivenTheFocus) {
  constexpr int32_t kKeyQ = win::vk::KeyA + ('Q' - 'A');
  win::Window host;
  host.setGeometry(0, 0, 300, 200);
  std::vector<int32_t> hostKeys;
  host.setProcedure([&](win::Message& m) {
    if (m.message == win::msg::KeyDown) hostKeys.push_back(m.wParam);
    return 0;
  });
  host.show();
  Recorder listener;
  GlWindow gl(&listener);
  ASSERT_TRUE(gl.create(10, 10, 200, 100, host.handle(), true, true));
  QWindow* w = surfaceWindow(gl);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return gl.isExposed(); }));

  const QPoint at = w->mapToGlobal(QPoint(50, 50));
  const std::string pointer = std::to_string(at.x()) + " " + std::to_string(at.y());
  ASSERT_EQ(std::system(("xdotool mousemove " + pointer + " click 1").c_str()), 0);
  ASSERT_TRUE(PumpUntil([&] {
    return !listener.mice.empty() && listener.mice.back().kind == GlMouseEvent::Kind::Up;
  }));
  ASSERT_EQ(std::system("xdotool key q"), 0);
  ASSERT_TRUE(PumpUntil([&] { return !hostKeys.empty(); }));
  EXPECT_FALSE(gl.hasFocus());
  EXPECT_TRUE(listener.keys.empty());
  EXPECT_EQ(listener.chars, "");
  EXPECT_EQ(hostKeys, std::vector<int32_t>{kKeyQ});

  gl.setFocus();
  ASSERT_TRUE(PumpUntil([&] { return gl.hasFocus(); }));
  hostKeys.clear();
  listener.keys.clear();
  ASSERT_EQ(std::system("xdotool key q"), 0);
  ASSERT_TRUE(PumpUntil([&] { return listener.keys.size() == 2 && !hostKeys.empty(); }));
  EXPECT_EQ(listener.keys, (std::vector<int32_t>{kKeyQ, -kKeyQ}));
  EXPECT_EQ(listener.chars, "q");
  EXPECT_EQ(hostKeys, std::vector<int32_t>{kKeyQ});
}

TEST_F(GlWindowTest, OutlivesItsHostAndHearsOfItsOwnEnd) {
  Recorder listener;
  GlWindow gl(&listener);
  {
    win::Window host;
    ASSERT_TRUE(gl.create(0, 0, 50, 50, host.handle(), true, true));
  }
  // The host is gone: the GL window is a hidden window of its own now.
  EXPECT_TRUE(gl.exists());
  EXPECT_EQ(listener.destroyed, 0);
  EXPECT_FALSE(gl.isVisible());
  EXPECT_TRUE(gl.makeCurrent());
  gl.doneCurrent();
  // Its platform window destroyed underneath it: the listener hears once.
  delete win::detail::widgetOf(gl.handle());
  EXPECT_FALSE(gl.exists());
  EXPECT_FALSE(gl.makeCurrent());
  EXPECT_EQ(listener.destroyed, 1);
  gl.destroy();
  EXPECT_EQ(listener.destroyed, 1);
}

TEST_F(GlWindowTest, OffscreenFrameBuffer) {
  GlOffscreen offscreen;
  ASSERT_TRUE(offscreen.create(64, 32));
  ASSERT_TRUE(offscreen.makeCurrent());
  DrawHalfRedQuad(64, 32);
  const GlFrame frame = offscreen.readFrame();
  offscreen.doneCurrent();
  ASSERT_EQ(frame.width, 64);
  ASSERT_EQ(frame.height, 32);
  EXPECT_NEAR(frame.pixel(32, 16)[0], 128, 2);
  EXPECT_EQ(frame.pixel(1, 1)[0], 0);
  EXPECT_EQ(frame.pixel(64, 0), nullptr);
  GlOffscreen none;
  EXPECT_FALSE(none.create(0, 10));
  EXPECT_FALSE(none.makeCurrent());
}

// A near red quad drawn before a far green one, depth test on: the red one
// stays where there is a depth buffer, the green one covers it where not.
uint8_t GreenOverRed(int32_t width, int32_t height) {
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  for (const float z : {-0.5f, 0.5f}) {
    glColor3ub(z < 0 ? 255 : 0, z < 0 ? 0 : 255, 0);
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, z);
    glVertex3f(1, -1, z);
    glVertex3f(1, 1, z);
    glVertex3f(-1, 1, z);
    glEnd();
  }
  glDisable(GL_DEPTH_TEST);
  glFinish();
  uint8_t pixel[4] = {};
  glReadPixels(width / 2, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  return pixel[1];
}

TEST_F(GlWindowTest, DepthBuffersOnlyWhenAskedFor) {
  for (const int32_t bits : {0, 24}) {
    SCOPED_TRACE(bits);
    GlOffscreen offscreen;
    ASSERT_TRUE(offscreen.create(16, 16, bits));
    ASSERT_TRUE(offscreen.makeCurrent());
    GLint depth = -1;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_EQ(depth > 0, bits > 0);
    EXPECT_EQ(GreenOverRed(16, 16), bits > 0 ? 0 : 255);
    offscreen.doneCurrent();

    GlWindow window;
    window.setDepthBits(bits);
    ASSERT_TRUE(window.create(0, 0, 16, 16, 0, false, false));
    ASSERT_TRUE(window.makeCurrent());
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_EQ(depth > 0, bits > 0);
    window.doneCurrent();
  }
}

// A frame buffer in a window's context (the window without a depth buffer
// and smaller than the frames): frames of exactly the size asked for, with a
// depth buffer only when asked for, made anew when the size changes.
TEST_F(GlWindowTest, FrameBufferInAWindowsContext) {
  GlWindow window;
  ASSERT_TRUE(window.create(0, 0, 4, 4, 0, false, false));
  ASSERT_TRUE(window.makeCurrent());
  GlFrameBuffer target;
  EXPECT_FALSE(target.bind(0, 5, true));
  EXPECT_FALSE(target.exists());
  for (const bool depth : {true, false}) {
    SCOPED_TRACE(depth);
    ASSERT_TRUE(target.bind(7, 5, depth));
    EXPECT_EQ(GreenOverRed(7, 5), depth ? 0 : 255);
    const GlFrame frame = readCurrentFrame(7, 5);
    ASSERT_EQ(frame.rgb.size(), 7u * 5u * 3u);
    EXPECT_EQ(frame.pixel(6, 4)[depth ? 0 : 1], 255);
  }
  ASSERT_TRUE(target.bind(9, 2, false));
  EXPECT_EQ(target.width(), 9);
  EXPECT_EQ(target.height(), 2);
  target.unbind();
  target.release();
  EXPECT_FALSE(target.exists());
  window.doneCurrent();
}

// One frame buffer's colour copied into another bound: its size from the
// lower left corner, the rest untouched; a buffer bound itself, or released,
// copies nothing.
TEST_F(GlWindowTest, FrameBufferCopiesIntoTheBoundOne) {
  GlWindow window;
  ASSERT_TRUE(window.create(0, 0, 4, 4, 0, false, false));
  ASSERT_TRUE(window.makeCurrent());
  GlFrameBuffer source, target;
  ASSERT_TRUE(source.bind(3, 2, false));
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_FALSE(source.copyToBound());
  ASSERT_TRUE(target.bind(5, 4, false));
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(source.copyToBound());
  const GlFrame frame = readCurrentFrame(5, 4);
  ASSERT_EQ(frame.rgb.size(), 5u * 4u * 3u);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      const bool copied = x < 3 && y >= 2;  // rows counted from the top
      EXPECT_EQ(frame.pixel(x, y)[0], copied ? 0 : 255) << x << " " << y;
      EXPECT_EQ(frame.pixel(x, y)[1], copied ? 255 : 0) << x << " " << y;
    }
  source.release();
  EXPECT_FALSE(source.copyToBound());
  target.unbind();
  target.release();
  window.doneCurrent();
}

}  // namespace
}  // namespace platform::gl
