// The arrangement animations: the style table's records, the transforms
// the effects and turns apply, and effect 16's displacement that neither
// jitters nor disturbs another random sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "arranger/items/ItemAnimation.h"

namespace plivor {
namespace {

// The point moved by the matrix, compared with (x, y, z).
::testing::AssertionResult Moves(const CAnimMatrix& m, std::array<float, 3> from,
                                 std::array<float, 3> to) {
  // Each coordinate must match within 1e-4; a failure shows the point actually reached.
  const auto got = m.Apply(from[0], from[1], from[2]);
  for (size_t i = 0; i < 3; ++i)
    if (std::fabs(got[i] - to[i]) > 1e-4f)
      return ::testing::AssertionFailure()
             << "(" << got[0] << ", " << got[1] << ", " << got[2] << ")";
  return ::testing::AssertionSuccess();
}

TEST(AnimationStyles, DurationsStepsAndEffectsByStyleAndRow) {
  zvac::ZvRand15 random(5);
  const struct {
    int32_t row, style;
    float duration;
    int32_t effect;
    float amplitude, step;
  } cases[] = {
      {1, 0, 0.75f, 12, 1, 0},
      {1, 3, 0.75f, 10, 1, 0},
      {1, 5, 0.5f, 0, 1, 0.1f},
      {0, 5, 0.75f, 0, 1, 0.15f},
      {1, 7, 0.5f, 3, 1, 0},
      {1, 8, 0.7f, 4, 1, 0.1f},
      {1, 9, 0.7f, 4, -1, 0.1f},
      {1, 11, 0.55f, 11, -0.5f, 0.1f},
      {1, 12, 0.75f, 11, -1, 0},
      {1, 13, 0.75f, 11, -1.5f, 0},
      {1, 18, 1, 17, 1, 0.1f},
      {0, 18, 1.5f, 17, 1, 0.15f},
      // Styles without an entry are over at once.
      {1, 1, 0, 0, 0, 0},
      {1, 2, 0, 0, 0, 0},
      {0, 4, 0, 0, 0, 0},
      {1, 6, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Row and style pick duration, effect, amplitude and step; the turn kind 2 and start tick 1000
    // pass through unchanged.
    const CCascadeRecord r = CCascadeRecord::Make(c.row, 2, c.style, 1000, random);
    EXPECT_FLOAT_EQ(r.duration, c.duration) << c.row << " " << c.style;
    EXPECT_EQ(r.effect, c.effect) << c.style;
    EXPECT_FLOAT_EQ(r.amplitude, c.amplitude) << c.style;
    EXPECT_FLOAT_EQ(r.step, c.step) << c.row << " " << c.style;
    EXPECT_EQ(r.delay, 0.0f);
    EXPECT_EQ(r.turnKind, 2);
    EXPECT_EQ(r.startTick, 1000u);
    // At its start tick an animated style is at 0, and a style without duration is already at 1,
    // that is, over.
    EXPECT_EQ(r.Progress(1000), c.duration > 0 ? 0.0f : 1.0f);
  }
  // Style 12 also writes the shared effect state, read later by the effect matrices.
  CCascadeRecord::Make(1, 0, 12, 0, random);
  EXPECT_EQ(SharedEffectState().axis, (std::array<float, 3>{1, 0.5f, 0}));
}

TEST(AnimationStyles, RandomStylesStayInTheirRanges) {
  zvac::ZvRand15 random(11);
  std::set<float> amplitudes;
  for (int i = 0; i < 200; ++i) {
    // Style 14's amplitude is drawn, so 200 draws are gathered to see which values occur.
    const CCascadeRecord r = CCascadeRecord::Make(1, 0, 14, 0, random);
    amplitudes.insert(r.amplitude);
    EXPECT_GE(r.duration, 1.0f);
    EXPECT_LT(r.duration, 2.0f);
    const CEffectState& s = SharedEffectState();
    EXPECT_GE(s.g, 5.0f);
    EXPECT_LT(s.g, 30.0f);
    EXPECT_EQ(s.axis[2], 2.0f);
    // Style 16 on row 0 has a random sign and a shared g in [-2, 2).
    const CCascadeRecord f = CCascadeRecord::Make(0, 0, 16, 0, random);
    EXPECT_EQ(std::fabs(f.amplitude), 1.0f);
    EXPECT_GE(f.duration, 0.75f);  // (0.5 + random / 2) * 1.5
    EXPECT_LT(f.duration, 1.5f);
    EXPECT_GE(SharedEffectState().g, -2.0f);
    EXPECT_LT(SharedEffectState().g, 2.0f);
    const CCascadeRecord t = CCascadeRecord::Make(1, 0, 10, 0, random);
    EXPECT_EQ(std::fabs(t.amplitude), 1.0f);
  }
  // Set equality demands that all eight odd values from 5 to 11, with both signs, occurred and no
  // other.
  EXPECT_EQ(amplitudes, (std::set<float>{-11, -9, -7, -5, 5, 7, 9, 11}));
}

TEST(AnimationEffects, EveryEffectEndsInPlaceAndEffect13HidesBeforeItsStart) {
  const CGLRect view(0, 0, 40, 10), track(0, 4, 100, 6);
  // Effects read the shared state, so it is fixed before the matrices are built.
  SharedEffectState().g = 3;
  SharedEffectState().axis = {1, 1, 0};
  // With progress 1 (fourth argument) every effect from 0 to 17 leaves the point in place.
  for (int32_t effect = 0; effect <= 17; ++effect)
    EXPECT_TRUE(CItemAnimation::EffectMatrix(3, effect, 1.5f, 1.0f, view, track).IsIdentity(1e-5f))
        << effect;
  // At the start: effect 0 lies 1.5 view heights below, 3 as much times
  // the amplitude, 13 is not seen, 10 is stretched 51 times about the
  // centre.
  EXPECT_TRUE(Moves(CItemAnimation::EffectMatrix(0, 0, 1, 0, view, track), {1, 5, 0}, {1, 20, 0}));
  // With amplitude -2 the point moves by -30: 5 - 30 = -25.
  EXPECT_TRUE(
      Moves(CItemAnimation::EffectMatrix(0, 3, -2, 0, view, track), {1, 5, 0}, {1, -25, 0}));
  EXPECT_TRUE(Moves(CItemAnimation::EffectMatrix(0, 13, 1, 0, view, track), {7, 5, 0}, {0, 0, 0}));
  // The view's centre is x 20, so 21 goes to 20 + 1 × 51 = 71.
  EXPECT_TRUE(
      Moves(CItemAnimation::EffectMatrix(0, 10, 1, 0, view, track), {21, 5, 0}, {71, 5, 0}));
  // Effect 5 comes from the right for odd places, from the left for even.
  EXPECT_TRUE(Moves(CItemAnimation::EffectMatrix(1, 5, 1, 0, view, track), {20, 5, 0}, {80, 5, 0}));
  // Place 1 moves x 20 to 80 and place 2 moves it to -40, 60 units either way.
  EXPECT_TRUE(
      Moves(CItemAnimation::EffectMatrix(2, 5, 1, 0, view, track), {20, 5, 0}, {-40, 5, 0}));
}

TEST(AnimationEffects, TurnsAboutTheViewCentre) {
  const CGLRect view(0, 0, 40, 10);
  // A quarter turn about z at the start, none at the end.
  EXPECT_TRUE(Moves(CItemAnimation::TurnMatrix(3, 1, 0, view), {21, 5, 0}, {20, 6, 0}));
  EXPECT_TRUE(CItemAnimation::TurnMatrix(3, 1, 1, view).IsIdentity(1e-5f));
  // Kind 1 turns about x: the point 1 off the centre in y ends 1 off in z.
  EXPECT_TRUE(Moves(CItemAnimation::TurnMatrix(1, 1, 0, view), {20, 6, 0}, {20, 5, 1}));
  // Kinds 0, 4 and -1 give no turn at all.
  for (int32_t kind : {0, 4, -1})
    EXPECT_TRUE(CItemAnimation::TurnMatrix(kind, 1, 0, view).IsIdentity());
}

TEST(AnimationEffects, Effect16HoldsStillAndLeavesOtherSequencesAlone) {
  const CGLRect view(0, 0, 40, 10), track(0, 0, 100, 2);
  // The first global number from seed 77 is recorded, then the seed is set again so the check
  // below can show effect 16 took none.
  zvac::SRand15(77);
  const int32_t expected = zvac::Rand15();
  zvac::SRand15(77);
  ModuleRandom().Seed(9);
  // A separate generator with the module's seed gives the value the module sequence must still
  // yield.
  zvac::ZvRand15 module(9);
  const CAnimMatrix first = CItemAnimation::EffectMatrix(4, 16, 1, 0.3f, view, track);
  EXPECT_FALSE(first.IsIdentity());
  for (int frame = 0; frame < 3; ++frame)
    EXPECT_EQ(CItemAnimation::EffectMatrix(4, 16, 1, 0.3f, view, track).m, first.m);
  // Another place gives another displacement.
  EXPECT_NE(CItemAnimation::EffectMatrix(5, 16, 1, 0.3f, view, track).m, first.m);
  EXPECT_EQ(zvac::Rand15(), expected);
  EXPECT_EQ(ModuleRandom().Next(), module.Next());
}

}  // namespace
}  // namespace plivor
