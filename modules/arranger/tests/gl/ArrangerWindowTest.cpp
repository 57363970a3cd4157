// The arranger window on the X server: made hidden and hosted, drawn into
// its host, events turned into view calls, full screen, the test keys, and
// its end leaving the host running.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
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
#include <QWindow>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "arranger/ArrangerModule.h"
#include "gfx/GuiApp.h"
#include "gl/GlQt.h"
#include "gltoolkit/resources/FileStream.h"
#include "gltoolkit/resources/TextConfig.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/Screen.h"
#include "window/Window.h"
#include "window/events/Input.h"

namespace plivor {
namespace {

using quillet::ArrangerObjectPair;
using quillet::UNIPARAM;
using quillet::ZVGUID;

// A document controller that keeps what it is told.
class Controller : public quillet::IDocCommandInterpreter {
 public:
  void SetObjParam(const ZVGUID&, void*, const ZVGUID*, const UNIPARAM*) override {}
  void ClearSelection(const ZVGUID&) override {}
  void AddToSelection(const ZVGUID&, const ArrangerObjectPair*) override {}
  void SeekTo(double, int32_t) override {}
  void SetLoop(double, double) override {}
  void MoveAndCopyObjects(const quillet::ArrangerDropList*,
                          const quillet::ArrangerDropList*) override {}
  int32_t ShowNumber(const ZVGUID&, int32_t) override { return 0; }
  void SetNumberToShow(const ZVGUID&, double) override {}
  void BeginArchiveDrag(const quillet::ArchiveDragRecord*) override {}
  void ArchiveDrop(int32_t, int32_t) override {}
  void MoveObject(const ZVGUID&, const ArrangerObjectPair*, double, double, double) override {}
  void PreviewObject(const ZVGUID&, const ArrangerObjectPair*) override {}
  void ShowQuickTipp(const ZVGUID&, int32_t, int32_t, int32_t, const char*) override {}
  void HideQuickTipp() override {}
  void* ContextClick(const ZVGUID&, const ZVGUID*, const ArrangerObjectPair*) override {
    return nullptr;
  }
  void SetExplorerFile(const ZVGUID& context, const char* file, int32_t, int32_t) override {
    files.push_back(file);
    lastContext = context;
  }
  void CopyObjects(const ZVGUID&) override {}
  void CutObjects(const ZVGUID&) override {}
  void DeleteObjects(const ZVGUID& context) override {
    ++deletes;
    lastContext = context;
  }
  void PasteObjects(const ZVGUID&, double) override {}

