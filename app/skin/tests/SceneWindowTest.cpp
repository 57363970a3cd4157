// Scene windows: what the engine makes of each scene description, and what a
// scene window lets through to the engine and the event sink.
#include <gtest/gtest.h>

#include "SkinEngineSupport.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/windows/Hintergrund.h"
#include "foundation/windows/QuicktipForm.h"
#include "skin/scenes/RQSceneWindow.h"
#include "window/Message.h"
#include "window/Window.h"
#include "window/events/Keys.h"
#include "window/events/Synthetic.h"

namespace korvan::test {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;

class StartedEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    // Nointro makes Start build without the intro form.
    engine.SetFlags("Nointro");
    ASSERT_EQ(engine.Start(app.Path()), 0);
  }
  // Slot 2 holds the dialog box description; tests change it and rebuild its window with
  // CreateSceneWindow(2).
  RQTransferScene& Dialog() { return *engine.m_sceneRecords[2]; }

  AppCopy app;
  TestEngine engine;
};

TEST_F(StartedEngine, OneHiddenWindowPerSceneFoundByNameAndHandle) {
  // The main scene, the dialog box and the default skin's further scenes.
  const int32_t scenes = engine.GetSceneNumber();
  ASSERT_GE(scenes, 2);
  // Slot 0 is unused, so the vector holds one more entry than there are scenes.
  ASSERT_EQ(engine.m_sceneWindows.size(), size_t(scenes) + 1);
  for (int32_t i = 1; i <= scenes; ++i) {
    RQSceneWindow* w = engine.GetSceneWindow(i);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(w->mvarSceneIndex, i);
    // m_sceneHwndColl is keyed by the window handle written as decimal text.
    EXPECT_EQ(*engine.m_sceneHwndColl.Find(std::to_string(w->hWnd())), i);
    EXPECT_EQ(*engine.m_sceneNameColl.Find(w->mvarSceneName), i);
    EXPECT_EQ(engine.GetSceneName(i), w->mvarSceneName);
  }
  for (int32_t none : {-1, 0, scenes + 1}) EXPECT_EQ(engine.GetSceneName(none), "");
  EXPECT_EQ(*engine.m_sceneNameColl.Find("main"), 1);
  EXPECT_EQ(*engine.m_sceneNameColl.Find("DialogBox"), 2);
  // geometry() is in pixels, width() in twips: 480 * 15 = 7200.
  EXPECT_EQ(engine.GetSceneWindow(2)->Window().geometry(), gfx::Rect::sized(400, 360, 480, 240));
  EXPECT_EQ(engine.GetSceneWindow(2)->width(), 480 * 15);
  EXPECT_EQ(engine.GetSceneWindow(0), nullptr);
  EXPECT_EQ(engine.GetSceneWindow(scenes + 1), nullptr);
  // CreateSceneWindow returns the scene index on success and -1 for index 0 or past the last
  // scene.
  EXPECT_EQ(engine.CreateSceneWindow(scenes + 1), -1);
  EXPECT_EQ(engine.CreateSceneWindow(0), -1);
}

TEST_F(StartedEngine, SpecialsMakeFreeAlwaysOnTopAndFreeMoveableScenes) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> specials;
    bool free, alwaysOnTop, freeMoveable;
  };
  // PARENT=false, in any case of name or value, makes a scene free, while no or 0 do not;
  // AlwaysOnTop and FREEMOVEABLE take only the word true, so 1 and yes are ignored.
  const Case cases[] = {
      {{{"PARENT", "false"}}, true, false, false},
      {{{"parent", "FALSE"}}, true, false, false},
      {{{"PARENT", "no"}}, false, false, false},
      {{{"PARENT", "0"}}, false, false, false},
      {{{"AlwaysOnTop", "TRUE"}}, false, true, false},
      {{{"AlwaysOnTop", "1"}}, false, false, false},
      {{{"AlwaysOnTop", "yes"}}, false, false, false},
      {{{"FREEMOVEABLE", "True"}}, false, false, true},
      {{{"PARENT", "False"}, {"AlwaysOnTop", "true"}, {"FREEMOVEABLE", "true"}}, true, true, true},
  };
  const int32_t background = engine.m_hintergrund->hWnd();
  for (const Case& c : cases) {
    // Clearing the record removes the previous case's specials, so each case builds from its own
    // list alone.
    Dialog().UnloadAll();
    for (const auto& [name, value] : c.specials) Dialog().AddSpecial(name, value);
    // Rebuilding slot 2 replaces the window from the previous case.
    ASSERT_EQ(engine.CreateSceneWindow(2), 2);
    const RQSceneWindow& w = *engine.GetSceneWindow(2);
    const std::string what = c.specials.front().first + "=" + c.specials.front().second;
    EXPECT_EQ(w.Free, c.free) << what;
    // Only a free scene gets a quicktip form of its own.
    EXPECT_EQ(w.QT != nullptr, c.free) << what;
    EXPECT_EQ(w.alwaysOnTop, c.alwaysOnTop) << what;
    EXPECT_EQ(w.freeMoveable, c.freeMoveable) << what;
    // BGHwnd holds the background's handle for an always-on-top or free-moveable scene, and 0
    // otherwise.
    EXPECT_EQ(w.BGHwnd, c.alwaysOnTop || c.freeMoveable ? background : 0) << what;
    if (w.QT) {
      // A free scene's tip window is a child of the scene window, not of the background.
      EXPECT_EQ(w.QT->Window().parent(), w.hWnd());
    }
  }
}

