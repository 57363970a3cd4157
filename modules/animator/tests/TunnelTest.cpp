// The tunnel object without a display: each activation a new bundle of
// tubes standing on the floor, its one slot, and clones.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "animator/objects/AnimFleisch.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvRand15.h"

namespace animator {
namespace {

TEST(Tunnel, EveryActivationGrowsANewBundleOnTheFloor) {
  auto tunnel = std::make_unique<CAnimFleisch>();
  zvac::ZvRand15 random(11);
  RenderContext c;
  c.random = &random;
  tunnel->Activate(c);
  // The values are copied rather than bound by reference, because the second Activate below
  // rewrites the bundle and the copies must keep the first one's numbers.
  const Vec3 firstBase = tunnel->Base(0), firstBend = tunnel->Bend(7, 42);
  for (int i = 0; i < CAnimFleisch::kTubes; ++i) {
    const Vec3& base = tunnel->Base(i);
    // Every tube's base lies on the floor at y = -80, inside a 100 by 100 square around the
    // centre, and its axis has unit length.
    EXPECT_EQ(base.y, -80.0);
    EXPECT_LE(std::fabs(base.x), 50.0);
    EXPECT_LE(std::fabs(base.z), 50.0);
    EXPECT_NEAR(tunnel->Axis(i).Length(), 1.0, 1e-12);
    for (int j = 0; j < CAnimFleisch::kPoints; ++j) {
      const Vec3& bend = tunnel->Bend(i, j);
      EXPECT_LE(std::fabs(bend.x), 0.25);
      EXPECT_LE(std::fabs(bend.z), 0.25);
    }
  }
  // The generator seeded with 11 has moved on since the first activation, so this draw gives a new
  // bundle; two sampled values stand for the whole bundle.
  tunnel->Activate(c);
  EXPECT_NE(tunnel->Base(0), firstBase);
  EXPECT_NE(tunnel->Bend(7, 42), firstBend);
}

TEST(Tunnel, OneSlotThatTakesAnyObjectAndClones) {
  CAnimFleisch tunnel;
  quillet::ZVGUID type;
  tunnel.GetGUID(type);
  EXPECT_EQ(type, quillet::GUID_TunnelClip);
  EXPECT_EQ(tunnel.GetParamCnt(), 0);
  ASSERT_EQ(tunnel.GetPropertySlotCnt(), 1);
  // The single slot is addressed through GUID_TextureFront and reports its label through
  // ModuleSpecific26.
  EXPECT_STREQ(tunnel.ModuleSpecific26(quillet::GUID_TextureFront), "Fleisch");
  EXPECT_EQ(tunnel.AcceptsPropertyObj(quillet::GUID_TextureFront, nullptr), 0);
  // Clone returns a new object that the caller owns, so it is held in unique_ptr; it must report
  // the same GUID as the original.
  std::unique_ptr<quillet::IArrangeObj> clone(tunnel.Clone());
  ASSERT_NE(clone, nullptr);
  clone->GetGUID(type);
  EXPECT_EQ(type, quillet::GUID_TunnelClip);
}

}  // namespace
}  // namespace animator