  std::vector<std::string> files;
  int deletes = 0;
  ZVGUID lastContext;
};

std::vector<std::string> g_nodeCommands;
extern "C" void KeepNodeCommand(const char* command, const char* data, int32_t v1, int32_t, int32_t,
                                int32_t) {
  g_nodeCommands.push_back(std::string(command) + " " + std::to_string(v1));
}

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Lets the window system work until the condition holds (a deadline of
// passes, never a wall-clock wait).
template <class Condition>
bool PumpUntil(Condition condition) {
  for (int pass = 0; pass < 200 && !condition(); ++pass) {
    platform::win::pumpMessages();
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return condition();
}

bool EventLoopRuns() {
  QEventLoop loop;
  QTimer::singleShot(20, &loop, [&loop] { loop.exit(7); });
  return loop.exec() == 7;
}

class ArrangerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  }
  void TearDown() override { SetBasePath(""); }

  static void Key(QWindow* w, int key, const char* text,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(w, &down);
    QCoreApplication::sendEvent(w, &up);
  }
};

TEST_F(ArrangerWindowTest, HostedWindowDrawsTakesInputAndLeavesItsHostRunning) {
  platform::win::Window host;
  host.setGeometry(0, 0, 900, 400);
  host.show();
  CArrangerDisplayModule module;
  CArrangerWindow& window = module.GetWindow();
  CArrangerView& view = window.GetView();
  quillet::IModuleView* moduleView = module.GetView();
  Controller controller;
  module.SetParam(quillet::GUID_CDocCommandInterpreterAdresse, UNIPARAM::FromAddress(&controller));
  module.SetParamByIndex(2, UNIPARAM::FromAddress(reinterpret_cast<void*>(&KeepNodeCommand)));

  // Made hidden and without a parent; hosting it keeps it hidden.
  moduleView->CreateWindow(0, 0, 100, 100, 0, 0, 0);
  ASSERT_TRUE(window.HasWindow());
  ASSERT_TRUE(window.HasContext());
  EXPECT_FALSE(window.IsVisible());
  moduleView->SetParent(host.handle(), 1);
  EXPECT_FALSE(window.IsVisible());
  EXPECT_EQ(platform::win::Window::fromHandle(window.GetHandle())->parent(), host.handle());

  // Without a constants file the screen shows the default look (a red edge
  // fade, blue crosses): hidden, so that only the clear colour is drawn.
  view.GetScreen().m_visible = false;
  moduleView->Move(10, 40, 800, 300);
  moduleView->Show(1);
  ASSERT_TRUE(PumpUntil([&] { return window.GetGlWindow().isExposed(); }));
  // The host redraws on every pass of its loop; the first frame after the
  // size change may have the old size.
  moduleView->Redraw();
  moduleView->Redraw();
  EXPECT_EQ(view.GetFrameCount(), 2);
  for (int i = 0; i < 5; ++i) platform::win::pumpMessages();

  // The clear colour fills the window's rect in the host, and only there.
  const platform::gfx::Rect r = host.screenRect();
  const QImage grab =
      QGuiApplication::primaryScreen()->grabWindow(0, r.left, r.top, 900, 400).toImage();
  const std::string shot = testsupport::ScreenshotPath("arranger-window-host.png");
  if (!shot.empty()) grab.save(QString::fromStdString(shot));
  for (const auto& [x, y] : {std::pair{10, 40}, {809, 339}, {410, 190}}) {
    const QRgb c = grab.pixel(x, y);
    EXPECT_EQ(qRed(c), 0) << x << "," << y;
    EXPECT_EQ(qGreen(c), 0) << x << "," << y;
    EXPECT_NEAR(qBlue(c), 31, 2) << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{9, 40}, {810, 339}, {410, 341}}) {
    EXPECT_EQ(grab.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
  }

  QWindow* surface = platform::gl::surfaceWindow(window.GetGlWindow());
  ASSERT_NE(surface, nullptr);
  const auto mouse = [&](QEvent::Type type, Qt::MouseButton b, QPointF p,
                         Qt::KeyboardModifiers mods) {
    QMouseEvent e(type, p, surface->mapToGlobal(p), b,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b), mods);
    QCoreApplication::sendEvent(surface, &e);
  };
  view.ClearCalls();
  // The top-left pixel with y from the bottom; Shift, Ctrl and Alt.
  mouse(QEvent::MouseButtonPress, Qt::LeftButton, {0, 0},
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {0, 299}, Qt::NoModifier);
  mouse(QEvent::MouseButtonPress, Qt::RightButton, {799, 150}, Qt::ShiftModifier);
  EXPECT_EQ(view.GetCalls(),
            (std::vector<std::string>{"LeftDown 0 299 7", "LeftUp 0 0 0", "RightDown 799 149 4"}));
  // A right double click only moves the last mouse point.
  view.ClearCalls();
  mouse(QEvent::MouseButtonDblClick, Qt::RightButton, {5, 6}, Qt::NoModifier);
  EXPECT_TRUE(view.GetCalls().empty());
  EXPECT_EQ(window.GetLastMouse().x, 5);
  EXPECT_EQ(window.GetLastMouse().y, 6);

