// The time bar: clicks seek to the start of a bar and loop over everything,
// drags loop over the bars between the nearest bar lines; the bar labels and
// their colours; the play-line overlay's quad.
#include <gtest/gtest.h>

#include "RecordingController.h"
#include "arranger/view/ArrangerView.h"
#include "arranger/view/TimeBar.h"

namespace plivor {
namespace {

// Gathers with a fixed visible rectangle instead of asking GL for it.
class TimeBarUnderTest : public CTimeBar {
 public:
  using CTimeBar::CTimeBar;
  void RegatherVisible() override { GatherChildrenInRect(visible); }
  CGLRect visible{0.0f, 0.0f, 40.0f, 10.0f};
};

class Length : public ILengthSource {
 public:
  double GetLength() override { return 64.0; }
};

class TimeBarTest : public ::testing::Test {
 protected:
  TimeBarTest() {
    view.GetRoot().SetController(&controller);
    bar.m_rect = {0.0f, 0.0f, 400.0f, 1.0f};
  }
  CArrangerView view{nullptr};
  test::RecordingController controller;
  Length length;
  TimeBarUnderTest bar{&view.GetRoot(), &length};
};

TEST_F(TimeBarTest, ClickSeeksToBarStartAndLoopsOverEverything) {
  EXPECT_TRUE(bar.OnMouseDown(9.0f, 0.5f));
  bar.OnMouseUp(9.2f, 0.5f);
  EXPECT_EQ(controller.calls, (std::vector<std::string>{"SetLoop 0 64", "SeekTo 8"}));
}

TEST_F(TimeBarTest, DragLoopsOverBarsBetweenNearestBarLines) {
  struct Case {
    float from, to;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {4.5f, 18.0f, {"SetLoop 4 20", "SeekTo 4"}},
      {18.0f, 4.5f, {"SetLoop 4 20", "SeekTo 4"}},  // dragged leftwards
      // Less than the threshold: a click on bar 2.
      {4.5f, 5.2f, {"SetLoop 0 64", "SeekTo 4"}},
      // Both ends snap to one bar line: no range, loop over everything.
      {7.0f, 8.5f, {"SetLoop 0 64", "SeekTo 8"}},
  };
  for (const Case& c : cases) {
    controller.calls.clear();
    TimeBarUnderTest fresh{&view.GetRoot(), &length};
    fresh.m_rect = bar.m_rect;
    fresh.OnMouseDown(c.from, 0.5f);
    fresh.OnMouseMove((c.from + c.to) / 2, 0.5f);
    fresh.OnMouseMove(c.to, 0.5f);
    fresh.OnMouseUp(c.to, 0.5f);
    EXPECT_EQ(controller.calls, c.calls) << c.from << " -> " << c.to;
  }
}

TEST_F(TimeBarTest, LabelsCoverTheVisibleBarsInTheirColours) {
  bar.m_playColour = {1, 0, 0, 1};
  bar.m_highlightColour = {0, 1, 0, 1};
  bar.SetPlayPosition(13.5);  // bar 4
  ASSERT_EQ(bar.GetPlayRange()[0], 4.0f);
  // Visible 0..40: labels from bar 1 on, about one bar to spare each side.
  const auto& labels = bar.GetLabels();
  ASSERT_EQ(labels.size(), 12u);
  EXPECT_EQ(labels[0].value, 1.0);
  EXPECT_EQ(labels[0].text, "    1");
  EXPECT_EQ(labels[3].text, "    4");
  EXPECT_EQ(labels[3].colour, bar.m_playColour);
  EXPECT_EQ(labels[2].colour, bar.m_labelColour);
  // Past a quarter of the maximum a label shows a blank.
  bar.visible = {396.0f, 0.0f, 440.0f, 10.0f};
  bar.RegatherVisible();
  EXPECT_EQ(bar.GetLabels().front().value, 100.0);
  EXPECT_EQ(bar.GetLabels().front().text, "  100");
  EXPECT_EQ(bar.GetLabels()[1].text, " ");
}

TEST_F(TimeBarTest, DragHighlightsTheSelectedBars) {
  bar.m_highlightColour = {0, 1, 0, 1};
  bar.OnMouseDown(4.5f, 0.5f);
  bar.OnMouseMove(18.0f, 0.5f);
  EXPECT_EQ(bar.GetHighlighted(), (Float2{1.5f, 5.5f}));
  const auto& labels = bar.GetLabels();
  EXPECT_EQ(labels[0].colour, bar.m_labelColour);      // bar 1
  EXPECT_EQ(labels[2].colour, bar.m_highlightColour);  // bar 3
}

TEST(PlayLineOverlayTest, QuadEndsAtThePositionAndSpansTheVisibleHeight) {
  CPlayLineOverlay overlay;
  overlay.SetWidth(2.0f);
  overlay.SetPosition(13.5f);
  overlay.GatherChildrenInRect({0.0f, -3.0f, 40.0f, 7.0f});
  const CGLRect& q = overlay.GetQuad().m_rect;
  EXPECT_EQ(q.x0, 11.5f);
  EXPECT_EQ(q.x1, 13.5f);
  EXPECT_EQ(q.y0, -3.0f);
  EXPECT_EQ(q.y1, 7.0f);
}

}  // namespace
}  // namespace plivor
