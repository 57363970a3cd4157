// The stars object without a display: its parameters, when each programme
// emits, what a seeded firework throws, and how stars fly and die.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "animator/objects/AnimSterne.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvRand15.h"

namespace animator {
namespace {

using quillet::UNIPARAM;

// Runs the programme over the times with the given frame duration; the
// number of stars alive after each.
std::vector<size_t> Play(CStarProgramme& programme, const std::vector<double>& times,
                         double dt = 0.0, uint32_t seed = 1) {
  zvac::ZvRand15 random(seed);
  std::vector<size_t> alive;
  for (double t : times) {
    RenderContext c;
    c.time = t;
    c.frameDuration = dt;
    c.random = &random;
    programme.Update(c, [](const CStar&) {});
    alive.push_back(programme.Stars().size());
  }
  return alive;
}

TEST(Stars, ParametersAreClampedAndAFunctionClearsTheStars) {
  CAnimSterne stars;
  const int32_t functions[][2] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 3}};
  for (const auto& f : functions) {
    stars.SetParam(quillet::GUID_AnimFunction, UNIPARAM::FromInt(f[0]));
    EXPECT_EQ(stars.Function(), f[1]) << f[0];
  }
  const double sizes[][2] = {{0.5, 1.0}, {1.0, 1.0}, {20.0, 20.0}};
  for (const auto& s : sizes) {
    stars.SetParam(quillet::GUID_AnimSize, UNIPARAM::FromDouble(s[0]));
    EXPECT_DOUBLE_EQ(stars.Sprite().size, s[1]);
    EXPECT_DOUBLE_EQ(stars.Sprite().halfPixels, s[1] / 2);
  }
  // Flying stars go with the old programme.
  zvac::ZvRand15 random(4);
  RenderContext c;
  c.random = &random;
  stars.DrawObjectSecond(c);
  EXPECT_FALSE(stars.Programme().Stars().empty());
  stars.SetParam(quillet::GUID_AnimFunction, UNIPARAM::FromInt(5));
  EXPECT_TRUE(stars.Programme().Stars().empty());
  EXPECT_STREQ(stars.ModuleSpecific26(quillet::GUID_TextureFront), "Textur");
  EXPECT_EQ(stars.Sprite().texture, nullptr);  // the shared empty node
}

TEST(Stars, EmissionFollowsTheBeat) {
  // Programme 1 emits on every frame of the first three quarters of a beat.
  CStarProgramme fountain(1);
  EXPECT_EQ(Play(fountain, {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95}).back(), 9u);
  // Programme 2 in the first half.
  CStarProgramme streaks(2);
  EXPECT_EQ(Play(streaks, {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}).back(), 6u);
  // A firework at 9.3 is due again at 13, or at once after a jump back.
  CStarProgramme firework(0);
  const std::vector<size_t> alive = Play(firework, {9.3, 10.0, 12.9, 13.0, 13.5, 8.5});
  EXPECT_EQ(alive[1], alive[0]);
  EXPECT_EQ(alive[2], alive[0]);
  EXPECT_GT(alive[3], alive[2]);
  EXPECT_EQ(alive[4], alive[3]);
  EXPECT_GT(alive[5], alive[4]);
  EXPECT_DOUBLE_EQ(firework.Due(), 12.0);
  // Programme 3 every two beats.
  CStarProgramme single(3);
  EXPECT_EQ(Play(single, {0.0, 1.0, 1.9, 2.0, 3.0, 4.0}).back(), 3u);
}

TEST(Stars, ASeededFireworkThrowsGroupsOfGreyStars) {
  const struct {
    uint32_t seed;
    size_t stars;
  } table[] = {{1, 12}, {2, 35}, {3, 39}};
  for (const auto& row : table) {
    CStarProgramme firework(0);
    const size_t thrown = Play(firework, {0.0}, 0.0, row.seed).back();
    // One to four groups of seven to twelve stars, each group one grey.
    EXPECT_GE(thrown, 7u);
    EXPECT_LE(thrown, 48u);
    std::set<float> greys;
    for (const CStar& s : firework.Stars()) {
      greys.insert(s.colour[0]);
      EXPECT_EQ(s.position, firework.Stars().front().position);
      // Thrown at 50, less the drag of the frame they were thrown in.
      EXPECT_NEAR(s.velocity.Length(), 49.5, 1e-9);
      EXPECT_GE(s.life, 1.5);
      EXPECT_LE(s.life, 7.0);
    }
    EXPECT_LE(greys.size(), 4u);
    EXPECT_EQ(thrown, row.stars) << row.seed;
    // The same seed throws the same.
    CStarProgramme again(0);
    EXPECT_EQ(Play(again, {0.0}, 0.0, row.seed).back(), thrown);
  }
}

TEST(Stars, StarsFlyFadeAndDie) {
  // A streak flies along its direction away from where it started.
  CStarProgramme streaks(2);
  Play(streaks, {0.0});
  const CStar start = streaks.Stars().front();
  EXPECT_NEAR(start.position.Length(),
              200.0 * start.velocity.Length() / 50.0 * start.position.Length() /
                  (4.0 * start.position.Length()),
              1e3);
  EXPECT_NEAR((start.position.Normalized() + start.velocity.Normalized()).Length(), 0.0, 1e-9);
  Play(streaks, {0.6}, 0.5);
  const CStar moved = streaks.Stars().front();
  EXPECT_NEAR((moved.position - start.position - start.velocity * 0.5).Length(), 0.0, 1e-9);
  // Fading in the last second, then gone.
  CStarProgramme single(3);
  Play(single, {0.0});
  const double life = single.Stars().front().life;
  Play(single, {0.5}, life - 0.5);
  EXPECT_FLOAT_EQ(single.Stars().front().colour[3], 0.5f);
  Play(single, {0.6}, 1.0);
  EXPECT_TRUE(single.Stars().empty());
}

}  // namespace
}  // namespace animator
