// Showing and painting scenes on the fixture skin: which scenes a screen
// shows and where each window goes, free and free-moveable children, encoded
// children, on-black centring, closing open lists, loading pictures in
// picture-block mode, paint layers and the persistence file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "FixtureSkinSupport.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/windows/Hintergrund.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"

namespace korvan::test {
namespace {

namespace gfx = platform::gfx;

using Scenes = std::vector<int32_t>;

TEST(SetScene, ShowsTheParentAndItsChildrenEachInTheWindowItGoesInto) {
  FixtureEngine f;
  TestEngine& e = f.engine;
  EXPECT_EQ(e.SetScene(5, {9, 2}), 0);
  // The parent leads both lists and the children follow as 2, 9, although 9 was passed first.
  // sceneBatch holds the same scenes as m_shownScenes.
  EXPECT_EQ(IndexItems(e.m_shownScenes), (Scenes{5, 2, 9}));
  EXPECT_EQ(IndexItems(e.sceneBatch), (Scenes{5, 2, 9}));
  EXPECT_EQ(e.m_parentScene, 5);
  const int32_t background = e.m_hintergrund->hWnd();
  EXPECT_EQ(f.Window(5).Window().parent(), background);
  EXPECT_EQ(f.Window(5).parent_Hwnd, background);
  EXPECT_TRUE(e.m_hintergrund->Visible());
  for (int32_t child : {2, 9}) {
    RQSceneWindow& w = f.Window(child);
    EXPECT_EQ(w.Window().parent(), f.Window(5).hWnd()) << child;
    EXPECT_EQ(w.parent_Hwnd, f.Window(5).hWnd()) << child;
    EXPECT_TRUE(w.Visible()) << child;
    EXPECT_TRUE(w.PictureBoxesLoaded()) << child;
  }
  // Rect is left, top, right, bottom, so S9 is 100 x 80 at 20, 300.
  EXPECT_EQ(f.Window(9).Window().geometry(), (gfx::Rect{20, 300, 120, 380}));
  // Every scene not named in the call stays hidden.
  for (int32_t other : {1, 3, 4, 6, 7, 8, 10, 11, 12}) EXPECT_FALSE(f.Window(other).Visible());

  // The next screen hides, unloads and detaches what it does not show; a
  // child equal to the parent is the parent itself.
  e.SetScene(5, {5, 2});
  // Scene 9 leaves the list, and naming 5 as a child does not list it twice.
  EXPECT_EQ(IndexItems(e.m_shownScenes), (Scenes{5, 2}));
  EXPECT_FALSE(f.Window(9).Visible());
  EXPECT_FALSE(f.Window(9).PictureBoxesLoaded());
  // A parent of 0 means the window is detached from every other window.
  EXPECT_EQ(f.Window(9).Window().parent(), 0);
  EXPECT_EQ(f.Window(5).Window().parent(), background);
}

// The engine reads 20009 as child 9 placed in scene 2. It writes the plain 9 back into the vector
// it was given.
TEST(SetScene, AnEncodedChildGoesIntoTheSceneItNamesAndComesBackDecoded) {
  FixtureEngine f;
  RQAppMaster2::SceneChildren children{2, 20009};
  f.engine.SetScene(5, children);
  EXPECT_EQ(children[0], 2);
  EXPECT_EQ(children[1], 9);
  EXPECT_EQ(f.Window(9).Window().parent(), f.Window(2).hWnd());
  EXPECT_EQ(IndexItems(f.engine.m_shownScenes), (Scenes{5, 2, 9}));
}

TEST(SetScene, IndicesNamingNoSceneShowNothingThere) {
  FixtureEngine f;
  // The first two indices are encoded but name no scene that can be shown, and 77 names no scene
  // at all. The first entry is still rewritten to 2, yet scene 2 stays hidden.
  RQAppMaster2::SceneChildren children{990002, 30099, 77, 3};
  f.engine.SetScene(5, children);
  EXPECT_EQ(children[0], 2);
  EXPECT_EQ(IndexItems(f.engine.m_shownScenes), (Scenes{5, 3}));  // the free S3 needs no parent
  EXPECT_FALSE(f.Window(2).Visible());
  // A parent that names no scene shows nothing and hides what the previous call showed, S3
  // included.
  f.engine.SetScene(99, {2});
  for (int32_t scene = 1; scene <= 12; ++scene) EXPECT_FALSE(f.Window(scene).Visible()) << scene;
}

TEST(SetScene, FreeChildrenStayWhereTheyAreFreeMoveableOnesKeepTheirPlace) {
  FixtureEngine f;
  // S3 is a free scene: it keeps its own geometry and stays unparented.
  const gfx::Rect free = f.Window(3).Window().geometry();
  f.engine.SetScene(5, {3, 4});
  EXPECT_TRUE(f.Window(3).Visible());
  EXPECT_EQ(f.Window(3).Window().parent(), 0);
  EXPECT_EQ(f.Window(3).Window().geometry(), free);

  f.Window(4).Window().move(77, 88);  // the user dragged it
  f.Window(4).Window().resize(10, 10);
  // S4 is free-moveable. The dragged place 77, 88 survives, but the 10 x 10 size does not and
  // returns to 120 x 90, and the window is put inside scene 5.
  f.engine.SetScene(5, {4});
  EXPECT_EQ(f.Window(4).Window().geometry(), (gfx::Rect{77, 88, 77 + 120, 88 + 90}));
  EXPECT_EQ(f.Window(4).Window().parent(), f.Window(5).hWnd());
}

TEST(SetScene, OpenListsCloseWithoutAnEventAndContextWindowsClose) {
  FixtureEngine f;
  TestEngine& e = f.engine;
  RecordingSink sink;
  e.SetComObject(&sink);
  const int32_t combo = e.Index("C_Combo");
  // Registers the combo as an open list, keyed by its index written as text.
  e.m_openListColl.Add(combo, std::to_string(combo));
  auto context = std::make_shared<int>(1);
  // The weak pointer expires only when the collection lets go of the last owner of the context
  // object.
  const std::weak_ptr<int> watch = context;
  e.m_interfaceObject->activeContextFormColl->Add(std::any(std::move(context)));
  e.SetScene(6);
  EXPECT_EQ(e.m_openListColl.Count(), 0);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(e.m_interfaceObject->activeContextFormColl->Count(), 0);
  // No call that reached the sink starts with RQBefehl, so closing the list raised no command.
  for (const std::string& call : sink.calls) EXPECT_NE(call.rfind("RQBefehl", 0), 0u) << call;
}

TEST(SetScene, OnBlackCentresTheParentOnTheScreen) {
  FixtureEngine f(ScreenMetrics{1024, 768, 15, 15});  // the 1024 tier: S12 is 800 x 480 at 40, 0
  f.engine.SetScene(12);
  // (1024 − 800) / 2 = 112 and (768 − 480) / 2 = 144 pixels. At 15 twips per pixel these give 1680
  // and 2160.
  EXPECT_EQ(f.engine.m_centerOffsetX, 1680);
  EXPECT_EQ(f.engine.m_centerOffsetY, 2160);
  // The centring offset is added to the scene's own x of 40; its y of 0 leaves 144.
  EXPECT_EQ(f.Window(12).Window().geometry(),
            (gfx::Rect{112 + 40, 144, 112 + 40 + 800, 144 + 480}));
  EXPECT_EQ(f.Window(12).Window().parent(), f.engine.m_hintergrund->hWnd());
}

// The first LoadSources call loads every scene, sets the scene argument to 0 and writes
// data00.bin. Once m_grafikBlockLoaded is set, a later call leaves the argument at 1 and does not
// write the removed block again.
TEST(LoadSources, BlockModeWithoutABlockLoadsEverySceneAndWritesTheBlockOnce) {
  AppCopy app;
  TestEngine e;
  e.SetFlags("Nointro Grafikblockbearbeitung");
  ASSERT_EQ(e.Start(app.Path()), 0);
  const std::string block = app.TierFolder() + "data00.bin";
  ASSERT_FALSE(std::filesystem::exists(block));
  int32_t scene = 1;
  e.LoadSources(scene);
  EXPECT_EQ(scene, 0);
  EXPECT_TRUE(std::filesystem::exists(block));
  EXPECT_TRUE(e.m_grafikBlockLoaded);

  std::filesystem::remove(block);
  scene = 1;
  e.LoadSources(scene);
  EXPECT_EQ(scene, 1);
  EXPECT_FALSE(std::filesystem::exists(block));
}

TEST(PaintScene, LaterLayersPaintOverEarlierOnesAndUnknownOrderWordsNotAtAll) {
  FixtureEngine f;
  TestEngine& e = f.engine;
  int32_t scene = 10;
  // Scene 10's pictures are loaded before it is painted.
  e.LoadSources(scene);
  e.PaintScene(0);  // nothing
  e.PaintScene(10);
  const gfx::Canvas& canvas = f.Window(10).Surface().canvas();
  // Each probe point lies under one, two or three overlapping layers, so the colour there shows
  // which layer was painted last.
  EXPECT_EQ(canvas.pixel(10, 10), 0x0000FFu);  // FIRST
  EXPECT_EQ(canvas.pixel(30, 30), 0x00FF00u);  // SECOND over FIRST
  EXPECT_EQ(canvas.pixel(50, 50), 0xFF0000u);  // LAST, described first, over SECOND
  EXPECT_EQ(canvas.pixel(90, 90), RQSceneWindow::kFrameColour);  // "behind" is no layer

  // The persistence scopes go to the skin's persistence file.
  EXPECT_EQ(e.PersistenzSchreiben(), 1);
  EXPECT_TRUE(std::filesystem::exists(f.skin.File("persistence.ini")));
}

}  // namespace
}  // namespace korvan::test
