// The arranger screen's layout from the constants: elements without their
// section stay hidden yet listed, the full-window layers keep one anchor
// through resizes, the tracks toggle back, and scenes choose the bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ArrangerSupport.h"
#include "RecordingController.h"
#include "arranger/view/ArrangerView.h"

namespace plivor {
namespace {

// The view 600 x 200 with a time bar only: the window's top 20 pixels.
void ShowTimeBar(test::BaseFolder& folder, CArrangerView& view) {
  view.SetConstantsFile(folder.Write(
      "constants.txt",
      test::Lines({"#begin_ TimeBar", "  x = 0", "  y = 0", "  w = 400", "  h = 1",
                   "  #begin_ Static_Pixel", "    y = 0", "    h = 20", "  #end", "#end"})));
  view.LoadConstants();
  view.Resize(600, 200);
}

TEST(ArrangerScreen, MissingSectionsHideTheirElementsAndLayersKeepOneAnchor) {
  test::BaseFolder folder;
  const std::string name = folder.Write(
      "constants.txt",
      test::Lines({"Screen_PlayLine_AnotherLineOnTop = false", "#begin_ TrackDescr",
                   "  ShowTrackNumbers = false", "#end", "#begin_ Scenes", "  #begin_ Mixer",
                   "    #begin_ SrollY_Static", "      x = 780", "      y = 20", "      w = 14",
                   "      h = 200", "    #end", "  #end", "#end"}));
  CArrangerView view{nullptr};
  view.SetConstantsFile(name);
  view.LoadConstants();
  for (int i = 0; i < 3; ++i) view.Resize(400 + 100 * i, 200);
  CArrangerScreen& screen = view.GetScreen();
  ASSERT_TRUE(screen.IsBuilt());

  EXPECT_FALSE(screen.GetTimeBar().m_visible);
  EXPECT_FALSE(screen.GetMixerPanel().m_visible);
  EXPECT_FALSE(screen.GetNumberColumn().m_visible);
  EXPECT_EQ(screen.GetNumberColumn().m_parent, &screen);  // configured, hidden
  EXPECT_EQ(screen.GetOverlayLayer().m_nodes.size(), 5u);
  EXPECT_EQ(screen.GetPlayLineOverlay().m_parent, nullptr);
  EXPECT_FLOAT_EQ(screen.GetTrackArea().m_rect.x1, 4000 - 0.0625f);

  for (CGLNode* layer : {static_cast<CGLNode*>(&screen.GetGridLayer()),
                         static_cast<CGLNode*>(&screen.GetPictureLayer())}) {
    ASSERT_EQ(layer->m_children.size(), 1u);
    auto* anchor = dynamic_cast<CGLStaticPixelAnchor*>(layer->m_children[0]);
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->m_pixelWidth, 600);
    EXPECT_EQ(anchor->m_pixelHeight, 200);
  }

  view.ToggleTracks();
  EXPECT_FALSE(screen.GetTrackArea().m_visible);
  view.ToggleTracks();
  EXPECT_TRUE(screen.GetTrackArea().m_visible);
  EXPECT_TRUE(screen.GetCrosses().m_visible);

