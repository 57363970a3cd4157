// Scene operations: modal scenes, free scenes on top, frames through a
// recording scene window, the centring offset and the quicktip switches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SurfaceSupport.h"
#include "gfx/Types.h"

namespace korvan::test {
namespace {

// A scene window whose frame members record their arguments and write a
// rectangle back.
class FrameWindow : public RQSceneWindow {
 public:
  // The eight arguments of the last StartFrame call, in call order.
  std::vector<int32_t> started;
  void StartFrame(int32_t x, int32_t y, int32_t l, int32_t r, int32_t t, int32_t b, int32_t w,
                  int32_t h) override {
    started = {x, y, l, r, t, b, w, h};
  }
  // Fixed values written through the references show whether the engine hands this window's
  // rectangle back to its caller.
  void HideFrame(int32_t& l, int32_t& t, int32_t& r, int32_t& b) override {
    l = 5, t = 6, r = 70, b = 80;
  }
};

class SceneOperations : public Surface {
 protected:
  void SetUp() override {
    // AddScene returns the new scene's index; the asserts pin 1, 2 and 3 as the indices used by
    // every test below.
    ASSERT_EQ(AddScene("MAIN", 100, 50, 800, 600), 1);
    ASSERT_EQ(AddScene("MIXER", 10, 20, 300, 200), 2);
    ASSERT_EQ(AddScene("BOX", 30, 40, 100, 100), 3);
  }
  std::vector<bool> Blocked() {
    std::vector<bool> blocked;
    // ichDarfNichtSenden is the per-window block; entry i of the result belongs to scene i + 1.
    for (int32_t i = 1; i <= 3; ++i) blocked.push_back(Window(i).ichDarfNichtSenden);
    return blocked;
  }
};

TEST_F(SceneOperations, TheModalSceneAloneSendsUntilTheReset) {
  // Making scene 2 modal blocks every other scene and leaves it free.
  engine.Scene_SetSceneModal(2);
  EXPECT_EQ(Blocked(), (std::vector<bool>{true, false, true}));
  engine.Scene_SetSceneModal(3);  // no reset between: 3 still answers
  EXPECT_EQ(Blocked(), (std::vector<bool>{true, true, false}));
  engine.Scene_ResetSceneModal();
  EXPECT_EQ(Blocked(), (std::vector<bool>{false, false, false}));
}

TEST_F(SceneOperations, FreeScenesTakeAlwaysOnTopAndComeToTheEndOfTheBatch) {
  Window(2).Free = true;
  // A free scene accepts the flag and returns 1; a scene that is not free returns -1 and keeps its
  // state.
  EXPECT_EQ(engine.SetAlwaysOnTopState(2, true), 1);
  EXPECT_TRUE(Window(2).alwaysOnTop);
  EXPECT_EQ(engine.SetAlwaysOnTopState(3, true), -1);
  EXPECT_FALSE(Window(3).alwaysOnTop);
  EXPECT_EQ(engine.SetAlwaysOnTopState(9, true), 1);  // outside the table

  // The batch starts in the order 2, 3, 1.
  for (int32_t i : {2, 3, 1}) engine.sceneBatch.Add(i, std::to_string(i));
  engine.m_shownScenes.Add(2, "2");
  engine.Scene_SetFreeSceneOnTop(2);  // shown, not moveable
  EXPECT_EQ(IndexItems(engine.sceneBatch), (std::vector<int32_t>{2, 3, 1}));
  Window(2).freeMoveable = Window(3).freeMoveable = true;
  engine.Scene_SetFreeSceneOnTop(3);  // moveable, not shown
  EXPECT_EQ(IndexItems(engine.sceneBatch), (std::vector<int32_t>{2, 3, 1}));
  engine.Scene_SetFreeSceneOnTop(2);
  // Only a scene that is both shown and free moveable moves, to the end of the batch, the topmost
  // place.
  EXPECT_EQ(IndexItems(engine.sceneBatch), (std::vector<int32_t>{3, 1, 2}));
}

TEST_F(SceneOperations, FramesPassTheirEdgesAndTheStopWritesTheRectangleBack) {
  auto window = std::make_unique<FrameWindow>();
  FrameWindow& frame = *window;
  // In slot 2 the recording window receives the engine's frame calls for scene 2; the vector now
  // owns it and frame is only a reference.
  engine.m_sceneWindows[2] = std::move(window);
  engine.Scene_StartFrame(2, 10, 20);
  // The short form passes -1 for every lock edge and both fixed extents, the value meaning none
  // given.
  EXPECT_EQ(frame.started, (std::vector<int32_t>{10, 20, -1, -1, -1, -1, -1, -1}));
  engine.Scene_StartFrame2(2, 10, 20, 1, 2, 3, 4, 50, 60);
  EXPECT_EQ(frame.started, (std::vector<int32_t>{10, 20, 1, 2, 3, 4, 50, 60}));
  int32_t l = 0, t = 0, r = 0, b = 0;
  engine.Scene_StopFrame(2, l, t, r, b);
  EXPECT_EQ((std::vector<int32_t>{l, t, r, b}), (std::vector<int32_t>{5, 6, 70, 80}));
  l = -7;
  engine.Scene_StopFrame(0, l, t, r, b);  // no window: nothing written
  EXPECT_EQ(l, -7);
}

TEST_F(SceneOperations, TwipsReadTheWindowAsItIsAndTheResetPutsItBackOnTop) {
  // In pixels: left 100, top 30, width 310, height 220.
  Window(2).Window().setGeometry(100, 30, 310, 220);  // moved and sized by the user
  Window(3).Window().raise();
  // At 15 twips per pixel: 100 * 15 = 1500, 30 * 15 = 450, 310 * 15 = 4650, 220 * 15 = 3300.
  EXPECT_EQ(engine.Scene_GetSceneLeft(2), 1500);
  EXPECT_EQ(engine.Scene_GetSceneTop(2), 450);
  EXPECT_EQ(engine.Scene_GetSceneWidth(2), 4650);
  EXPECT_EQ(engine.Scene_GetSceneHeight(2), 3300);
  for (const int32_t outside : {0, 9}) {
    EXPECT_EQ(engine.Scene_GetSceneLeft(outside) + engine.Scene_GetSceneTop(outside) +
                  engine.Scene_GetSceneWidth(outside) + engine.Scene_GetSceneHeight(outside),
              0);
    engine.Scene_ResetScenePos(outside);  // harmless
  }
  engine.Scene_ResetScenePos(2);
  // The reset restores the described geometry given to AddScene for MIXER: 10, 20, 300 by 200.
  EXPECT_EQ(Window(2).Window().geometry(), platform::gfx::Rect::sized(10, 20, 300, 200));
  // Read from the window after the reset: 10 pixels * 15 = 150 twips.
  EXPECT_EQ(engine.Scene_GetSceneLeft(2), 150);
}

TEST_F(SceneOperations, DescribedPositionsTheCentringOffsetAndTheQuicktipSwitches) {
  // These read the scene description in pixels, not the window; an unknown index gives 0.
  EXPECT_EQ(engine.GetSceneLeft(2), 10);
  EXPECT_EQ(engine.GetSceneTop(3), 40);
  EXPECT_EQ(engine.GetSceneLeft(9), 0);
  engine.m_twipsPerPixelY = 15;
  engine.m_centerOffsetY = 0;
  EXPECT_EQ(engine.GetCenterY(), 0);  // not on the black background
  // (1024 - 960) / 2 = 32 pixels, stored as 32 * 15 = 480 twips; GetCenterY divides by
  // m_twipsPerPixelY and returns 32.
  engine.m_centerOffsetY = (1024 - 960) / 2 * 15;
  EXPECT_EQ(engine.GetCenterY(), 32);
  engine.m_twipsPerPixelX = 0;
  EXPECT_EQ(engine.GetCenterX(), 0);  // no divisor yet

  // The switch is inverted: disabling sets the lock, enabling clears it.
  engine.Enable_QuicktipsIntern(false);
  EXPECT_TRUE(engine.m_quicktipLockIntern);
  engine.Enable_QuicktipsIntern(true);
  EXPECT_FALSE(engine.m_quicktipLockIntern);

  engine.FreeQuicktip_Show("First", 200, 300);
  engine.FreeQuicktip_Show("Second", 200, 300);  // the first closes
  ASSERT_TRUE(engine.m_quicktipForm);
  EXPECT_TRUE(engine.m_quicktipForm->Visible());
  engine.FreeQuicktip_Hide();
  // A second hide with no tip open does nothing and leaves m_quicktipForm empty.
  engine.FreeQuicktip_Hide();
  EXPECT_FALSE(engine.m_quicktipForm);
}

// The offset comes from a real start on the default skin: its main scene is
// 960 pixels high, centred on a 1024-pixel screen only on black.
TEST(CentringOffset, OnBlackTheMainSceneSitsHalfTheSpareHeightDown) {
  for (const bool onblack : {true, false}) {
    SCOPED_TRACE(onblack);
    AppCopy app;
    TestEngine engine;
    engine.SetFlags("Nointro");
    // The second argument of Start chooses the black background.
    ASSERT_EQ(engine.Start(app.Path(), onblack), 0);
    engine.SetScene(engine.GetSceneIndex("MAIN"));
    // Only on black is the main scene moved down by half the spare height; horizontally there is
    // never an offset.
    EXPECT_EQ(engine.GetCenterY(), onblack ? 32 : 0);
    EXPECT_EQ(engine.GetCenterX(), 0);
  }
}

}  // namespace
}  // namespace korvan::test
