// The arranger camera: grid snapping, bounds, motion and its decay, the
// smoothing history and the moved notices (stepped without GL: PlaceEye and
// Step are what Apply does around the projection).
#include <gtest/gtest.h>

#include "arranger/view/ArrangerCamera.h"

namespace plivor {
namespace {

// Gives the camera the frame time the test sets, counts the moved notices and keeps the last
// notice byte. The other host callbacks do nothing, so the camera is stepped with no window behind
// it.
class Host : public ICameraHost {
 public:
  float GetFrameTime() override { return frameTime; }
  void OnCameraMoved(int32_t a, int32_t b, int32_t c, uint8_t notice) override {
    ++moved;
    lastNotice = notice;
  }
  int32_t GetFrameCount() override { return 0; }
  void HostReserved(int32_t, int32_t, int32_t, int32_t) override {}
  void GetWindowRect(float&, float&, float&, float&) override {}
  void NumbersChanged(int32_t, int32_t, int32_t) override {}

  float frameTime = 0;
  int moved = 0;
  uint8_t lastNotice = 0;
};

// One frame as these tests count it: PlaceEye first, then Step.
void Frame(CArrangerCamera& camera) {
  camera.PlaceEye();
  camera.Step();
}

// Step 4 on x from origin 1, so x snaps to 1 + 4k. Traced: 2.9 gives (2.9 - 1) / 4 = 0.475, which
// rounds to 0, so 1. 3.0 gives 0.5, which rounds away from zero to 1, so 5. -1.0 gives -0.5, so
// -1, so -3. 7.0 gives 1.5, so 2, so 9. -0.99 gives -0.4975, so 0, so 1.
TEST(ArrangerCamera, SnapsHalvesAwayFromZero) {
  Host host;
  CArrangerCamera camera(&host, nullptr);
  // The negative step on y leaves y as given; the test checks this with 2.5.
  camera.SetSnapStep(CVector3(4, -1, -1));
  camera.SetSnapOrigin(CVector3(1, 0, 0));
  const struct {
    float x, snapped;
  } cases[] = {{2.9f, 1}, {3.0f, 5}, {-1.0f, -3}, {7.0f, 9}, {-0.99f, 1}};
  for (const auto& c : cases) {
    camera.SetSnapping(true);
    camera.SetTarget(CVector3(c.x, 2.5f, -3));
    EXPECT_FLOAT_EQ(camera.GetTarget().x, c.snapped) << c.x;
    EXPECT_FLOAT_EQ(camera.GetTarget().y, 2.5f);  // no step on y
    // With snapping off, the same x must come back unchanged, so each case also checks that the
    // switch is read on every SetTarget.
    camera.SetSnapping(false);
    camera.SetTarget(CVector3(c.x, 0, 0));
    EXPECT_FLOAT_EQ(camera.GetTarget().x, c.x);
  }
}

TEST(ArrangerCamera, ScrollFractionsStayInsideTheBounds) {
  Host host;
  CArrangerCamera camera(&host, nullptr);
  camera.SetSnapping(false);
  // With the default x bounds, fractions outside 0..1 land on the bounds: 1.5 gives the maximum 20
  // and -0.2 gives the minimum 0.
  camera.SetScrollFraction(0, 1.5f, 1);
  EXPECT_FLOAT_EQ(camera.GetTarget().x, 20);
  camera.SetScrollFraction(0, -0.2f, 1);
  EXPECT_FLOAT_EQ(camera.GetTarget().x, 0);
  // Half of the default y range is 27, and reading the fraction back gives the 0.5 that was set.
  camera.SetScrollFraction(1, 0.5f, 0);
  EXPECT_FLOAT_EQ(camera.GetTarget().y, 27);
  EXPECT_FLOAT_EQ(camera.GetScrollFraction().y, 0.5f);
  // Equal bounds have the fraction 0, not a division by zero.
  camera.SetBounds(2, 5, 5);
  EXPECT_EQ(camera.GetScrollFraction().z, 0.0f);
  // The per-frame getter GetScrollFractions, read after a frame, must also give 0 for the empty
  // range.
  Frame(camera);
  EXPECT_EQ(camera.GetScrollFractions().z, 0.0f);
}

TEST(ArrangerCamera, MaximumBelowMinimumKeepsTheMinimum) {
  Host host;
  CArrangerCamera camera(&host, nullptr);
  // Maximum 4 below minimum 10: whatever way the velocity points, each frame leaves x at 10 and
  // the velocity stopped at exactly 0.
  camera.SetBounds(0, 10, 4);
  camera.SetVelocity(CVector3(0.5f, 0, 0));
  for (int i = 0; i < 3; ++i) {
    Frame(camera);
    EXPECT_FLOAT_EQ(camera.GetTarget().x, 10);
    EXPECT_EQ(camera.GetVelocity().x, 0.0f);
    camera.SetVelocity(CVector3(-0.5f, 0, 0));
  }
}

TEST(ArrangerCamera, PushIsLimitedAndDecaysToZero) {
  Host host;
  CArrangerCamera camera(&host, nullptr);
  // Each velocity component is limited to a size of 1, so 30 becomes 1 and -30 becomes -1, keeping
  // the sign.
  camera.Push(CVector3(30, -30, 0));
  EXPECT_FLOAT_EQ(camera.GetVelocity().x, 1);
  EXPECT_FLOAT_EQ(camera.GetVelocity().y, -1);
  EXPECT_FLOAT_EQ(camera.GetVelocity().z, 0);

  // Wide bounds, so only the decay slows the camera, not a bound.
  camera.SetBounds(0, -1000, 1000);
  camera.SetVelocity(CVector3(0.5f, -0.5f, 0));
  // 0.5 - 0.4 = 0.1 after one step. A second step of 0.4 would cross zero, so the velocity stops
  // at exactly 0 instead of turning round.
  host.frameTime = 0.02f;  // 20 units/s² over 0.02 s: 0.4 a step
  Frame(camera);
  EXPECT_NEAR(camera.GetVelocity().x, 0.1f, 1e-6);
  EXPECT_NEAR(camera.GetVelocity().y, -0.1f, 1e-6);
  Frame(camera);
  EXPECT_EQ(camera.GetVelocity().x, 0.0f);
  EXPECT_EQ(camera.GetVelocity().y, 0.0f);
}

TEST(ArrangerCamera, SmoothsOverTheLastTargets) {
  Host host;
  CArrangerCamera camera(&host, nullptr);
  camera.SetSnapping(false);
  // Length 15 gives the triangle 1..8..1, whose sum is 64, so the weights sum to 1.
  camera.SetHistoryLength(15);
  const std::vector<float>& w = camera.GetWeights();
  ASSERT_EQ(w.size(), 15u);
  const float raw[15] = {1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1};
  for (int i = 0; i < 15; ++i) EXPECT_FLOAT_EQ(w[i], raw[i] / 64) << i;

  camera.ClearHistory();
  camera.SetBounds(0, -1000, 1000);
  // While the history is shorter than the weights, the position is the newest target itself.
  for (int i = 0; i < 15; ++i) {
    camera.SetTarget(CVector3(static_cast<float>(i), 0, -20));
    Frame(camera);
    EXPECT_FLOAT_EQ(camera.GetPosition().x, static_cast<float>(i));
  }
  // The 16th target drops target 0, and the weighted mean of targets 1..15 is taken. The weights
  // are symmetric around the 8th entry, so the mean comes to 8.
  camera.SetTarget(CVector3(15, 0, -20));
  Frame(camera);
  float mean = 0;
  for (int i = 0; i < 15; ++i) mean += raw[i] / 64 * static_cast<float>(i + 1);
  EXPECT_NEAR(camera.GetPosition().x, mean, 1e-4);
  // The target lies 20 deep, but the look point stays at z = 0.
  EXPECT_FLOAT_EQ(camera.GetLookPoint().z, 0);

  // Soft scrolling switched on again appends the position without a change
  // of length: the next frames still average the last 15 (they read past
  // the weights before).
  for (int i = 0; i < 3; ++i) camera.AppendHistory(camera.GetPosition());
  camera.SetHistoryLength(15);
  // 20 frames are more than the 15 weights plus the 3 appended entries, so every entry averaged at
  // the end is 7.
  for (int i = 0; i < 20; ++i) {
    camera.SetTarget(CVector3(7, 0, -20));
    Frame(camera);
  }
  EXPECT_NEAR(camera.GetPosition().x, 7, 1e-4);
}

TEST(ArrangerCamera, SmallMovesAddUpToANotice) {
  Host host;
  CArrangerCamera camera(&host, nullptr);
  camera.SetSnapping(false);
  camera.SetHistoryLength(1);
  camera.SetBounds(0, -1000, 1000);
  // The first frame always tells.
  Frame(camera);
  EXPECT_EQ(host.moved, 1);
  host.moved = 0;
  CVector3 target = camera.GetTarget();
  // Each step is 0.0005, 0.006 in all. The test expects 4 to 6 notices for 12 frames, so tiny
  // moves are summed until one is due, rather than each one being told or all being dropped.
  for (int i = 0; i < 12; ++i) {
    target.x += 0.0005f;
    camera.SetTarget(target);
    Frame(camera);
  }
  EXPECT_GE(host.moved, 4);
  EXPECT_LE(host.moved, 6);

  // The notice byte passed to OnCameraMoved is the last argument of SetScrollFraction: 0 here,
  // then 1 after the next call.
  camera.SetScrollFraction(0, 0.25f, 0);
  Frame(camera);
  EXPECT_EQ(host.lastNotice, 0);
  camera.SetScrollFraction(0, 0.75f, 1);
  Frame(camera);
  EXPECT_EQ(host.lastNotice, 1);
}

}  // namespace
}  // namespace plivor