TEST_F(StartedEngine, AQuicktipFontThatFailsIsReplacedByTheFallback) {
  engine.m_applicationRecord->quicktipFont = "No Such Font At All";
  Dialog().UnloadAll();
  Dialog().AddSpecial("PARENT", "FALSE");
  engine.CreateSceneWindow(2);
  // Building a free scene, which makes its tip form, replaces a font that cannot be loaded by the
  // bridge's fallback name in the application record.
  EXPECT_EQ(engine.m_applicationRecord->quicktipFont, engine.m_interfaceObject->NotSchrift);
  EXPECT_FALSE(engine.m_interfaceObject->NotSchrift.empty());
}

TEST_F(StartedEngine, MaskNamesLeadToOneRegionFileBesideThePicture) {
  const std::string tier = app.TierFolder();
  // The copied mask picture serves as Main.bmp, the picture the region file is made from.
  std::filesystem::copy_file(tier + "dialog_mask.bmp", tier + "Main.bmp");
  // Bare, with .bmp, with .MSK in any case, with .msk.bmp and with a leading backslash, each
  // spelling must lead to the same Main.msk.
  for (const char* name : {"Main", "Main.bmp", "Main.MSK", "Main.msk.bmp", "\\Main"}) {
    // Removing the region file first shows each build writes it anew.
    std::filesystem::remove(tier + "Main.msk");
    Dialog().windowMask = name;
    engine.CreateSceneWindow(2);
    EXPECT_TRUE(std::filesystem::exists(tier + "Main.msk")) << name;
    // The stored name loses any extension but keeps a leading backslash.
    EXPECT_EQ(Dialog().windowMask, name[0] == '\\' ? "\\Main" : "Main") << name;
    EXPECT_TRUE(engine.GetSceneWindow(2)->Surface().region().has_value()) << name;
  }
  // No mask: a plain rectangle. A mask outside the application folder is refused.
  std::filesystem::copy_file(tier + "dialog_mask.bmp", app.Outside() + "evil.bmp");
  // An empty name and a name climbing out of the application folder both leave the window without
  // a region.
  for (const char* name : {"", "..\\..\\..\\..\\evil"}) {
    Dialog().windowMask = name;
    engine.CreateSceneWindow(2);
    EXPECT_FALSE(engine.GetSceneWindow(2)->Surface().region().has_value()) << name;
  }
  // The refused mask also writes no region file beside its picture.
  EXPECT_FALSE(std::filesystem::exists(app.Outside() + "evil.msk"));
}

// An engine that writes down the scene windows' calls.
class RecordingEngine : public RQAppMaster2 {
 public:
  std::vector<std::string> calls;

  int32_t mausDown(int32_t button, int32_t shift, int32_t x, int32_t y, const std::string& scene,
                   int32_t index) override {
    // Mouse formats a call as name, button, shift, x,y and SCENE#index, the form of the expected
    // strings below.
    calls.push_back(RecordingSink::Mouse("engine mausDown", button, shift, x, y, scene, index));
    return 0;
  }
  int32_t MausUp(int32_t button, int32_t shift, int32_t x, int32_t y, const std::string& scene,
                 int32_t index) override {
    calls.push_back(RecordingSink::Mouse("engine MausUp", button, shift, x, y, scene, index));
    return 0;
  }
  void KeyDown(int32_t key, int32_t shift) override {
    calls.push_back("engine KeyDown " + std::to_string(key) + " " + std::to_string(shift));
  }
  void KeyUp(int32_t key, int32_t shift) override {
    calls.push_back("engine KeyUp " + std::to_string(key) + " " + std::to_string(shift));
  }
  int32_t OLEDragDrop(win::DataObject& data, int32_t& effect, int16_t, int16_t, float x, float y,
                      const std::string& scene, int32_t index) override {
    // Records the first file offered and the effect the window passed in.
    calls.push_back("engine OLEDragDrop " + (data.files.empty() ? "" : data.files[0]) + " " +
                    std::to_string(effect));
    // The effect written back here is what sendDrop returns to the sender.
    effect = win::dropeffect::Copy;
    return 0;
  }
  int32_t OLEDragOver(win::DataObject& data, int32_t& effect, int16_t, int16_t, float, float,
                      int16_t state, const std::string&, int32_t) override {
    calls.push_back("engine OLEDragOver " + data.text + " " + std::to_string(state));
    // Move is written back and returned by sendDragOver.
    effect = win::dropeffect::Move;
    return 0;
  }
  std::any Universalereignis(const std::string& name, const EventArgs& values) override {
    std::string given;
    // One mark per slot: x for a value, - for an empty any; the expected strings show ten slots.
    for (const std::any& v : values) given += v.has_value() ? "x" : "-";
    calls.push_back("engine Universalereignis " + name + " " + given);
    return {};
  }
};

