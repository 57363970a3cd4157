// When the arranger window draws: main-loop passes on the manual clock,
// each pumping the window system and asking the window for a frame. A
// window where nothing changes draws none; a moved play position, playing
// and a resting pointer (one look for its quick tip) draw. A quick tip
// shown goes with the display's place.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "RecordingController.h"
#include "arranger/ArrangerModule.h"
#include "gfx/GuiApp.h"
#include "gl/GlQt.h"
#include "gltoolkit/resources/FileStream.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/Screen.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "zvac/ZvClock.h"

namespace plivor {
namespace {

using quillet::UNIPARAM;

uint32_t g_passClock = 0;
uint32_t PassClock() { return g_passClock; }

constexpr uint32_t kPassMs = 20;

class ArrangerFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    m_previous = zvac::SetClockOverride(&PassClock);
    g_passClock = 5000;
    m_module = std::make_unique<CArrangerDisplayModule>();
    SetBasePath(std::string(KORVAN_MODULES_DIR) + "/");
    // The pointer rests outside the window unless a test puts it there.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    platform::win::setCursorPos(screen.right() - 1, screen.bottom() - 1);
  }
  void TearDown() override {
    m_module.reset();
    if (m_previous) zvac::SetClockOverride(m_previous);
    SetBasePath("");
  }

  // The module's window at 800 x 300 in the host with two tracks and a
  // clip, shown and exposed.
  void Open() {
    m_host.setGeometry(0, 0, 900, 400);
    m_host.show();
    quillet::IModuleView* moduleView = m_module->GetView();
    m_module->SetParam(quillet::GUID_ArrangerConstantsFile,
                       UNIPARAM::FromText("ArrangerConstants\\ArrangerConstants_i.txt"));
    moduleView->CreateWindow(0, 0, 100, 100, 0, 0, 0);
    ASSERT_TRUE(m_module->GetWindow().HasContext());
    moduleView->SetParent(m_host.handle(), 1);
    moduleView->Move(10, 40, 800, 300);
    moduleView->Show(1);
    for (int pass = 0; pass < 200 && !m_module->GetWindow().GetGlWindow().isExposed(); ++pass) {
      platform::win::pumpMessages();
      QEventLoop loop;
      QTimer::singleShot(5, &loop, &QEventLoop::quit);
      loop.exec();
    }
    ASSERT_TRUE(m_module->GetWindow().GetGlWindow().isExposed());
    quillet::IArrangeObj* track = m_module->CreateArrangeObj(quillet::GUID_DrumTrack);
    ASSERT_NE(m_module->InsertTopObj(track, -1), nullptr);
    ASSERT_NE(m_module->InsertTopObj(m_module->CreateArrangeObj(quillet::GUID_AudioTrack), -1),
              nullptr);
    ASSERT_NE(
        track->InsertArrangeObj(m_module->CreateArrangeObj(quillet::GUID_DrumClip), 12.0, 8.0, 0.0),
        nullptr);
    // What the start set moving comes to rest.
    Passes(4000);
  }

  // Main-loop passes `step` milliseconds apart over `ms` milliseconds of the
  // manual clock; answers the frames drawn meanwhile.
  int64_t Passes(uint32_t ms, uint32_t step = kPassMs) {
    const int64_t before = CGLWindow::FramesDrawn();
    for (uint32_t t = 0; t < ms; t += step) {
      platform::win::pumpMessages();
      m_module->GetView()->Redraw();
      g_passClock += step;
    }
    return CGLWindow::FramesDrawn() - before;
  }

  zvac::ClockSource m_previous = nullptr;
  platform::win::Window m_host;
  // Made on the manual clock: its timers start on it.
  std::unique_ptr<CArrangerDisplayModule> m_module;
};

TEST_F(ArrangerFramesTest, AnIdleWindowDrawsNothingAndAMovedPositionDraws) {
  Open();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Passes(2000), 0);

  // A seek while stopped: the moved line is drawn, then the window rests.
  quillet::IModulePlayer* player = m_module->GetPlayer();
  player->Seek(8.0, quillet::MOVEMETHOD(0));
  EXPECT_GE(Passes(kPassMs), 1);
  Passes(1000);
  EXPECT_EQ(Passes(2000), 0);

  // Playing: the position moves, every pass draws.
  player->SetTempo(2.0);
  player->Play(1);
  player->TimeIs(8.0);
  EXPECT_EQ(Passes(50 * kPassMs), 50);
  // Stopped, the background flight slows down to its resting speed (drawn),
  // then the window rests.
  player->Play(0);
  EXPECT_GT(Passes(1000), 0);
  Passes(3000);
  EXPECT_EQ(Passes(2000), 0);
}

