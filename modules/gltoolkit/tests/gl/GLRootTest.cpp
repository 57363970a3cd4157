/*
 * Drives a CGLRoot through its mouse, snapping, quick-tip, refresh and timer entry points inside
 * an offscreen GL context, and checks the node tree, selection and counters that result. Each test
 * gets a fresh fixture: SetUp makes the context current, sets a y-down orthographic projection
 * matching the 100 x 100 buffer, attaches the fake viewport, places two lanes and two items, then
 * creates the selection nodes and gathers children over the whole world before any input arrives.
 * The mouse helpers always pair a press with a release, so no test leaves the root mid-gesture.
 * Node lifetimes are checked by reading CGLNode::LiveCount before and after an action.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "Fakes.h"
#include "gl/GlWindow.h"
#include "gltoolkit/GLState.h"
#include "gltoolkit/nodes/GLRoot.h"

namespace plivor {
namespace {

using test::Item;
using test::Lane;
using test::Place;

// A root that tells which tips it was asked to show.
class TipRoot : public CGLRoot {
 public:
  // Records the last show flag and description text, so tests can see what the root asked to
  // display without drawing anything.
  void OnQuickTip(bool show, const CGLEffectStyle& description) override {
    m_shown = show;
    m_text = description.text;
  }
  bool m_shown = false;
  std::string m_text;
};

// The scene of every root test: a 100 x 100 world drawn 1:1 into a 100 x 100
// frame buffer (y down), lane 1 across the top with items a at x 0 and b at
// x 10, lane 2 below it.
class RootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_gl.create(100, 100));
    ASSERT_TRUE(m_gl.makeCurrent());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom 100 and top 0 flip y, so world y grows downward like window rows and window pixels
    // equal world units; VisibleWorldIsTheViewport relies on this.
    glOrtho(0, 100, 100, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // The fake viewport counts the drops and redraws that the tests assert on.
    m_root.SetHost(&m_viewport);
    // Rects are x0, y0, x1, y1 in world units, so lane 1 spans y 0..10 and lane 2 spans y 20..30,
    // leaving an empty gap between them.
    m_lane = Place<Lane>(&m_root, 0, 0, 100, 10);
    m_lane2 = Place<Lane>(&m_root, 0, 20, 100, 30);
    m_a = Place<Item>(m_lane, 0, 0, 5, 10);
    m_b = Place<Item>(m_lane, 10, 0, 15, 10);
    m_root.CreateSelectionNodes();
    m_root.GatherChildrenInRect(CGLRect(0, 0, 100, 100));
  }
  void TearDown() override { m_gl.doneCurrent(); }

  // No move happens between press and release, so a click can never start a drag.
  void Click(float x, float y, int32_t flags = 0) {
    m_root.OnMouseDown(x, y, flags);
    m_root.OnMouseUp(x, y, flags);
  }
  // There is exactly one move, so the whole displacement is seen at once and must reach the drag
  // threshold in that single step.
  void Drag(float x0, float y0, float x1, float y1, int32_t flags = 0) {
    m_root.OnMouseDown(x0, y0, flags);
    m_root.OnMouseMove(x1, y1, flags);
    m_root.OnMouseUp(x1, y1, flags);
  }
  // Sorted by pointer value so comparisons ignore selection order; expected lists must be sorted
  // the same way.
  CGLNode::NodeList Selection() const {
    CGLNode::NodeList s = m_root.GetGroup()->m_children;
    std::sort(s.begin(), s.end());
    return s;
  }
  // Checks only direct children of the lane.
  bool InLane(CGLNode* lane, CGLNode* node) const {
    return std::find(lane->m_children.begin(), lane->m_children.end(), node) !=
           lane->m_children.end();
  }

  // The quick-tip test advances this clock explicitly to step through the rest delay.
  test::ManualClock m_clock;
  platform::gl::GlOffscreen m_gl;
  test::FakeViewport m_viewport;
  // Members are destroyed in reverse order, so the root goes before the viewport and the GL
  // context it was set up with.
  TipRoot m_root;
  // These pointers do not own their nodes; tests that delete or replace b place a new one and
  // reassign the pointer.
  Lane* m_lane = nullptr;
  Lane* m_lane2 = nullptr;
  Item* m_a = nullptr;
  Item* m_b = nullptr;
};

TEST_F(RootTest, VisibleWorldIsTheViewport) {
  EXPECT_EQ(GLGetVisibleWorldRect(0), CGLRect(0, 0, 100, 100));
}

// Each case first clicks a at (2, 5), inside a's 0..5 x 0..10, then presses on empty background at
// (50, 50) to start a band. With Extend the earlier selection survives the band; with 0 the band
// replaces it. The click at (90, 90) lands on background and clears the selection for the next
// case.
TEST_F(RootTest, BandWithFlag4AddsToTheSelection) {
  struct Case {
    int32_t flags;
    bool aStays;
  };
  for (const Case c : {Case{MouseFlag::Extend, true}, Case{0, false}}) {
    SCOPED_TRACE(c.flags);
    Click(2, 5);  // selects a
    ASSERT_EQ(Selection(), CGLNode::NodeList{m_a});
    m_root.OnMouseDown(50, 50, c.flags);  // background: a band
    EXPECT_TRUE(m_root.IsBandActive());
    EXPECT_TRUE(m_root.IsMouseBusy());
    // The band spans x 12..50 and y 5..50, so it overlaps b (x 10..15) but not a (x 0..5).
    m_root.OnMouseMove(12, 5, c.flags);
    m_root.OnMouseUp(12, 5, c.flags);
    EXPECT_FALSE(m_root.IsBandActive());
    EXPECT_TRUE(m_b->m_selected);
    EXPECT_EQ(m_a->m_selected, c.aStays);
    CGLNode::NodeList expected = c.aStays ? CGLNode::NodeList{m_a, m_b} : CGLNode::NodeList{m_b};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Selection(), expected);
    Click(90, 90);  // clears for the next case
    EXPECT_TRUE(Selection().empty());
  }
}

// A 4 offset on either axis stays below the threshold. So does 4.9 on both axes, even though its
// straight-line length is about 6.93, which shows the threshold is not a straight-line distance. A
// 5 offset on one axis starts the drag.
TEST_F(RootTest, ADragStartsAtFivePixels) {
  struct Case {
    float dx, dy;
    bool moves;
  };
  const Case cases[] = {
      {4, 0, false}, {0, 4, false}, {4.9f, -4.9f, false}, {5, 0, true}, {0, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
    const CGLRect before = m_a->m_rect;
    m_root.OnMouseDown(2, 5, 0);
    m_root.OnMouseMove(2 + c.dx, 5 + c.dy, 0);
    // Read after the move but before the release, while the gesture is still open.
    EXPECT_EQ(m_root.IsDragWaiting(), !c.moves);
    m_root.OnMouseUp(2 + c.dx, 5 + c.dy, 0);
    EXPECT_FALSE(m_root.IsMouseBusy());
    ASSERT_TRUE(InLane(m_lane, m_a));
    if (c.moves) {
      // A moved item shifts by exactly the pointer delta: dx 5 takes x0 from 0 to 5, still short
      // of b's left edge at 10.
      EXPECT_EQ(m_a->m_rect.x0, before.x0 + c.dx);
      EXPECT_EQ(m_a->m_rect.y0, before.y0 + c.dy);
      EXPECT_EQ(m_viewport.m_drops, 1);
      // Back where it was, for the next case.
      m_a->MoveTo(before.x0, before.y0);
      m_viewport.m_drops = 0;
    } else {
      EXPECT_EQ(m_a->m_rect, before);
    }
  }
}

// The drag shifts by (30, 20), so the copy of a's (0, 0, 5, 10) lands at (30, 20, 35, 30), inside
// lane 2's y 20..30. The original keeps its place but loses its selection to the copy.
TEST_F(RootTest, Flag2DropsCopiesAndLeavesTheOriginals) {
  const size_t before = m_lane->m_children.size();
  Drag(2, 5, 32, 25, MouseFlag::Copy);  // into lane 2
  EXPECT_EQ(m_lane->m_children.size(), before);
  EXPECT_EQ(m_a->m_rect, CGLRect(0, 0, 5, 10));
  EXPECT_FALSE(m_a->m_selected);
  ASSERT_EQ(m_lane2->m_children.size(), 1u);
  CGLNode* copy = m_lane2->m_children.front();
  EXPECT_NE(copy, m_a);
  EXPECT_EQ(copy->m_rect, CGLRect(30, 20, 35, 30));
  EXPECT_EQ(copy->m_parent, m_lane2);
  EXPECT_EQ(Selection(), CGLNode::NodeList{copy});
}

TEST_F(RootTest, ADropReplacesTheChildAtItsLeftEdge) {
  struct Case {
    float dx;
    bool replaces;
  };
  // Left edge of b: 10; the range is [x - 0.125, x + 0.125).
  const Case cases[] = {{10.1f, true}, {10.125f, true}, {9.875f, false}, {10.2f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    const int64_t live = CGLNode::LiveCount();
    Drag(2, 5, 2 + c.dx, 5);
    // The drag starts at x 2 over a, whose left edge is 0, so a ends with x0 equal to dx.
    EXPECT_EQ(m_a->m_rect.x0, c.dx);
    EXPECT_TRUE(InLane(m_lane, m_a));
    EXPECT_EQ(InLane(m_lane, m_b), !c.replaces);
    // A replaced b is destroyed, not just detached, so the live count drops by one.
    EXPECT_EQ(CGLNode::LiveCount(), live - (c.replaces ? 1 : 0));
    // The lane as it was, sorted by left edge, for the next case.
    if (c.replaces) m_b = Place<Item>(m_lane, 10, 0, 15, 10);
    m_a->MoveTo(0, 0);
    std::sort(m_lane->m_children.begin(), m_lane->m_children.end(),
              [](CGLNode* l, CGLNode* r) { return l->m_rect.x0 < r->m_rect.x0; });
  }
}

// a2 starts at 0.05, so a band can catch both a and a2. The move by +10 takes a to 10 and a2 to
// 10.05, both at b's left edge. The counts show b is replaced exactly once and neither dropped
// node removes the other.
TEST_F(RootTest, DroppedNodesReplaceOnceAndNeverEachOther) {
  Item* a2 = Place<Item>(m_lane, 0.05f, 0, 5, 10);
  m_lane->m_children.erase(std::find(m_lane->m_children.begin(), m_lane->m_children.end(), m_b));
  m_lane->m_children.push_back(m_b);  // sorted by left edge: a, a2, b
  // x 6 lies between a's right edge (5) and b's left edge (10), so the press lands on background;
  // the zero-height band runs left to x 1 across a and a2.
  Drag(6, 5, 1, 5);                   // a band over a and a2
  ASSERT_EQ(Selection().size(), 2u);
  const int64_t live = CGLNode::LiveCount();
  Drag(2, 5, 12, 5);  // both land on b's place
  EXPECT_EQ(CGLNode::LiveCount(), live - 1);
  EXPECT_FALSE(InLane(m_lane, m_b));
  EXPECT_TRUE(InLane(m_lane, m_a));
  EXPECT_TRUE(InLane(m_lane, a2));
  EXPECT_EQ(Selection().size(), 2u);
}

// The move by +50 in y puts a at y 50..60, outside lane 1 (0..10) and lane 2 (20..30), so it has
// no lane to land in and is destroyed.
TEST_F(RootTest, ADropOntoNothingDeletesTheNode) {
  const int64_t live = CGLNode::LiveCount();
  Drag(2, 5, 2, 55);  // below both lanes
  EXPECT_FALSE(InLane(m_lane, m_a));
  EXPECT_EQ(CGLNode::LiveCount(), live - 1);
  EXPECT_TRUE(Selection().empty());
}

// A zero y step leaves y unsnapped. Worked examples: 0.74 / 0.5 = 1.48 rounds to 1, giving 0.5;
// -0.25 / 0.5 = -0.5 rounds to -1, giving -0.5. On the alt grid, 3 / 2 = 1.5 rounds to 2, giving
// 4, while 2.9 / 2 = 1.45 rounds to 1, giving 2.
TEST_F(RootTest, SnappingRoundsHalvesAwayFromZero) {
  m_root.m_grid = {0.5f, 0};
  m_root.m_altGrid = {2, 2};
  struct Case {
    float x, y;
    int32_t flags;
    Float2 snapped;
  };
  const Case cases[] = {
      {0.25f, 0.3f, 0, {0.5f, 0.3f}},  // no step on y: free
      {-0.25f, 0, 0, {-0.5f, 0}},      // half away from zero
      {0.74f, 0, 0, {0.5f, 0}},
      {3, -3, MouseFlag::AltGrid, {4, -4}},
      {2.9f, 0.9f, MouseFlag::AltGrid, {2, 0}},
  };
  for (const Case& c : cases) {
    // SnapPoint takes only the point, so the choice of grid comes from the flags stored here.
    m_root.SetMousePos(0, 0, c.flags);
    EXPECT_EQ(m_root.SnapPoint(c.x, c.y), c.snapped) << c.x << "," << c.y;
  }
}

// The tip needs 600 time units of rest. After 590, a move of 0.005 keeps the wait running, so 10
// more units show it. A press hides the tip. A later move of 0.02 restarts the wait, so 599 units
// are not enough and 600 are.
TEST_F(RootTest, QuickTipAfterResting) {
  m_a->m_selectable = false;
  m_a->m_tip = "A tip";
  m_root.OnMouseMove(2, 5, 0);
  // Moves alone never show the tip; it is only evaluated when UpdateQuickTipAtMouse is called.
  m_root.UpdateQuickTipAtMouse();
  m_clock.Advance(590);
  m_root.OnMouseMove(2.005f, 5, 0);
  m_root.UpdateQuickTipAtMouse();
  EXPECT_FALSE(m_root.GetQuickTipNode().m_visible);
  m_clock.Advance(10);
  m_root.UpdateQuickTipAtMouse();
  EXPECT_TRUE(m_root.GetQuickTipNode().m_visible);
  EXPECT_TRUE(m_root.m_shown);
  EXPECT_EQ(m_root.m_text, "A tip");
  // The shown pointer position follows the small move, not the first rest point.
  EXPECT_EQ(m_root.GetQuickTipNode().GetDescription().pointerX, 2.005f);

  // A press hides it.
  m_root.OnMouseDown(2, 5, 0);
  EXPECT_FALSE(m_root.m_shown);
  m_root.OnMouseUp(2, 5, 0);

  // Moving further than 0.01 starts the wait again.
  m_clock.Advance(1000);
  m_root.OnMouseMove(2.02f, 5, 0);
  m_root.UpdateQuickTipAtMouse();
  EXPECT_FALSE(m_root.m_shown);
  m_clock.Advance(599);
  m_root.UpdateQuickTipAtMouse();
  EXPECT_FALSE(m_root.m_shown);
  m_clock.Advance(1);
  m_root.UpdateQuickTipAtMouse();
  EXPECT_TRUE(m_root.m_shown);
}

// Two requests on one node with flags 1 and 2 are served as a single Invalidate with 3 and trigger
// one redraw. A second pass over the now empty queue does nothing.
TEST_F(RootTest, RefreshRequestsMergeIntoOneRefresh) {
  m_lane->RequestRefresh(false, 1);
  m_lane->RequestRefresh(false, 2);
  EXPECT_TRUE(m_root.IsRefreshPending());
  m_root.ProcessRefreshQueue();
  EXPECT_EQ(m_lane->m_invalidations, std::vector<int32_t>{3});
  EXPECT_EQ(m_viewport.m_redraws, 1);
  m_root.ProcessRefreshQueue();
  EXPECT_EQ(m_lane->m_invalidations.size(), 1u);
  EXPECT_EQ(m_viewport.m_redraws, 1);
}

// A node whose refresh and timer run what the test gives them.
class Busy : public Lane {
 public:
  // The base Invalidate runs first so m_invalidations records the flags before the hook can delete
  // or queue nodes.
  void Invalidate(int32_t flags) override {
    Lane::Invalidate(flags);
    if (m_onRefresh) m_onRefresh();
  }
  // Every call counts as a tick; returning false ends the timer, as the counted node shows.
  bool OnTimer() override {
    ++m_ticks;
    return m_onTimer ? m_onTimer() : true;
  }
  std::function<void()> m_onRefresh;
  std::function<bool()> m_onTimer;
  int m_ticks = 0;
};

// p's refresh deletes q and queues r while the queue is being walked. Setting q to null keeps a
// later run of the hook from deleting it again.
TEST_F(RootTest, RefreshesThatDeleteAndQueueLeaveTheWalkIntact) {
  Busy* p = Place<Busy>(&m_root, 0, 40, 10, 50);
  Busy* q = Place<Busy>(&m_root, 0, 50, 10, 60);
  Busy* r = Place<Busy>(&m_root, 0, 60, 10, 70);
  p->m_onRefresh = [&] {
    if (q) DeleteNode(q);
    q = nullptr;
    r->RequestRefresh(false, 4);
  };
  p->RequestRefresh(false, 1);
  q->RequestRefresh(false, 1);
  m_root.ProcessRefreshQueue();  // whichever comes first, q is served at most once
  EXPECT_EQ(p->m_invalidations.size(), 1u);
  EXPECT_TRUE(r->m_invalidations.empty());  // queued meanwhile: the next frame
  EXPECT_TRUE(m_root.IsRefreshPending());
  p->m_onRefresh = nullptr;
  // Only r's request, queued during the first pass, is left for this one.
  m_root.ProcessRefreshQueue();
  EXPECT_EQ(r->m_invalidations, std::vector<int32_t>{4});
}

// A period of 3 fires on ticks 3 and 6 of six, hence 2 ticks. For counted, --left gives 2, 1, 0,
// so it returns true, true, false and then stops. x's first tick stops y, deletes z and starts w;
// y may or may not have ticked before x ran.
TEST_F(RootTest, CountdownsRunUntilFalseAndSurviveChanges) {
  Busy* x = Place<Busy>(&m_root, 0, 40, 10, 50);
  Busy* y = Place<Busy>(&m_root, 0, 50, 10, 60);
  Busy* z = Place<Busy>(&m_root, 0, 60, 10, 70);
  Busy* w = Place<Busy>(&m_root, 0, 70, 10, 80);
  Busy* every3 = Place<Busy>(&m_root, 0, 80, 10, 90);
  int left = 3;
  Busy* counted = Place<Busy>(&m_root, 0, 90, 10, 100);
  counted->m_onTimer = [&] { return --left > 0; };
  bool first = true;
  x->m_onTimer = [&] {
    // The flag limits the tree changes to x's first tick.
    if (!first) return true;
    first = false;
    y->StopTimer();
    DeleteNode(z);
    w->StartTimer(1, 0);
    return true;
  };
  for (Busy* n : {x, y, z}) n->StartTimer(1, 0);
  every3->StartTimer(3, 0);
  counted->StartTimer(1, 0);

  m_root.TickCountdowns();
  EXPECT_EQ(x->m_ticks, 1);
  EXPECT_LE(y->m_ticks, 1);
  EXPECT_EQ(w->m_ticks, 0);  // started during the tick
  EXPECT_FALSE(y->HasTimer(y));
  EXPECT_TRUE(w->HasTimer(w));
  // The five ticks bring x to 6 in total and give w its first 5, since w missed the tick it was
  // started in.
  for (int i = 0; i < 5; ++i) m_root.TickCountdowns();
  EXPECT_EQ(x->m_ticks, 6);
  EXPECT_EQ(w->m_ticks, 5);
  EXPECT_EQ(every3->m_ticks, 2);
  EXPECT_EQ(counted->m_ticks, 3);  // true, true, false: then no more
  EXPECT_FALSE(counted->HasTimer(counted));

  // A node taken out of the tree loses its timer.
  const int32_t timers = m_root.GetTimerCount();
  // Deleting x also removes its timer, and w keeps ticking after that.
  DeleteNode(x);
  EXPECT_EQ(m_root.GetTimerCount(), timers - 1);
  m_root.TickCountdowns();
  EXPECT_EQ(w->m_ticks, 6);
}

// inner is both a's child and selected in its own right, and the pointer at (1.5, 1.5) lies in
// inner's 1..2 rect. Deleting the selection frees exactly two nodes and clears the hover node.
TEST_F(RootTest, DeletingASelectionWithNestedNodes) {
  Item* inner = Place<Item>(m_a, 1, 1, 2, 2);
  m_root.ToggleSelection(m_a);
  m_root.ToggleSelection(inner);
  m_root.OnMouseMove(1.5f, 1.5f, 0);  // inner becomes the hover node
  const int64_t live = CGLNode::LiveCount();
  m_root.GetGroup()->DeleteSelection();
  EXPECT_EQ(CGLNode::LiveCount(), live - 2);
  EXPECT_EQ(m_root.GetHoverNode(), nullptr);
  EXPECT_TRUE(Selection().empty());
}

// The 38-unit move passes the drag threshold, so a copy exists before release; ResetInput cuts the
// gesture short and the count returns to its start.
TEST_F(RootTest, ADragCutShortFreesItsCopies) {
  const int64_t live = CGLNode::LiveCount();
  m_root.OnMouseDown(2, 5, MouseFlag::Copy);
  m_root.OnMouseMove(40, 5, MouseFlag::Copy);
  EXPECT_EQ(CGLNode::LiveCount(), live + 1);
  m_root.ResetInput();
  EXPECT_EQ(CGLNode::LiveCount(), live);
}

}  // namespace
}  // namespace plivor
