#include <gtest/gtest.h>

#include "Fakes.h"
#include "gltoolkit/FrameTimer.h"
#include "gltoolkit/Vector.h"
#include "zvac/ZvRand15.h"

namespace plivor {
namespace {

TEST(FrameTimer, MeanOverTheRing) {
  test::ManualClock clock(0xFFFFFF00u);  // wraps during the run
  CFrameTimer timer(10);
  float seconds = 0;
  for (int frame = 0; frame < 9; ++frame) {
    clock.Advance(20);
    seconds = timer.Measure();
  }
  EXPECT_FLOAT_EQ(seconds, 0.02f);
  EXPECT_FLOAT_EQ(timer.GetFrameTime(), 0.02f);
  clock.Advance(110);  // the ring now spans 8 frames of 20 ms and one of 110
  EXPECT_FLOAT_EQ(timer.NextFrame(), 0.03f);

  // One entry measures nothing; the timer stays at 0 without dividing.
  EXPECT_FALSE(timer.Reset(1));
  EXPECT_EQ(timer.Measure(), 0);
  EXPECT_TRUE(timer.Reset(2));
  clock.Advance(40);
  EXPECT_FLOAT_EQ(timer.Measure(), 0.04f);
}

TEST(Vector3, RescaleTakeAndRandom) {
  CVector3 v(1, 2, 3);
  v.Rescale(0, 5);
  EXPECT_EQ(v.x, 1);
  v.Rescale(2, 4);
  EXPECT_EQ(v.z, 6);
  v.TakeNonZero(CVector3(0, 7, 0));
  EXPECT_EQ(v.x, 2);
  EXPECT_EQ(v.y, 7);
  v.SetAt(5, 1);  // ignored
  EXPECT_EQ(v.GetAt(5), 0);

  // Three draws of the toolkit's own generator, each in [0, scale).
  ToolkitRandom().Seed(1);
  zvac::ZvRand15 reference(1);
  v.Randomize(0.5f);
  EXPECT_FLOAT_EQ(v.x, reference.Next() / 32768.0f * 0.5f);
  EXPECT_FLOAT_EQ(v.y, reference.Next() / 32768.0f * 0.5f);
  EXPECT_FLOAT_EQ(v.z, reference.Next() / 32768.0f * 0.5f);
  for (int i = 0; i < 100; ++i) {
    v.Randomize(1);
    EXPECT_GE(v.x, 0);
    EXPECT_LT(v.x, 1);
  }
}

TEST(Colours, PackedValues) {
  const Float4 c = ColourFromRgba(0x80FF0040u);
  EXPECT_FLOAT_EQ(c[0], 128 * (1.0f / 255));
  EXPECT_FLOAT_EQ(c[1], 1);
  EXPECT_FLOAT_EQ(c[3], 64 * (1.0f / 255));
  EXPECT_EQ(ParseRgb("255, 128, 0"), 0xFF8000);
  EXPECT_EQ(ParseRgb("1,2"), PackRgb(1, 2, 0));
  EXPECT_EQ(ParseRgb("1 ,2,3"), PackRgb(1, 0, 0));  // a blank before the comma stops the scan
  EXPECT_EQ(PackRgb(-1, 0, 0), static_cast<int32_t>(0xFFFF0000u));
  EXPECT_EQ(ParseVector2("x"), (Float2{0, 0}));
  const CVector3 rgb = ColourFromRgb(0x00FF8000);
  EXPECT_FLOAT_EQ(rgb.x, 1);
  EXPECT_FLOAT_EQ(rgb.y, 128 / 255.0f);
}

}  // namespace
}  // namespace plivor