class SceneWindowRelay : public ::testing::Test {
 protected:
  SceneWindowRelay() {
    // Every relayed call carries this name and index as MIXER#3.
    window.SetIndex("MIXER", 3);
    window.SetApplicationMaster(&engine);
    // Left 100, top 50, width 200, height 80; CheckRect later reads the right edge as 300.
    window.PlaceOnTop(100, 50, 200, 80);
  }
  std::vector<std::string> Taken() {
    // Engine calls come before sink calls, so the order between the two is not kept; both lists
    // are cleared for the next check.
    std::vector<std::string> all = engine.calls;
    all.insert(all.end(), sink.calls.begin(), sink.calls.end());
    engine.calls.clear();
    sink.calls.clear();
    return all;
  }
  RecordingEngine engine;
  RecordingSink sink;
  RQSceneWindow window;
};

TEST_F(SceneWindowRelay, MouseReachesTheEngineRoundedAndTheSinkUnrounded) {
  const int32_t w = window.hWnd();
  // Before ActivateEvents only the engine hears the click; 10.5 becomes 10 and 20.5 becomes 20.
  win::sendMouse(w, win::msg::LButtonDown, 10.5f, 20.5f);
  EXPECT_EQ(Taken(), std::vector<std::string>{"engine mausDown 1 0 10,20 MIXER#3"});

  window.ActivateEvents();
  win::sendMouse(w, win::msg::LButtonDown, 10.5f, 21.5f);  // no sink yet: the engine alone
  // 21.5 becomes 22, and later 11.5 becomes 12: halves go to the even neighbour.
  EXPECT_EQ(Taken(), std::vector<std::string>{"engine mausDown 1 0 10,22 MIXER#3"});

  engine.SetComObject(&sink);
  // Control arrives as shift 2 on the down; the up carries 0.
  win::sendMouse(w, win::msg::RButtonDown, 10.5f, 20.5f, win::shift::Control);
  win::sendMouse(w, win::msg::MouseMove, 11.25f, 20.5f);
  win::sendMouse(w, win::msg::RButtonUp, 11.5f, 20.5f);
  // The engine gets the down and the up but not the move; the sink gets all three with the exact
  // coordinates.
  EXPECT_EQ(Taken(), (std::vector<std::string>{
                         "engine mausDown 2 2 10,20 MIXER#3", "engine MausUp 2 0 12,20 MIXER#3",
                         "mausDown 2 2 10.5,20.5 MIXER#3", "MausMove 0 0 11.25,20.5 MIXER#3",
                         "MausUp 2 0 11.5,20.5 MIXER#3"}));
  // After deactivation the sink hears nothing and the move reaches no one, yet the engine still
  // gets the button up.
  window.DeActivateEvents();
  win::sendMouse(w, win::msg::MouseMove, 1, 1);
  win::sendMouse(w, win::msg::LButtonUp, 1, 1);
  EXPECT_EQ(Taken(), std::vector<std::string>{"engine MausUp 1 0 1,1 MIXER#3"});
}

