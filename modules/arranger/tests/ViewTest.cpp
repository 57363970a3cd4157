// The view without a window: the play position between engine reports on
// the manual clock, seeking, the archive ignoring play, the numbers
// callback, and the scroll arithmetic (shown numbers, edge pushes).
#include <gtest/gtest.h>

#include <vector>

#include "arranger/items/ClipItems.h"
#include "arranger/items/ItemAnimation.h"
#include "arranger/items/TrackItems.h"
#include "arranger/view/ArrangerView.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvClock.h"

namespace plivor {
namespace {

uint32_t g_now = 0;
uint32_t ManualClock() { return g_now; }

class ViewTest : public ::testing::Test {
 protected:
  ViewTest() : m_previous(zvac::SetClockOverride(&ManualClock)) { g_now = 1000; }
  ~ViewTest() override { zvac::SetClockOverride(m_previous); }
  CArrangerView view{nullptr};
  quillet::IModulePlayer* player = view.GetPlayer();

 private:
  zvac::ClockSource m_previous;
};

TEST_F(ViewTest, RepeatedReportKeepsTheExtrapolationANewOneRestartsIt) {
  player->SetTempo(140.0 / 60.0);
  player->TimeIs(13.5);
  g_now += 600;  // 1.4 beats at 140 bpm
  EXPECT_NEAR(view.GetExtrapolatedPosition(), 14.9, 1e-9);
  player->TimeIs(13.5);  // the same report: the running extrapolation stays
  EXPECT_NEAR(view.GetExtrapolatedPosition(), 14.9, 1e-9);
  player->TimeIs(14.0);  // a new one starts again from now
  EXPECT_NEAR(view.GetExtrapolatedPosition(), 14.0, 1e-9);
  g_now += 300;
  EXPECT_NEAR(view.GetExtrapolatedPosition(), 14.7, 1e-9);
  // A new tempo restarts from the last report.
  player->SetTempo(1.0);
  g_now += 1000;
  EXPECT_NEAR(view.GetExtrapolatedPosition(), 15.0, 1e-9);
}

TEST_F(ViewTest, SeekMethodsAndLimits) {
  struct Case {
    double x;
    int method;
    double target;
  };
  const Case cases[] = {{8.0, 0, 8.0}, {3.0, 1, 13.0}, {100.0, 2, 3900.0}, {8.0, 7, 8.0}};
  for (const Case& c : cases) {
    player->TimeIs(10.0);
    player->Seek(c.x, static_cast<quillet::MOVEMETHOD>(c.method));
    EXPECT_EQ(view.GetPlayClock().GetReported(), c.target) << c.method;
    EXPECT_EQ(view.GetExtrapolatedPosition(), c.target) << c.method;
  }
  // Beyond the end less a bar: nothing happens.
  player->TimeIs(10.0);
  player->Seek(3997.0, quillet::MOVEMETHOD(0));
  EXPECT_EQ(view.GetPlayClock().GetReported(), 10.0);
}

TEST_F(ViewTest, ArchiveIgnoresPlay) {
  view.SetArchive(true);
  player->Play(1);
  EXPECT_FALSE(view.IsPlaying());
  view.SetArchive(false);
  player->Play(1);
  EXPECT_TRUE(view.IsPlaying());
}

std::vector<std::vector<int32_t>> g_numbers;
extern "C" void KeepNumbers(int32_t bar, int32_t track, int32_t barChanged, int32_t trackChanged) {
  g_numbers.push_back({bar, track, barChanged & 0xFF, trackChanged & 0xFF});
}

TEST_F(ViewTest, NumbersCallbackHearsOfChangesOnly) {
  g_numbers.clear();
  view.SetNumbersCallback(&KeepNumbers);
  view.SetDisplayNumbers(0, 0);
  view.SetDisplayNumbers(0, 0);
  view.SetDisplayNumbers(3, 0);
  view.SetDisplayNumbers(3, 2);
  EXPECT_EQ(g_numbers,
            (std::vector<std::vector<int32_t>>{{0, 0, 1, 1}, {3, 0, 1, 0}, {3, 2, 0, 1}}));
  EXPECT_EQ(view.GetShownBar(), 3);
}

TEST_F(ViewTest, FlashProgressAndItsEnd) {
  CItemAnimation record;
  record.duration = 2.0f;
  record.delay = 0.5f;
  record.startTick = g_now;
  struct Case {
    uint32_t after;
    float progress;
  };
  for (const Case& c : {Case{0, 0.0f}, Case{500, 0.0f}, Case{1500, 0.5f}, Case{9000, 1.0f}})
    EXPECT_FLOAT_EQ(record.Progress(g_now + c.after), c.progress) << c.after;
  record.duration = 0.0f;
  EXPECT_EQ(record.Progress(g_now), 1.0f);

  CDrumTrackItem track;
  track.StartFlash(record);
  EXPECT_TRUE(track.IsFlashing());
  track.Invalidate(2);
  EXPECT_TRUE(track.IsFlashing());
  track.Invalidate(1);
  EXPECT_FALSE(track.IsFlashing());
}

// The view at 800 x 300 with bars 64 and tracks 32 pixels (a pixel is 1/16
// world unit), without a window or a constants file: no scene is current.
class SizedViewTest : public ViewTest {
 protected:
  SizedViewTest() {
    CArrangerResources& constants = view.GetConstants();
    constants.m_barLengthPixel = 64;
    constants.m_trackHeightPixel = 32;
    constants.Derive();
    view.Resize(800, 300);
    // Frames 20 ms apart.
    view.GetRoot().m_frameTimer.Reset(2);
    g_now += 20;
    view.GetRoot().m_frameTimer.Measure();
  }
};

TEST_F(SizedViewTest, LeavingTheEdgeZoneStopsAQuarterBarFurtherOnTheGrid) {
  CArrangerCamera& camera = view.GetCamera();
  camera.SetSnapping(false);
  CVector3 target = camera.GetTarget();
  target.x = 26.5f;
  camera.SetTarget(target);
  // At the right edge: pushed right.
  EXPECT_TRUE(view.AutoScroll(799, 150, {1, 1}));
  EXPECT_GT(view.GetEdgeVelocity().x, 0.0f);
  EXPECT_GT(camera.GetVelocity().x, 0.0f);
  // Back inside: 26.5 + a quarter bar, snapped to the bars counted from the
  // left margin at 25 (without the quarter it would snap back to 25).
  EXPECT_FALSE(view.AutoScroll(400, 150, {1, 1}));
  EXPECT_FLOAT_EQ(camera.GetTarget().x, 29.0f);
  EXPECT_EQ(camera.GetVelocity().x, 0.0f);
  EXPECT_EQ(view.GetEdgeVelocity().x, 0.0f);
  // No scene with a vertical bar: the top edge does not push.
  EXPECT_FALSE(view.AutoScroll(400, 299, {1, 1}));
  // Playing: the horizontal axis rests.
  player->Play(1);
  EXPECT_FALSE(view.AutoScroll(799, 150, {1, 1}));
  player->Play(0);
}

TEST_F(SizedViewTest, FirstAnimationIsSkippedAndOneAfterAnEmptyingCanBe) {
  const auto animations = [&] {
    int n = 0;
    for (const std::string& call : view.GetCalls())
      n += call.rfind("StartArrangeAnimation", 0) == 0;
    return n;
  };
  CAudioTrackItem a;
  CBassTrackItem b;
  void* handles[] = {view.InsertTop(&a, -1), view.InsertTop(&b, -1)};
  view.StartArrangeAnimation(0);
  EXPECT_EQ(animations(), 0);
  EXPECT_FALSE(a.IsFlashing());
  view.StartArrangeAnimation(0);
  EXPECT_EQ(animations(), 1);
  EXPECT_EQ(view.GetCalls().back(), "StartArrangeAnimation 0 17");
  // Every track flashes in the cascade.
  EXPECT_TRUE(a.IsFlashing());
  EXPECT_TRUE(b.IsFlashing());
  EXPECT_TRUE(view.GetTrackArea().IsCascadeRunning());
  for (void* handle : handles) view.RemoveTop(handle);
  view.SetNoAnimationAfterNextEmpty(true);
  view.MarkEmptied();
  view.RenderFrame();
  EXPECT_EQ(animations(), 1);
  view.MarkEmptied();
  view.RenderFrame();
  EXPECT_EQ(animations(), 2);
  view.SetAnimate(false);
  view.StartArrangeAnimation(0);
  EXPECT_EQ(animations(), 2);
}

TEST_F(SizedViewTest, PlayGlowsFollowTheirTracksInTheDocumentArrangerOnly) {
  CAudioTrackItem a, b, c;
  void* handles[] = {view.InsertTop(&a, -1), view.InsertTop(&b, -1), view.InsertTop(&c, -1)};
  CBlendLayer& layer = view.GetScreen().GetPlayLineLayer();
  EXPECT_EQ(layer.m_children.size(), 3u);
  EXPECT_EQ(c.GetPlayGlow().m_owner, &c);
  view.RemoveTop(handles[1]);
  // The third track's glow moved up with it.
  EXPECT_EQ(c.GetPlayGlow().m_rect.y0, c.m_rect.y0);
  EXPECT_EQ(c.m_rect.y0, view.GetConstants().m_trackHeight);
  view.RemoveTop(handles[0]);
  view.RemoveTop(handles[2]);
  EXPECT_TRUE(layer.m_children.empty());

  view.SetArchive(true);
  CDrumTrackItem archived;
  void* handle = view.InsertTop(&archived, -1);
  EXPECT_EQ(archived.GetPlayGlow().m_parent, nullptr);
  view.RemoveTop(handle);
}

TEST(ArchiveView, AnimatesFromTheFirstRequest) {
  CArrangerView view{nullptr};
  view.SetArchive(true);
  view.StartArrangeAnimation(-1);
  EXPECT_EQ(view.GetCalls().back(), "StartArrangeAnimation 1 16");
}

TEST(ScrollFollower, ExtentBoundsAndTheBars) {
  CArrangerView view{nullptr};
  CScrollFollower& follower = view.GetScrollFollower();
  CArrangerCamera& camera = view.GetCamera();
  // Before a window size is known, Sync changes nothing.
  const CVector3 low = camera.GetMinimum(), high = camera.GetMaximum();
  follower.Sync();
  EXPECT_EQ(camera.GetMinimum().x, low.x);
  EXPECT_EQ(camera.GetMaximum().y, high.y);
  // An empty arrangement scrolls to beat 160, never past the mix length
  // and the right margin.
  EXPECT_EQ(follower.GetExtent(), 160.0);
  // 60 beats past the end of a longer arrangement.
  CDrumTrackItem track;
  view.GetTrackArea().InsertTrack(CArrangeItem::Facet(&track), -1);
  auto* clip = new CDrumClipItem;
  track.InsertArrangeObj(CArrangeItem::Facet(clip), 396.0, 4.0, 0.0);
  EXPECT_EQ(follower.GetExtent(), 460.0);
  view.GetTrackArea().RemoveTrack(CArrangeItem::Facet(&track));
  view.GetConstants().m_lengthTicks = 100;
  follower.SetRanges(800, 300, CGLRect(1, 2, 2, 3));
  EXPECT_EQ(follower.GetExtent(), 102.0);
  const float hx = view.GetConstants().m_scale * 400;
  EXPECT_FLOAT_EQ(camera.GetMinimum().x, hx - 1);
  EXPECT_FLOAT_EQ(camera.GetMaximum().x, 102 - hx + 2);
  // The vertical bar runs from the bottom: its top is the first track.
  camera.SetBounds(1, 0, 10);
  CTipScrollBar& bar = view.GetScreen().GetScrollY();
  bar.m_value.SetRange(0, 1);
  for (const auto& [value, fraction] : {std::pair{1.0f, 0.0f}, {0.25f, 0.75f}}) {
    bar.m_value.SetValue(value, false);
    follower.OnRangeChanged(&bar.m_value, 1, value, value);
    EXPECT_FLOAT_EQ(camera.GetScrollFractions().y, fraction) << value;
  }
}

TEST(ViewScrolling, ShownNumbersRoundHalvesAwayAndStayInRange) {
  // (x0 + space) / 4 = 2.5 -> 3; -2.5 -> -3 -> 0; the end caps it.
  EXPECT_EQ(ShownBar(9.0, 1.0, 4.0, 4000.0, 40.0), 3);
  EXPECT_EQ(ShownBar(-11.0, 1.0, 4.0, 4000.0, 40.0), 0);
  EXPECT_EQ(ShownBar(3990.0, 0.0, 4.0, 4000.0, 40.0), 990);
  // Camera y 10, height 8, no space, tracks 2 high: row 3; 6 tracks, 4 in view.
  EXPECT_EQ(ShownTrack(10.0, 8.0, 0.0, 2.0, 10), 3);
  EXPECT_EQ(ShownTrack(10.0, 8.0, 0.0, 2.0, 6), 2);
  EXPECT_EQ(ShownTrack(0.0, 8.0, 0.0, 2.0, 6), 0);
}

TEST(ViewScrolling, EdgeZonePushGrowsWithTheSquareOfTheDepth) {
  const double edge = EdgePush(0.0, 300.0, 0.1, 0.02, 3.0);
  EXPECT_NEAR(edge, -3.0, 1e-9);  // 1 x 0.02 x 50 x 3, towards the near edge
  // 5 % of the size in, half the zone deep: a quarter as hard.
  EXPECT_NEAR(EdgePush(15.0, 300.0, 0.1, 0.02, 3.0), edge / 4, 1e-9);
  EXPECT_NEAR(EdgePush(285.0, 300.0, 0.1, 0.02, 3.0), -edge / 4, 1e-9);
  EXPECT_EQ(EdgePush(150.0, 300.0, 0.1, 0.02, 3.0), 0.0);
  EXPECT_EQ(EdgePush(0.0, 300.0, 0.0, 0.02, 3.0), 0.0);
}

}  // namespace
}  // namespace plivor
