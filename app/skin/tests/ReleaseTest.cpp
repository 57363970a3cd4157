// The release, and input that reaches the engine while it is being built.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>

#include "SkinEngineSupport.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/windows/Hintergrund.h"
#include "skin/Introform.h"
#include "skin/scenes/RQSceneWindow.h"
#include "window/Message.h"
#include "window/Window.h"
#include "window/events/Keys.h"
#include "window/events/Synthetic.h"

namespace korvan::test {
namespace {

namespace win = platform::win;

// Top-level windows of the process once deleted windows are really gone.
int TopLevelWindows() {
  // Pumping first lets pending window messages run, so any deletion they schedule is already
  // queued when the deferred deletes are flushed.
  win::pumpMessages();
  // Flushing DeferredDelete destroys widgets queued with deleteLater; without it they would still
  // be counted as top-level widgets.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return int(QApplication::topLevelWidgets().size());
}

TEST(Release, LeavesNoWindowOfOursAndNoFont) {
  AppCopy app;
  // The count taken before the engine exists is the baseline, so windows the test framework or
  // earlier tests own do not disturb the checks.
  const int before = TopLevelWindows();
  std::vector<int32_t> windows;
  std::vector<int32_t> fonts;
  {
    TestEngine engine;
    // Start returns 0 on success, and the intro form is kept up so its window is among the handles
    // checked after the release.
    ASSERT_EQ(engine.Start(app.Path()), 0);  // with the intro, which stays up
    ASSERT_NE(engine.m_introform, nullptr);
    // The handles are copied while the windows live; after UnloadAll only these numbers remain to
    // be looked up.
    windows = {engine.m_hintergrund->hWnd(), engine.m_introform->hWnd()};
    for (int32_t i = 1; i <= engine.GetSceneNumber(); ++i)
      windows.push_back(engine.GetSceneWindow(i)->hWnd());
    // item is the id the font database returned on registering; after removal
    // applicationFontFamilies gives an empty list for it.
    for (const auto& font : engine.m_registeredFonts) fonts.push_back(font.item);
    ASSERT_EQ(fonts.size(), 1u);  // the bundled font
    EXPECT_FALSE(QFontDatabase::applicationFontFamilies(fonts[0]).isEmpty());
    EXPECT_GT(TopLevelWindows(), before);

    engine.UnloadAll();
    EXPECT_EQ(TopLevelWindows(), before);
    // fromHandle returning nullptr for each saved handle shows no window object is still reachable
    // under an old handle.
    for (int32_t handle : windows) EXPECT_EQ(win::Window::fromHandle(handle), nullptr);
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(fonts[0]).isEmpty());
    EXPECT_EQ(engine.GetSceneWindow(1), nullptr);
    // Constants come from the loaded skin; once released, the lookup falls back to the empty
    // string.
    EXPECT_EQ(engine.GetKonstante("T_OK"), "");
    engine.UnloadAll();  // finds nothing
    // The second UnloadAll removed no font again: exactly one removal is recorded.
    EXPECT_EQ(engine.seam.fontsRemoved.size(), 1u);
  }
  // Leaving the scope runs the engine's destructor, which must leave the window count at the
  // baseline as well.
  EXPECT_EQ(TopLevelWindows(), before);
}

TEST(Release, AfterAFailedBuildOrTwiceIsHarmless) {
  AppCopy app;
  // Without this ini file the build fails and Start returns -1.
  std::filesystem::remove(app.File("Zorvo_AM.ini"));
  TestEngine engine;
  ASSERT_EQ(engine.Start(app.Path()), -1);
  // Releasing a half-built engine, and releasing it twice, must not crash or remove a font that
  // was never registered.
  engine.UnloadAll();
  engine.UnloadAll();
  EXPECT_EQ(engine.GetSceneNumber(), 0);
  EXPECT_TRUE(engine.seam.fontsRemoved.empty());
}

// Every kind of input the windows and the bridge can bring, sent at every
// pause of the build, to whatever exists at that moment.
void Barrage(TestEngine& engine) {
  std::vector<int32_t> windows;
  // Each part is checked before use because a pause can come before the background, the intro or
  // any scene window exists.
  if (engine.m_hintergrund) {
    engine.m_hintergrund->ActivateEvents();
    windows.push_back(engine.m_hintergrund->hWnd());
  }
  if (engine.m_introform) windows.push_back(engine.m_introform->hWnd());
  // Slots not yet filled, and the unused slot 0, hold no window and are skipped.
  for (auto& w : engine.m_sceneWindows) {
    if (!w) continue;
    w->ActivateEvents();
    w->ActivateDragEvents();
    w->ActivateUniversalEvents();
    w->freeMoveable = true;
    w->Universalereignis("Probe", {int32_t{1}});
    windows.push_back(w->hWnd());
  }
  win::DataObject files;
  files.files = {"/tmp/probe.wav"};
  for (int32_t h : windows) {
    // Fractional coordinates take the path where the engine rounds and the sink receives the exact
    // values.
    win::sendMouse(h, win::msg::LButtonDown, 3.5f, 4.5f);
    win::sendMouse(h, win::msg::MouseMove, 5, 5);
    win::sendMouse(h, win::msg::LButtonUp, 6, 6);
    win::sendKey(h, win::vk::Return, 0, true);
    win::sendKey(h, win::vk::Return, 0, false);
    win::sendWheel(h, -120);
    win::sendDragOver(h, files, 1, 1, win::dropeffect::Copy);
    win::sendDrop(h, files, 1, 1, win::dropeffect::Copy);
  }
  // The bridge has to exist at every pause Barrage runs in.
  RQInterface& bridge = *engine.m_interfaceObject;
  bridge.BefehlDown("Play", "1", "MainPlay", 0);
  bridge.MatrixEvent("DM_Matrix", 1, 1, 1, 1, 1);
  bridge.SendUniversalereignis("Probe", {int32_t{1}});
  bridge.ImbrastEvent();
  bridge.KeyDown(65, 0);
  bridge.ElementMouse_Down(1, 0, 1, 1, "MAIN", 1, 1);
  bridge.GetText("T_OK");
  bridge.CalcKoord(100);
  bridge.GetsceneHwnd("MAIN");
  engine.GetKonstante("K_CHARSET");
  engine.CalcKoordinate(100, 0);
  engine.GetSceneNumber();
  engine.GetElementNumber();
  // Indices -1 to 3 cover values below, at and past the scenes that exist at that moment.
  for (int32_t i = -1; i <= 3; ++i) engine.GetSceneWindow(i);
}

TEST(HalfBuilt, InputDuringTheBuildsPausesIsTakenSafelyAndReachesNoSink) {
  AppCopy app;
  TestEngine engine;
  // onPump runs at each pause of the build, so Barrage is sent once per pause against whatever
  // exists then.
  engine.seam.onPump = [&engine] { Barrage(engine); };
  ASSERT_EQ(engine.Start(app.Path(), false), 0);
  // The seam counts the pauses; at least 18 shows the barrage was sent at each of them.
  EXPECT_GE(engine.seam.pauses, 18);  // every short pause of the build
  engine.seam.onPump = nullptr;
  RecordingSink sink;
  // The sink is attached only after the build; the pump below delivers anything still queued, and
  // none of it may reach the sink.
  engine.SetComObject(&sink);
  win::pumpMessages();
  EXPECT_TRUE(sink.calls.empty());
  engine.BeendeIntro();
}

}  // namespace
}  // namespace korvan::test