TEST_F(SceneWindowRelay, KeysDropsAndGenericEventsPassOnlyWhenAllowed) {
  const int32_t w = window.hWnd();
  // Shift arrives as 1 and key A as 65.
  win::sendKey(w, win::vk::KeyA, win::shift::Shift, true);
  win::sendKey(w, win::vk::KeyA, 0, false);
  win::DataObject files;
  files.files = {"/tmp/a.wav"};
  // Before ActivateDragEvents a drop returns effect 0 and reaches no one; the generic event is
  // dropped too.
  EXPECT_EQ(win::sendDrop(w, files, 5, 6, win::dropeffect::Copy | win::dropeffect::Move), 0);
  window.Universalereignis("Hello", {int32_t{1}});
  EXPECT_EQ(Taken(), (std::vector<std::string>{"engine KeyDown 65 1", "engine KeyUp 65 0"}));

  window.ActivateDragEvents();
  window.ActivateUniversalEvents();
  EXPECT_TRUE(window.DoYouSendDragEvents());
  EXPECT_EQ(win::sendDrop(w, files, 5, 6, win::dropeffect::Copy | win::dropeffect::Move),
            win::dropeffect::Copy);  // the effect the engine wrote back
  win::DataObject text;
  text.text = "hi";
  text.hasText = true;
  // One drag-over send reaches the engine twice, with states 0 and 2.
  EXPECT_EQ(win::sendDragOver(w, text, 5, 6, win::dropeffect::Copy | win::dropeffect::Move),
            win::dropeffect::Move);
  // With no values given, all ten slots arrive empty.
  window.Universalereignis("Hello");
  window.Universalereignis("Hello", {int32_t{1}, std::any(), int32_t{3}});
  EXPECT_EQ(Taken(), (std::vector<std::string>{"engine OLEDragDrop /tmp/a.wav 3",
                                               "engine OLEDragOver hi 0", "engine OLEDragOver hi 2",
                                               "engine Universalereignis Hello ----------",
                                               "engine Universalereignis Hello x---------"}));
}

TEST_F(SceneWindowRelay, ABlockedWindowRelaysNothingYetAFreeMoveableOneRises) {
  window.freeMoveable = true;
  // Every switch is on and a sink is set, so the empty record below comes from the block alone.
  window.ichDarfNichtSenden = true;
  window.ActivateEvents();
  window.ActivateDragEvents();
  window.ActivateUniversalEvents();
  engine.SetComObject(&sink);
  // The batch holds 3 before 5.
  engine.sceneBatch.Add(3, "3");
  engine.sceneBatch.Add(5, "5");
  const int32_t w = window.hWnd();
  win::sendMouse(w, win::msg::LButtonDown, 10, 10);
  win::sendMouse(w, win::msg::LButtonUp, 10, 10);
  win::sendKey(w, win::vk::Space, 0, true);
  win::sendKey(w, win::vk::Space, 0, false);
  win::DataObject files;
  files.files = {"/tmp/a.wav"};
  EXPECT_EQ(win::sendDrop(w, files, 5, 6, win::dropeffect::Copy), 0);
  window.Universalereignis("Hello", {int32_t{1}});
  EXPECT_TRUE(Taken().empty());
  ASSERT_EQ(engine.sceneBatch.Count(), 2);
  // At counts from 1 here: scene 3 moved from first to last.
  EXPECT_EQ(*engine.sceneBatch.At(2), 3);  // the clicked scene is now the topmost
}

TEST_F(SceneWindowRelay, CheckRectLeavesTheFirstColumnOutAndTakesTheOneAfterIn) {
  // Never measured: the first check measures the window.
  EXPECT_FALSE(window.CheckRect(100, 60));
  // PlaceOnTop gave left 100 and right 300, and vertically 50 to 130.
  EXPECT_EQ(window.GetMyLeft(), 100);
  EXPECT_EQ(window.GetMyRight(), 300);
  // Together these cases show the rule left < x <= right and top < y <= bottom: 300 and 130 are
  // inside, 100 and 50 are not.
  EXPECT_TRUE(window.CheckRect(300, 60));
  EXPECT_TRUE(window.CheckRect(101, 51));
  EXPECT_FALSE(window.CheckRect(150, 50));
  EXPECT_TRUE(window.CheckRect(150, 130));
  EXPECT_FALSE(window.CheckRect(301, 60));
}

TEST_F(SceneWindowRelay, PictureBoxesLoadOnceAndTheFrameEdgesAreOnePixel) {
  window.UnloadPictureBoxes();  // nothing loaded: only the flag
  EXPECT_FALSE(window.PictureBoxesLoaded());
  window.LoadPictureBoxes();
  // The handle identifies the first box, so a reload can be told from a kept box.
  const int32_t first = window.Picture1(1)->handle();
  window.LoadPictureBoxes();
  // A second load keeps the existing boxes.
  EXPECT_EQ(window.Picture1(1)->handle(), first);
  // All ten boxes are children of the scene window.
  for (int32_t i = 1; i <= 10; ++i) EXPECT_EQ(window.Picture1(i)->parent(), window.hWnd());
  // Box 7, the frame's left edge, is one pixel wide; box 8, the top edge, one pixel high.
  EXPECT_EQ(window.Picture1(7)->geometry().width(), 1);
  EXPECT_EQ(window.Picture1(8)->geometry().height(), 1);
  // The frame edges stay hidden until a frame is drawn.
  EXPECT_FALSE(window.Picture1(9)->isVisible());
  window.UnloadPictureBoxes();
  // After unloading, Picture1 returns nullptr and the loaded flag is cleared.
  EXPECT_EQ(window.Picture1(1), nullptr);
  EXPECT_FALSE(window.PictureBoxesLoaded());
}

}  // namespace
}  // namespace korvan::test