  // Wheel steps away from and towards the user.
  for (int delta : {120, -120}) {
    QWheelEvent e({5, 5}, surface->mapToGlobal(QPointF(5, 5)), {}, {0, delta}, Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(surface, &e);
  }
  // Two tracks up or down: nothing to scroll without tracks.
  EXPECT_EQ(view.GetCalls(),
            (std::vector<std::string>{"Wheel 120", "ShowTrack -2", "Wheel 65416", "ShowTrack 2"}));

  // The keyboard commands need the focus, which a click does not give.
  view.ClearCalls();
  Key(surface, Qt::Key_0, "0");
  EXPECT_EQ(view.GetCalls(), std::vector<std::string>{});
  window.GetGlWindow().setFocus();
  ASSERT_TRUE(PumpUntil([&] { return window.GetGlWindow().hasFocus(); }));
  // 0 seeks a bar further each time.
  for (int i = 0; i < 3; ++i) Key(surface, Qt::Key_0, "0");
  EXPECT_EQ(view.GetCalls(), (std::vector<std::string>{"Seek 0 0", "Seek 4 0", "Seek 8 0"}));

  // Of three dropped files the first arrives, its name whole.
  const std::string longName = "/tmp/" + std::string(600, 'n') + ".wav";
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(QString::fromStdString(longName)),
                 QUrl::fromLocalFile("/tmp/two.wav"), QUrl::fromLocalFile("/tmp/three.wav")});
  QDropEvent drop(QPointF(40, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(surface, &drop);
  EXPECT_EQ(controller.files, std::vector<std::string>{longName});
  EXPECT_EQ(controller.lastContext, quillet::GUID_Selection);

  // Cursors: a scene's command, and the wait cursor over it.
  view.GetRoot().SendCommand("ChangeCursor", "", 6, 0, 0, 0, 0);
  EXPECT_EQ(g_nodeCommands, std::vector<std::string>{"ChangeCursor 6"});
  EXPECT_EQ(surface->cursor().shape(), Qt::SizeHorCursor);
  module.SetParam(quillet::GUID_MouseCursorWait, UNIPARAM::FromInt(1));
  EXPECT_EQ(surface->cursor().shape(), Qt::WaitCursor);
  view.GetRoot().SendCommand("ChangeCursor", "", 14, 0, 0, 0, 0);
  EXPECT_EQ(surface->cursor().shape(), Qt::WaitCursor);
  module.SetParam(quillet::GUID_MouseCursorWait, UNIPARAM::FromInt(0));
  EXPECT_EQ(surface->cursor().shape(), Qt::BlankCursor);  // 14 has no pointer

  // A size larger than the screen is refused; one it holds is a borderless
  // top-level window at (0, 0) until the window goes back.
  EXPECT_EQ(moduleView->FullScreen(4000, 3000), 0);
  platform::win::Window* frame = platform::win::Window::fromHandle(window.GetHandle());
  EXPECT_EQ(frame->parent(), host.handle());
  EXPECT_EQ(frame->geometry().left, 10);
  EXPECT_EQ(moduleView->FullScreen(640, 480), 1);
  EXPECT_EQ(frame->parent(), 0);
  EXPECT_EQ(frame->screenRect().left, 0);
  EXPECT_EQ(frame->geometry().width(), 640);
  EXPECT_EQ(moduleView->LeaveFullScreen(), 1);
  EXPECT_EQ(moduleView->LeaveFullScreen(), 0);
  EXPECT_EQ(frame->geometry().width(), 800);

  // With Ctrl or Alt held the letters are the host's shortcuts: no command.
  window.GetGlWindow().setFocus();
  ASSERT_TRUE(PumpUntil([&] { return window.GetGlWindow().hasFocus(); }));
  view.ClearCalls();
  Key(surface, Qt::Key_Q, "", Qt::ControlModifier);
  Key(surface, Qt::Key_0, "", Qt::AltModifier);
  EXPECT_TRUE(window.HasWindow());
  EXPECT_EQ(view.GetCalls(), std::vector<std::string>{});

  // Q destroys the window; the host and its event loop go on.
  Key(surface, Qt::Key_Q, "q");
  EXPECT_FALSE(window.HasWindow());
  EXPECT_TRUE(Has(view.GetCalls(), "MarkEmptied"));
  moduleView->Redraw();
  EXPECT_EQ(view.GetFrameCount(), 2);
  EXPECT_TRUE(host.exists());
  EXPECT_TRUE(EventLoopRuns());
  // So do a second window made over the first and its destruction.
  moduleView->CreateWindow(10, 40, 200, 100, host.handle(), 1, 1);
  moduleView->CreateWindow(10, 40, 300, 100, host.handle(), 1, 1);
  EXPECT_TRUE(window.HasWindow());
  EXPECT_EQ(moduleView->DestroyWindow(), 1);
  EXPECT_EQ(moduleView->DestroyWindow(), 0);
  EXPECT_TRUE(EventLoopRuns());
  EXPECT_TRUE(host.isVisible());
}

// The host asks for a frame on every pass of its loop; the window draws one
// only when something visible may have changed: the play position, the
// pointer, being shown again, a scene setting. Idle passes draw nothing.
TEST_F(ArrangerWindowTest, IdleWindowDrawsNoFrameUntilSomethingChanges) {
  CArrangerDisplayModule module;
  CArrangerWindow& window = module.GetWindow();
  CArrangerView& view = window.GetView();
  quillet::IModuleView* moduleView = module.GetView();
  Controller controller;
  module.SetParam(quillet::GUID_CDocCommandInterpreterAdresse, UNIPARAM::FromAddress(&controller));
  moduleView->CreateWindow(20, 30, 300, 200, 0, 0, 1);
  ASSERT_TRUE(PumpUntil([&] { return window.GetGlWindow().isExposed(); }));
  // Passes until the frames stop: a few after the last change.
  const auto settle = [&] {
    int32_t last = -1;
    for (int pass = 0; pass < 200 && view.GetFrameCount() != last; ++pass) {
      last = view.GetFrameCount();
      for (int i = 0; i < 10; ++i) {
        platform::win::pumpMessages();
        moduleView->Redraw();
      }
    }
    return view.GetFrameCount() == last;
  };
  ASSERT_TRUE(settle());
  EXPECT_GT(view.GetFrameCount(), 0);

  QWindow* surface = platform::gl::surfaceWindow(window.GetGlWindow());
  ASSERT_NE(surface, nullptr);
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"the play position moves", [&] { module.GetPlayer()->Seek(8.0, quillet::MM_START); }},
      {"the pointer moves over it",
       [&] {
         QMouseEvent e(QEvent::MouseMove, QPointF(50, 50), surface->mapToGlobal(QPointF(50, 50)),
                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
         QCoreApplication::sendEvent(surface, &e);
       }},
      {"the tempo changes", [&] { module.GetPlayer()->SetTempo(3.0); }},
      {"a display setting changes",
       [&] { module.SetParam(quillet::GUID_SoftScrollMode, UNIPARAM::FromInt(0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t idle = view.GetFrameCount();
    for (int i = 0; i < 20; ++i) {
      platform::win::pumpMessages();
      moduleView->Redraw();
    }
    EXPECT_EQ(view.GetFrameCount(), idle);
    c.change();
    moduleView->Redraw();
    EXPECT_EQ(view.GetFrameCount(), idle + 1);
    EXPECT_TRUE(settle());
  }
}

TEST_F(ArrangerWindowTest, ArchiveViewWithTheGeneratedDataAndTheTestKeys) {
  SetBasePath(std::string(KORVAN_MODULES_DIR) + "/");
  CTextConfig test;
  ASSERT_TRUE(test.Load(CArrangerWindow::kTestConstantsFile));
  CTextConfig* first = test.GetSection("Scenes")->SectionAt(0);

  CArrangerDisplayModule module;
  CArrangerWindow& window = module.GetWindow();
  CArrangerView& view = window.GetView();
  quillet::IModuleView* moduleView = module.GetView();
  Controller controller;
  module.SetParam(quillet::GUID_ArrangerIsArchive, UNIPARAM::FromInt(1));
  module.SetParam(quillet::GUID_CDocCommandInterpreterAdresse, UNIPARAM::FromAddress(&controller));
  module.SetParam(quillet::GUID_ArrangerConstantsFile,
                  UNIPARAM::FromText("ArrangerConstants\\ArchiveConstants_i.txt"));
  moduleView->CreateWindow(50, 60, 400, 300, 0, 0, 1);
  ASSERT_TRUE(PumpUntil([&] { return window.GetGlWindow().isExposed(); }));
  EXPECT_TRUE(view.GetConstants().HasSection("Scenes"));
  EXPECT_EQ(view.GetSceneName(), "Main");
  moduleView->Redraw();
  EXPECT_EQ(view.GetFrameCount(), 1);

  QWindow* surface = platform::gl::surfaceWindow(window.GetGlWindow());
  ASSERT_NE(surface, nullptr);
  // The archive view takes no dropped files and does not play.
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile("/tmp/one.wav")});
  QDropEvent drop(QPointF(40, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(surface, &drop);
  EXPECT_TRUE(controller.files.empty());
  view.ClearCalls();
  Key(surface, Qt::Key_P, "p");
  EXPECT_TRUE(view.GetCalls().empty());
  ZVGUID context;
  module.GetPlayer()->GetGUID(context);
  EXPECT_EQ(context, quillet::GUID_NotSelected);

  // The keys of the test file: a window rect, the delete key, a camera push.
  Key(surface, Qt::Key_1, "1");
  platform::win::Window* frame = platform::win::Window::fromHandle(window.GetHandle());
  EXPECT_EQ(frame->geometry().left, first->GetInt("x"));
  EXPECT_EQ(frame->geometry().width(), first->GetInt("w"));
  EXPECT_EQ(frame->geometry().height(), first->GetInt("h"));
  Key(surface, Qt::Key_Delete, "");
  EXPECT_EQ(controller.deletes, 1);
  EXPECT_EQ(controller.lastContext, quillet::GUID_NotSelected);
  const float before = view.GetCamera().GetVelocity().x;
  Key(surface, Qt::Key_Left, "");
  EXPECT_LT(view.GetCamera().GetVelocity().x, before);
}

}  // namespace
}  // namespace plivor
