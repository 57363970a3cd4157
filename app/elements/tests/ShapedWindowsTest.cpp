// The two shaped windows: Shapy passes presses and releases on to the engine
// in its button's scene coordinates; FreeShape turns a press or a left drag
// into a move of its slider with the knob's centre under the mouse.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "elements/ShapedWindows.h"
#include "elements/buttons/RQButton.h"
#include "elements/buttons/TimeAndTuneForm.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/elementbridge/RQInterface.h"
#include "testsupport/FakeSkinEngine.h"
#include "window/Message.h"
#include "window/Window.h"

namespace korvan::test {
namespace {

using Log = std::vector<std::string>;
namespace win = platform::win;

// Records the slider calls of a panel.
class RecordingPanel : public SliderTarget {
 public:
  // Records the shift the knob is asked for on a press as To dx,dy #index, the index being the
  // shape's myindex.
  void SetSliderTo(int32_t x, int32_t y, int32_t index) override {
    calls.push_back("To " + std::to_string(x) + "," + std::to_string(y) + " #" +
                    std::to_string(index));
  }
  void SetSliderToMove(int32_t x, int32_t y, int32_t index) override {
    calls.push_back("Move " + std::to_string(x) + "," + std::to_string(y) + " #" +
                    std::to_string(index));
  }
  Log calls;
};

// The fake engine that also records releases.
class ReleaseEngine : public testsupport::FakeSkinEngine {
 public:
  int32_t ElementMausUp(int16_t button, int16_t shift, float x, float y, const std::string& scene,
                        int32_t sceneIndex, int32_t element) override {
    // std::to_string of a float gives six decimals, so a release at 102 shows as 102.000000.
    calls.push_back("ElementMausUp " + std::to_string(button) + " " + std::to_string(x) + " " +
                    std::to_string(y) + " " + scene + " " + std::to_string(sceneIndex) + " " +
                    std::to_string(element));
    return 0;
  }
};

class ShapedWindows : public ::testing::Test {
 protected:
  ShapedWindows() {
    // Scene MAIN has index 3, which Shapy's reports carry after the scene name.
    engine.scenes = {{"MAIN", 3}};
    bridge.SetAppMaster(&engine);
  }
  FreeShape& Shape(int32_t width, int32_t height) {
    shape = std::make_unique<FreeShape>();
    shape->Create(nullptr, &bridge, 7, 40, 50, width, height);
    // myindex is the slider number that every panel call ends with, here #2.
    shape->myindex = 2;
    // Slider calls go to the recording panel instead of a real form.
    shape->SetParentForm(&panel);
    return *shape;
  }
  ReleaseEngine engine;
  RQInterface bridge;
  RecordingPanel panel;
  std::unique_ptr<FreeShape> shape;
};

TEST_F(ShapedWindows, APressPutsTheKnobsCentreUnderTheMouseRoundingHalvesToEven) {
  struct Case {
    int32_t width, height;
    float x, y;
    const char* call;
  };
  // The shift is the mouse minus half the size, halves rounded to even: 10 - 10 = 0; 3 - 7.5 =
  // -4.5 gives -4; 4 - 7.5 = -3.5 also gives -4; 12.5 - 10 = 2.5 gives 2 and 13.5 - 10 = 3.5 gives
  // 4.
  for (const Case& c : {Case{20, 20, 10, 10, "To 0,0 #2"}, Case{20, 20, 0, 0, "To -10,-10 #2"},
                        Case{15, 15, 3, 3, "To -4,-4 #2"}, Case{15, 15, 4, 4, "To -4,-4 #2"},
                        Case{20, 20, 12.5f, 13.5f, "To 2,4 #2"}}) {
    panel.calls.clear();
    Shape(c.width, c.height).Form_MouseDown(2, 0, c.x, c.y);
    EXPECT_EQ(panel.calls, Log{c.call}) << c.x << "," << c.y;
  }
}

TEST_F(ShapedWindows, OnlyALeftDragMovesAndNothingWhileNoTouch) {
  FreeShape& s = Shape(20, 20);
  // Only button 1 exactly drags: 15 - 10 = 5 and 5 - 10 = -5 give Move 5,-5, while buttons 2, 3
  // and 0 add nothing.
  s.Form_MouseMove(1, 0, 15, 5);
  s.Form_MouseMove(2, 0, 15, 5);  // right
  s.Form_MouseMove(3, 0, 15, 5);  // left and right
  s.Form_MouseMove(0, 0, 15, 5);  // none
  EXPECT_EQ(panel.calls, Log{"Move 5,-5 #2"});
  s.NoTouch = true;
  // With NoTouch set, neither the press nor the drag reaches the panel.
  s.Form_MouseDown(1, 0, 0, 0);
  s.Form_MouseMove(1, 0, 0, 0);
  EXPECT_EQ(panel.calls.size(), 1u);
  // The window's own messages take the same road.
  s.NoTouch = false;
  win::Message press{win::msg::LButtonDown};
  press.button = 1;
  press.x = 20, press.y = 20;
  // The window's press runs the same path as Form_MouseDown: 20 - 10 = 10 on each axis.
  s.window()->send(press);
  EXPECT_EQ(panel.calls.back(), "To 10,10 #2");
  // After the release nothing reaches the panel.
  s.UnloadAll();
  s.Form_MouseDown(1, 0, 0, 0);
  EXPECT_EQ(panel.calls.size(), 2u);
}

TEST_F(ShapedWindows, FreeShapeMovesTheRealSliderPanel) {
  RQCommon pad;
  pad.BWidth = 100, pad.BHeight = 200;
  TimeAndTuneForm form;
  form.Create(&pad, &bridge, nullptr, 4, 1);
  form.CreateSlider(1, 45, 95, 10, 10);
  FreeShape s;
  s.Create(&pad, &bridge, 4, 45, 95, 10, 10);
  s.myindex = 1;
  s.SetParentForm(&form);
  // Pressing the centre, 5 - 5 = 0, leaves the slider at (45, 95).
  s.Form_MouseDown(1, 0, 5, 5);
  EXPECT_EQ(form.SliderRect(1), platform::gfx::Rect::sized(45, 95, 10, 10));
  // Pressing the corner shifts it by -5 on each axis, to (40, 90), so the real panel moves the
  // slider by the shift rather than to it.
  s.Form_MouseDown(1, 0, 0, 0);
  EXPECT_EQ(form.SliderRect(1), platform::gfx::Rect::sized(40, 90, 10, 10));
  form.UnloadAll();
}

TEST_F(ShapedWindows, ShapyPassesPressesOnInItsButtonsSceneCoordinates) {
  RQButton button;
  button.BName = "MA_PLAY";
  button.scene = "MAIN";
  button.BLeft = 100, button.BTop = 50, button.BWidth = 40, button.BHeight = 20;
  Shapy shapy;
  // Create lays the window over the button's rectangle and leaves it hidden.
  shapy.Create(&button, &bridge, 9);
  EXPECT_EQ(shapy.window()->geometry(), platform::gfx::Rect::sized(100, 50, 40, 20));
  EXPECT_FALSE(shapy.window()->isVisible());
  // The press becomes scene coordinates by adding the button's corner: (100 + 3, 50 + 4) = (103,
  // 54), sent with scene MAIN, index 3 and element 9.
  shapy.Form_MouseDown(1, 0, 3, 4);
  shapy.Form_MouseUp(1, 0, 2.5f, 3.5f);
  win::Message move{win::msg::MouseMove};
  // The mouse move adds no call; only the key reaches the engine, as KeyDown 32 0.
  shapy.window()->send(move);
  win::Message key{win::msg::KeyDown, 0x20};
  shapy.window()->send(key);
  // Halves round to even: (2.5, 3.5) is (2, 4).
  EXPECT_EQ(engine.calls, (Log{"ElementMausDown 1 0 103 54 MAIN 3 9",
                               "ElementMausUp 1 102.000000 54.000000 MAIN 3 9", "KeyDown 32 0"}));
  shapy.UnloadAll();
  // After UnloadAll presses are dropped, so the log keeps its three calls.
  shapy.Form_MouseDown(1, 0, 3, 4);
  EXPECT_EQ(engine.calls.size(), 3u);
}

}  // namespace
}  // namespace korvan::test