TEST_F(ArrangerFramesTest, PlayingDrawsAtMostAtTheDisplayRefreshAndOnlyWhenThePositionMoves) {
  Open();
  ASSERT_FALSE(HasFatalFailure());
  // The flight of the boxes asks for frames of its own while playing.
  m_module->GetWindow().GetView().GetScreen().GetBoxes().m_visible = false;
  quillet::IModulePlayer* player = m_module->GetPlayer();
  player->SetTempo(2.0);
  player->Play(1);
  player->TimeIs(8.0);
  // Passes every 4 ms for a second: a frame at most every 16 ms.
  const int64_t frames = Passes(1000, 4);
  EXPECT_GE(frames, 50);
  EXPECT_LE(frames, 1000 / CArrangerView::kPlayingFrameMs + 1);
  // Still playing, but the position stands: once the camera has come to
  // rest, nothing is drawn.
  player->SetTempo(0.0);
  player->TimeIs(9.0);
  Passes(2000, 4);
  EXPECT_EQ(Passes(1000, 4), 0);
  // It moves again: drawn.
  player->TimeIs(10.0);
  EXPECT_GE(Passes(100, 4), 1);
  player->Play(0);
}

TEST_F(ArrangerFramesTest, ARestingPointerDrawsOnceToLookForItsTipThenRests) {
  Open();
  ASSERT_FALSE(HasFatalFailure());
  // The pointer rests on the empty space below the tracks: no tip there.
  CArrangerWindow& window = m_module->GetWindow();
  const platform::gfx::Rect r = m_host.screenRect();
  platform::win::setCursorPos(r.left + 10 + 400, r.top + 40 + 280);
  window.OnMouseMove(0, CGLPoint{400, 280});
  const float delay = window.GetView().GetConstants().m_quickTippDelaySecs;
  ASSERT_GT(delay, 0.1f);
  // Up to the tip's delay the frames of the move only; after it one more
  // that looks for the tip; then none.
  const int64_t moved = Passes(static_cast<uint32_t>(delay * 1000) - 2 * kPassMs);
  EXPECT_LE(moved, 4);
  EXPECT_EQ(Passes(4 * kPassMs), 1);
  EXPECT_EQ(Passes(2000), 0);
}

TEST_F(ArrangerFramesTest, AShownQuickTipGoesWhenTheDisplayIsMovedOrTakenAway) {
  test::RecordingController controller;  // outlives the module
  Open();
  ASSERT_FALSE(HasFatalFailure());
  CArrangerView& view = m_module->GetWindow().GetView();
  view.GetRoot().SetController(&controller);
  const auto hides = [&] {
    return std::count(controller.calls.begin(), controller.calls.end(), "HideQuickTipp");
  };
  struct Place {
    int x, y, w, h;
    bool hides;
  };
  // The same place keeps the tip; another place, or none (the screen shown
  // has no arranger view), takes it away.
  const Place places[] = {{10, 40, 800, 300, false}, {10, 60, 800, 280, true}, {0, 0, 0, 0, true}};
  for (const Place& place : places) {
    m_module->GetView()->Move(10, 40, 800, 300);
    Passes(200);
    // The pointer rests on the clip (12 to 20 beats on the first track) until
    // its tip shows.
    const CGLRect v = view.GetVisibleRect();
    ASSERT_GT(v.Width(), 0);
    const int x = static_cast<int>((14.0f - v.x0) / v.Width() * 800);
    const int y =
        static_cast<int>((0.5f * view.GetConstants().m_trackHeight - v.y0) / v.Height() * 300);
    const platform::gfx::Rect r = m_host.screenRect();
    platform::win::setCursorPos(r.left + 10 + x, r.top + 40 + y);
    m_module->GetWindow().OnMouseMove(0, CGLPoint{x, y});
    Passes(3000);
    ASSERT_TRUE(view.GetRoot().GetQuickTipNode().m_visible) << place.y;
    const auto before = hides();

    m_module->GetView()->Move(place.x, place.y, place.w, place.h);
    EXPECT_EQ(hides() - before, place.hides ? 1 : 0) << place.y;
    EXPECT_EQ(view.GetRoot().GetQuickTipNode().m_visible, !place.hides) << place.y;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    platform::win::setCursorPos(screen.right() - 1, screen.bottom() - 1);
    m_module->GetWindow().OnMouseMove(0, CGLPoint{-1000, -1000});
    Passes(200);
  }
  view.GetRoot().SetController(nullptr);
}

}  // namespace
}  // namespace plivor
