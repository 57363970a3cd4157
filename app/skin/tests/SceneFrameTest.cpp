// The rubber-band frame on a real scene window: where it may start, how the
// pointer drags it inside its lock rectangle, the borders it reports, its
// outline and the rectangle it ends with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/RQAppMaster2.h"
#include "skin/scenes/RQSceneWindow.h"
#include "window/Message.h"
#include "window/Window.h"
#include "window/events/Synthetic.h"

namespace korvan {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;

// Writes down the generic events the window reports.
class FrameEngine : public RQAppMaster2 {
 public:
  std::vector<std::string> events;
  std::any Universalereignis(const std::string& name, const EventArgs& values) override {
    events.push_back(name);
    return {};
  }
};

struct Box {
  int32_t left, top, right, bottom;
  bool operator==(const Box&) const = default;
};

class FrameWindow : public ::testing::Test {
 protected:
  FrameWindow() {
    window.SetIndex("MAIN", 1);
    window.SetApplicationMaster(&engine);
    window.PlaceOnTop(0, 0, 400, 300);
    window.SetVisible(true);
    window.LoadPictureBoxes();
  }
  void Move(float x, float y) { win::sendMouse(window.hWnd(), win::msg::MouseMove, x, y); }
  Box Hide() {
    Box b{-1, -1, -1, -1};
    window.HideFrame(b.left, b.top, b.right, b.bottom);
    return b;
  }
  // The four edges: left, top, right, bottom.
  std::vector<gfx::Rect> Outline() {
    std::vector<gfx::Rect> edges;
    for (int32_t i = 7; i <= 10; ++i) edges.push_back(window.Picture1(i)->geometry());
    return edges;
  }
  FrameEngine engine;
  RQSceneWindow window;
};

TEST_F(FrameWindow, StartsOnlyInsideItsLockRectangle) {
  const struct {
    int32_t x, y, left, right, top, bottom;
    bool starts;
  } cases[] = {
      {300, 50, 100, 300, 20, 200, true},    // on the right bound
      {301, 50, 100, 300, 20, 200, false},   // one pixel right of it
      {150, 200, 100, 300, 20, 200, true},   // on the bottom bound
      {150, 201, 100, 300, 20, 200, false},  //
      {399, 299, -1, -1, -1, -1, true},      // -1: the window's edges
      {401, 10, -1, -1, -1, -1, false},      //
      {150, 50, 300, 100, 20, 200, false},   // inside out: holds no point
      {150, 50, 100, 300, 200, 20, false},
  };
  for (const auto& c : cases) {
    window.StartFrame(c.x, c.y, c.left, c.right, c.top, c.bottom);
    EXPECT_EQ(window.FrameActive(), c.starts) << c.x << "," << c.y;
    Hide();
  }
  window.ichDarfNichtSenden = true;  // a blocked window starts none
  window.StartFrame(150, 50, -1, -1, -1, -1);
  EXPECT_FALSE(window.FrameActive());
}

TEST_F(FrameWindow, ClampsToTheLimitsAndReportsEachBorderHit) {
  window.StartFrame(150, 50, 100, 300, 20, 200);
  Move(50, 80);
  Move(60, 80);
  EXPECT_EQ(engine.events, (std::vector<std::string>{"FrameLeftBorderHit", "FrameLeftBorderHit"}));
  engine.events.clear();
  Move(350, 250);  // a corner: two borders at once
  EXPECT_EQ(engine.events,
            (std::vector<std::string>{"FrameRightBorderHit", "FrameBottomBorderHit"}));
  engine.events.clear();
  Move(200, 10);
  EXPECT_EQ(engine.events, std::vector<std::string>{"FrameTopBorderHit"});
  EXPECT_EQ(Hide(), (Box{150, 20, 200, 50}));
  // Idle again: moves drag nothing and report nothing.
  engine.events.clear();
  Move(5, 5);
  EXPECT_TRUE(engine.events.empty());
  EXPECT_FALSE(window.FrameActive());
}

TEST_F(FrameWindow, DraggedEitherWayItDrawsTheSameOutline) {
  window.StartFrame(200, 150, -1, -1, -1, -1);
  Move(120, 60);  // up and to the left of the anchor
  const std::vector<gfx::Rect> mirrored = Outline();
  EXPECT_EQ(mirrored, (std::vector<gfx::Rect>{
                          gfx::Rect::sized(120, 60, 1, 90), gfx::Rect::sized(120, 60, 80, 1),
                          gfx::Rect::sized(199, 60, 1, 90), gfx::Rect::sized(120, 149, 80, 1)}));
  for (int32_t i = 7; i <= 10; ++i) EXPECT_TRUE(window.Picture1(i)->isVisible()) << i;
  EXPECT_EQ(Hide(), (Box{120, 60, 200, 150}));
  for (int32_t i = 7; i <= 10; ++i) EXPECT_FALSE(window.Picture1(i)->isVisible()) << i;

  window.StartFrame(120, 60, -1, -1, -1, -1);
  Move(200, 150);
  EXPECT_EQ(Outline(), mirrored);
  EXPECT_EQ(Hide(), (Box{120, 60, 200, 150}));
  // Ended before any move: the anchor twice.
  window.StartFrame(30, 40, -1, -1, -1, -1);
  EXPECT_EQ(Hide(), (Box{30, 40, 30, 40}));
}

TEST_F(FrameWindow, AFixedExtentStartsAtTheLockEdge) {
  window.StartFrame(150, 50, 100, 300, 20, 200, 60);  // a fixed width
  Move(250, 120);
  EXPECT_EQ(Hide(), (Box{100, 50, 160, 120}));
  window.StartFrame(150, 50, 100, 300, 20, 200, -1, 30);  // a fixed height
  Move(250, 120);
  EXPECT_EQ(Hide(), (Box{150, 20, 250, 50}));
}

}  // namespace
}  // namespace korvan
