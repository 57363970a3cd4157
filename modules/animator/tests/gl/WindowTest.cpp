// The animator's window on the X server: hosted in a window of the program,
// black while stopped, the scene while playing with the scene box and the
// frame rate, frames read back for the export, a new window with new options
// in the same place, and full screen with its three ways out.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <vector>

#include "animator/AnimatorModule.h"
#include "gfx/GuiApp.h"
#include "gl/GlQt.h"
#include "gl/GlWindow.h"
#include "interfaces/PixelFrame.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/Screen.h"
#include "window/Message.h"
#include "window/Screen.h"
#include "window/Window.h"
#include "window/events/Input.h"

namespace animator {
namespace {

using quillet::UNIPARAM;
namespace win = platform::win;

template <class Condition>
bool PumpUntil(Condition condition) {
  for (int pass = 0; pass < 200 && !condition(); ++pass) {
    win::pumpMessages();
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return condition();
}

void Pump(int passes) {
  for (int i = 0; i < passes; ++i) {
    win::pumpMessages();
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

// Projection and model view cleared, lighting, textures and culling off:
// vertices in -1..1 cover the view.
void FlatView() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);
}

// A background object that fills the viewport with red, then leaves the
// empty scene's view for what is drawn over it (the scene box).
class RedQuad : public CAnimArrangeObj {
 public:
  void GetGUID(quillet::ZVGUID& id) override { id = quillet::GUID_SkyboxClip; }
  IArrangeObj* Clone() override { return nullptr; }
  void Draw(RenderContext&) override {
    FlatView();
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glMatrixMode(GL_PROJECTION);
    gluPerspective(90.0, 4.0 / 3.0, 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glTranslated(0.0, 0.0, -100.0);
    glColor3f(1.0f, 1.0f, 1.0f);
  }
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    m_host.setGeometry(0, 0, 640, 480);
    m_host.show();
    m_host.addHook(nullptr, [this](const win::Message& m) {
      if (m.message == win::msg::KeyDown && m.wParam == kFullScreenEndKey) ++m_endKeys;
    });
  }
  void TearDown() override {
    m_module.RemoveTopObj(static_cast<quillet::IArrangeObj*>(&m_background));
  }
  win::Window* Frame() { return win::Window::fromHandle(m_view.WindowHandle()); }
  void PlayRed() {
    m_background.InsertArrangeObj(&m_red, 0.0, 100.0, 0.0);
    m_module.InsertTopObj(&m_background, 0);
    m_module.GetPlayer()->SetActive(0);
    m_module.GetPlayer()->Play(1);
    m_module.GetPlayer()->TimeIs(1.0);
  }
  QImage GrabHost() {
    const platform::gfx::Rect r = m_host.screenRect();
    return QGuiApplication::primaryScreen()->grabWindow(0, r.left, r.top, 640, 480).toImage();
  }

  win::Window m_host;
  int m_endKeys = 0;
  RedQuad m_red;
  CAnimBackTrack m_background;
  CAnimatorDisplayModule m_module;
  CAnimatorView& m_view = m_module.View();
};

TEST_F(WindowTest, HostedWindowIsBlackStoppedAndShowsTheSceneWhilePlaying) {
  ASSERT_EQ(m_view.CreateWindow(10, 20, 320, 240, m_host.handle(), 1, 1), 1);
  ASSERT_NE(Frame(), nullptr);
  EXPECT_EQ(Frame()->className(), "Zorvo Animator");
  EXPECT_EQ(Frame()->title(), "");
  EXPECT_EQ(Frame()->parent(), m_host.handle());
  ASSERT_TRUE(PumpUntil([&] { return m_view.GlWindow().isExposed(); }));
  EXPECT_DOUBLE_EQ(m_module.Aspect(), 320.0 / 240.0);

  m_view.Redraw();
  m_view.Redraw();
  Pump(3);
  QRgb centre = GrabHost().pixel(10 + 160, 20 + 120);
  EXPECT_EQ(centre, qRgb(0, 0, 0));

  PlayRed();
  m_view.SetParam(quillet::GUID_ShowFps, UNIPARAM::FromInt(1));
  m_view.SetParam(quillet::GUID_ShowSceneBox, UNIPARAM::FromInt(1));
  m_view.Redraw();
  m_view.Redraw();
  Pump(3);
  const QImage grab = GrabHost();
  const std::string shot = testsupport::ScreenshotPath("animator-window-host.png");
  if (!shot.empty()) grab.save(QString::fromStdString(shot));
  EXPECT_EQ(grab.pixel(10 + 160, 20 + 120), qRgb(255, 0, 0));
  // The frame rate is written in white at the window's lower left (left of
  // the scene box's edges); the font's edges are soft, so light pixels count.
  int white = 0;
  for (int y = 20 + 240 - 30; y < 20 + 240; ++y)
    for (int x = 10; x < 10 + 35; ++x)
      if (qGreen(grab.pixel(x, y)) > 128) ++white;
  EXPECT_GT(white, 20);
}

TEST_F(WindowTest, PixelsReadTheFrameTightlyInsteadOfShowingIt) {
  ASSERT_EQ(m_view.CreateWindow(10, 20, 320, 240, m_host.handle(), 1, 1), 1);
  ASSERT_TRUE(PumpUntil([&] { return m_view.GlWindow().isExposed(); }));
  m_view.Move(10, 20, 101, 50);
  Pump(2);
  PlayRed();
  const size_t size = 101 * 50 * 3;
  EXPECT_EQ(size, 15150u);
  std::vector<uint8_t> pixels(size + 64, 0xAB);
  quillet::PixelFrame frame{pixels.data(), 101, 50};
  m_view.SetParam(quillet::GUID_Pixels, UNIPARAM::FromAddress(&frame));
  m_view.Redraw();
  for (size_t i = size; i < pixels.size(); ++i) ASSERT_EQ(pixels[i], 0xAB) << i;
  // Blue, green, red: the centre is red.
  const size_t centre = (25 * 101 + 50) * 3;
  EXPECT_EQ(pixels[centre], 0);
  EXPECT_EQ(pixels[centre + 2], 255);

  m_view.SetParam(quillet::GUID_Pixels, UNIPARAM::FromAddress(nullptr));
}

// A background whose colour follows the song time.
class TimedColour : public CAnimArrangeObj {
 public:
  void GetGUID(quillet::ZVGUID& id) override { id = quillet::GUID_SkyboxClip; }
  IArrangeObj* Clone() override { return nullptr; }
  void Draw(RenderContext& c) override {
    FlatView();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // A bar whose width and colour move with the time.
    const auto t = static_cast<float>(c.time);
    glColor3f(t / 2.0f, 1.0f - t / 2.0f, 0.5f);
    glBegin(GL_QUADS);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(-1.0f + t, -1.0f);
    glVertex2f(-1.0f + t, 0.5f);
    glVertex2f(-1.0f, 0.5f);
    glEnd();
  }
};

// Live export: two beats at 120 bpm and 25 frames a second give 25 frames,
// one per 1/25 s of song; each equals an offscreen render of its time,
// though another window covers the view and the frame is larger than it.
TEST_F(WindowTest, ExportFramesEqualOffscreenRendersUnderAnotherWindow) {
  ASSERT_EQ(m_view.CreateWindow(10, 20, 32, 24, m_host.handle(), 1, 1), 1);
  ASSERT_TRUE(PumpUntil([&] { return m_view.GlWindow().isExposed(); }));
  win::Window cover;
  cover.setGeometry(0, 0, 640, 480);
  cover.show();
  Pump(5);
  TimedColour timed;
  m_background.InsertArrangeObj(&timed, 0.0, 100.0, 0.0);
  m_module.InsertTopObj(&m_background, 0);
  quillet::IModulePlayer* player = m_module.GetPlayer();
  player->SetActive(0);
  player->Play(1);

  constexpr int32_t kWidth = 80, kHeight = 60, kFrames = 25;
  const double beatsPerFrame = 120.0 / 60.0 / 25.0;
  const size_t size = size_t{kWidth} * kHeight * 3;
  std::vector<std::vector<uint8_t>> frames;
  std::vector<uint8_t> pixels(size + 16, 0xAB);
  quillet::PixelFrame frame{pixels.data(), kWidth, kHeight};
  m_view.SetParam(quillet::GUID_Pixels, UNIPARAM::FromAddress(&frame));
  for (int32_t i = 0; i * beatsPerFrame < 2.0 - 1e-9; ++i) {
    player->TimeIs(i * beatsPerFrame);
    m_view.Redraw();
    frames.emplace_back(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(size));
    for (size_t b = size; b < pixels.size(); ++b) ASSERT_EQ(pixels[b], 0xAB);
  }
  m_view.SetParam(quillet::GUID_Pixels, UNIPARAM::FromAddress(nullptr));
  ASSERT_EQ(static_cast<int32_t>(frames.size()), kFrames);
  EXPECT_NE(frames.front(), frames.back());

  platform::gl::GlOffscreen offscreen;
  ASSERT_TRUE(offscreen.create(kWidth, kHeight, 24));
  ASSERT_TRUE(offscreen.makeCurrent());
  m_module.SetViewportSize(kWidth, kHeight);
  for (int32_t i = 0; i < kFrames; ++i) {
    player->TimeIs(i * beatsPerFrame);
    m_module.FrameProcedure();
    const platform::gl::GlFrame expected = offscreen.readFrame();
    std::vector<uint8_t> bgr(size);
    for (size_t p = 0; p < size; p += 3) {
      bgr[p] = expected.rgb[p + 2];
      bgr[p + 1] = expected.rgb[p + 1];
      bgr[p + 2] = expected.rgb[p];
    }
    EXPECT_EQ(frames[static_cast<size_t>(i)], bgr) << "frame " << i;
  }
  offscreen.doneCurrent();
  m_module.RemoveTopObj(static_cast<quillet::IArrangeObj*>(&m_background));
  m_background.EmptyChildren();
}

// A frame of another size than the window: the window takes the frame's
// size while it renders into it, at most the frame's bytes are written, and
// the window takes its own size back.
TEST_F(WindowTest, PixelsNeverWritePastTheFrame) {
  ASSERT_EQ(m_view.CreateWindow(10, 20, 48, 24, m_host.handle(), 1, 1), 1);
  ASSERT_TRUE(PumpUntil([&] { return m_view.GlWindow().isExposed(); }));
  PlayRed();
  const size_t size = 64 * 40 * 3;
  std::vector<uint8_t> pixels(size + 64, 0xAB);
  quillet::PixelFrame frame{pixels.data(), 64, 40};
  m_view.SetParam(quillet::GUID_Pixels, UNIPARAM::FromAddress(&frame));
  EXPECT_TRUE(PumpUntil(
      [&] { return m_view.GlWindow().width() == 64 && m_view.GlWindow().height() == 40; }));
  m_view.Redraw();
  for (size_t i = size; i < pixels.size(); ++i) ASSERT_EQ(pixels[i], 0xAB) << i;
  EXPECT_EQ(pixels[2], 255);  // bottom left: red
  m_view.SetParam(quillet::GUID_Pixels, UNIPARAM::FromAddress(nullptr));
  EXPECT_TRUE(PumpUntil(
      [&] { return m_view.GlWindow().width() == 48 && m_view.GlWindow().height() == 24; }));
}

TEST_F(WindowTest, RealizeMakesTheWindowAgainInItsPlace) {
  m_view.Move(1, 1, 5, 5);  // nothing without a window
  ASSERT_EQ(m_view.CreateWindow(10, 20, 320, 240, m_host.handle(), 1, 1), 1);
  m_view.SetParam(quillet::GUID_ColourDepth, UNIPARAM::FromInt(24));
  m_view.SetParam(quillet::GUID_Textures16Bit, UNIPARAM::FromInt(1));
  m_view.Realize();
  ASSERT_NE(Frame(), nullptr);
  EXPECT_EQ(Frame()->parent(), m_host.handle());
  const platform::gfx::Rect g = Frame()->geometry();
  EXPECT_EQ(g.left, 10);
  EXPECT_EQ(g.top, 20);
  EXPECT_EQ(g.width(), 320);
  EXPECT_EQ(g.height(), 240);
  EXPECT_TRUE(m_view.GlWindow().hasContext());
  EXPECT_EQ(m_view.TextureList().SixteenBit(), 1);
}

TEST_F(WindowTest, FullScreenIsRefusedWhileStoppedAndEndsWithOneKey) {
  ASSERT_EQ(m_view.CreateWindow(10, 20, 320, 240, m_host.handle(), 1, 1), 1);
  m_view.SetFullScreenNotify(m_host.handle(), 27);
  EXPECT_EQ(m_view.FullScreen(640, 480), 0);
  EXPECT_EQ(m_endKeys, 0);  // posted, not sent
  ASSERT_TRUE(PumpUntil([&] { return m_endKeys == 1; }));
  Pump(3);
  EXPECT_EQ(m_endKeys, 1);
  EXPECT_FALSE(m_view.IsFullScreen());
  EXPECT_EQ(Frame()->parent(), m_host.handle());

  PlayRed();
  const win::ScreenInfo screen = win::screenInfo();
  auto enter = [&] {
    ASSERT_EQ(m_view.FullScreen(640, 480), 1);
    EXPECT_TRUE(m_view.IsFullScreen());
    EXPECT_EQ(Frame()->parent(), 0);
    const platform::gfx::Rect g = Frame()->geometry();
    EXPECT_EQ(g.width(), screen.width);
    EXPECT_EQ(g.height(), screen.height);
    EXPECT_DOUBLE_EQ(m_module.Aspect(), double(screen.width) / screen.height);
    // It takes the keyboard: Esc typed on the screen reaches it.
    EXPECT_TRUE(PumpUntil([&] { return m_view.GlWindow().hasFocus(); }));
  };
  auto expectBack = [&](int keys) {
    ASSERT_TRUE(PumpUntil([&] { return m_endKeys == keys; }));
    EXPECT_FALSE(m_view.IsFullScreen());
    EXPECT_EQ(Frame()->parent(), m_host.handle());
    const platform::gfx::Rect g = Frame()->geometry();
    EXPECT_EQ(g.left, 10);
    EXPECT_EQ(g.width(), 320);
    EXPECT_DOUBLE_EQ(m_module.Aspect(), 320.0 / 240.0);
  };

  enter();
  QWindow* surface = platform::gl::surfaceWindow(m_view.GlWindow());
  ASSERT_NE(surface, nullptr);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(surface, &escape);
  EXPECT_TRUE(m_view.IsFullScreen());  // ended from a queued call
  expectBack(2);

  enter();
  win::Message deactivate{win::msg::Activate, 0, 0};
  Frame()->send(deactivate);
  expectBack(3);
  Pump(3);
  EXPECT_EQ(m_endKeys, 3);
  // Escape outside full screen does nothing of its own.
  QCoreApplication::sendEvent(platform::gl::surfaceWindow(m_view.GlWindow()), &escape);
  Pump(3);
  EXPECT_EQ(m_endKeys, 3);
}

}  // namespace
}  // namespace animator