  // "Main" is not in the file: the empty scene, no vertical bar; "Mixer"
  // shows its bar and the mixer panel.
  EXPECT_FALSE(screen.GetScrollY().m_visible);
  view.SelectScene("Mixer");
  EXPECT_TRUE(screen.GetScrollY().m_visible);
  EXPECT_TRUE(screen.GetMixerPanel().m_visible);
  view.SelectScene("Nowhere");
  EXPECT_FALSE(screen.GetScrollY().m_visible);
  EXPECT_FALSE(screen.GetMixerPanel().m_visible);
}

// Scroll bars sit where their pixel anchors put them, wherever the view
// looks: they are created right of the first view (world x 35 and 75), and
// the second view leaves the world's origin, where the screen lies.
TEST(ArrangerScreen, ScrollBarsFollowTheScenesPixelRectsWhereverTheViewLooks) {
  test::BaseFolder folder;
  const std::string name = folder.Write(
      "constants.txt",
      test::Lines({"#begin_ Scenes", "  #begin_ Main", "    #begin_ SpaceBesidesMix",
                   "      x0 = 20", "    #end", "    #begin_ SrollX_Static", "      x = 100",
                   "      y = 186", "      w = 400", "      h = 14", "    #end",
                   "    #begin_ SrollY_Static", "      x = 560", "      y = 20", "      w = 14",
                   "      h = 150", "    #end", "  #end", "#end"}));
  CArrangerView view{nullptr};
  view.SetConstantsFile(name);
  view.LoadConstants();
  view.Resize(600, 200);
  ASSERT_LT(view.GetVisibleRect().x1, 35.0f);
  const struct {
    CGLNode* bar;
    float x, y, w, h;
  } bars[] = {{&view.GetScreen().GetScrollX(), 100, 186, 400, 14},
              {&view.GetScreen().GetScrollY(), 560, 20, 14, 150}};
  for (const double bar : {-1.0, 50.0}) {
    if (bar >= 0) {
      view.ShowBar(bar);
      view.Resize(600, 200);  // applies the camera at once
      ASSERT_GT(view.GetVisibleRect().x0, 100.0f);
    }
    const CGLRect v = view.GetVisibleRect();
    for (const auto& c : bars) {
      EXPECT_TRUE(c.bar->m_visible);
      const CGLRect& r = c.bar->m_rect;
      EXPECT_NEAR((r.x0 - v.x0) / v.Width() * 600, c.x, 0.5) << bar << " " << c.x;
      EXPECT_NEAR((r.y0 - v.y0) / v.Height() * 200, c.y, 0.5) << bar << " " << c.x;
      EXPECT_NEAR(r.Width() / v.Width() * 600, c.w, 0.5) << bar << " " << c.x;
      EXPECT_NEAR(r.Height() / v.Height() * 200, c.h, 0.5) << bar << " " << c.x;
    }
  }
}

// The time bar keeps to the window's top edge (its pixel anchor) wherever the
// view looks: laid out, out of view (1 x 1) and back, and gathered for places
// further off than the whole window in either direction, it is laid out at
// the new place, never left behind where the view no longer looks.
TEST(ArrangerScreen, TheTimeBarStaysAtTheWindowsTopWhereverTheViewLooks) {
  test::BaseFolder folder;
  CArrangerView view{nullptr};
  ShowTimeBar(folder, view);
  CTimeBar& bar = view.GetScreen().GetTimeBar();
  ASSERT_TRUE(bar.m_visible);
  const auto expectAtTop = [&](const CGLRect& v, const char* when) {
    const CGLRect& r = bar.m_rect;
    EXPECT_NEAR((r.y0 - v.y0) / v.Height() * 200, 0.0, 0.5) << when;
    EXPECT_NEAR(r.Height() / v.Height() * 200, 20.0, 0.5) << when;
    ASSERT_FALSE(bar.GetLabels().empty()) << when;
    EXPECT_NEAR(bar.GetLabels().front().value, std::floor(v.x0 / 4.0 + 0.5), 1.0) << when;
  };
  expectAtTop(view.GetVisibleRect(), "laid out");
  view.Resize(1, 1);
  view.Resize(600, 200);
  expectAtTop(view.GetVisibleRect(), "back in view");
  const CGLRect v = view.GetVisibleRect();
  for (const float jump : {3.0f, -3.0f}) {
    const float dy = jump * v.Height();
    const CGLRect far{v.x0 + 40.0f, v.y0 + dy, v.x1 + 40.0f, v.y1 + dy};
    view.GetRoot().GatherChildrenInRect(far);
    expectAtTop(far, jump > 0 ? "far up" : "far down");
  }
}

// Through the view, as the window gives the mouse: a press on the strip
// reaches the time bar, though the screen it lies on has no extent of its
// own; a drag over bars 2 to 4 highlights them, loops over them and moves
// the song to the range's first bar, and the range stays highlighted.
TEST(ArrangerScreen, ADragOverTheTimeBarLoopsOverTheDraggedBars) {
  test::BaseFolder folder;
  CArrangerView view{nullptr};
  test::RecordingController controller;
  view.GetRoot().SetController(&controller);
  ShowTimeBar(folder, view);
  const CGLRect v = view.GetVisibleRect();
  const auto pixelX = [&](float world) {
    return static_cast<int32_t>(std::lround((world - v.x0) / v.Width() * 600));
  };
  ASSERT_GT(pixelX(18.0f), pixelX(4.5f) + 8);
  // The window hands the view rows counted from its bottom: the strip's
  // middle, 10 pixels below the top.
  constexpr int32_t kStripY = 200 - 1 - 10;
  controller.calls.clear();
  view.OnLeftDown(pixelX(4.5f), kStripY, 0);
  view.OnMouseMove(pixelX(10.0f), kStripY, 0);
  view.OnMouseMove(pixelX(14.5f), kStripY, 0);
  CTimeBar& bar = view.GetScreen().GetTimeBar();
  EXPECT_EQ(bar.GetHighlighted(), (Float2{1.5f, 4.5f}));
  view.OnLeftUp(pixelX(14.5f), kStripY, 0);
  ASSERT_FALSE(controller.calls.empty());
  EXPECT_EQ(controller.calls.front(), "SetLoop 4 16");
  EXPECT_NE(std::find(controller.calls.begin(), controller.calls.end(), "SeekTo 4"),
            controller.calls.end());
  EXPECT_EQ(bar.GetHighlighted(), (Float2{1.5f, 4.5f}));
}

}  // namespace
}  // namespace plivor
