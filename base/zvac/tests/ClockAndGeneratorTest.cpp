/*
 * Checks that a clock override drives TimeGetTime and that ClockDiff gives signed differences
 * across the 32-bit wrap. Also checks that the 15-bit generators give a fixed, reproducible
 * sequence within range.
 */
#include <gtest/gtest.h>

#include "zvac/ZvClock.h"
#include "zvac/ZvRand15.h"

namespace zvac {

TEST(ZvClock, TheOverrideDrivesTimeAndDifferencesSurviveTheWrap) {
  // Static, so the lambda reads it without a capture; 0xFFFFFFF0 plus 0x20 wraps to 0x10.
  static uint32_t now = 0xFFFFFFF0u;
  const ClockSource previous = SetClockOverride([] { return now; });
  const uint32_t before = TimeGetTime();
  now += 0x20;  // past 2^32
  EXPECT_EQ(ClockDiff(TimeGetTime(), before), 0x20);
  EXPECT_EQ(ClockDiff(before, TimeGetTime()), -0x20);
  SetClockOverride(previous);
  const uint32_t a = TimeGetTime();
  EXPECT_GE(ClockDiff(TimeGetTime(), a), 0) << "the monotonic clock is back";
}

TEST(ZvRand15, TheClassicSequenceStaysWithinFifteenBits) {
  ZvRand15 g;  // seed 1
  EXPECT_EQ(g.Next(), 41);
  EXPECT_EQ(g.Next(), 18467);
  EXPECT_EQ(g.Next(), 6334);
  ZvRand15 own(99), same(99);
  for (int i = 0; i < 1000; ++i) {
    const int32_t r = own.Next();
    ASSERT_EQ(r, same.Next()) << "a seeded instance is reproducible";
    ASSERT_GE(r, 0);
    ASSERT_LE(r, kRand15Max);
  }
  // Reseeding the thread's generator with 1 must restart at the same first value as a fresh
  // instance.
  SRand15(1);
  EXPECT_EQ(Rand15(), 41) << "the thread's sequence is the same generator";
}

}  // namespace zvac
