#include <gtest/gtest.h>

#include <cfloat>

#include "zvac/FlushDenormals.h"

namespace {

// A product whose exact value is a denormal; volatile keeps the compiler from
// folding it at build time.
float DenormalProduct() {
  volatile float a = FLT_MIN;
  volatile float b = 0.25f;
  return a * b;
}

TEST(FlushDenormals, FlushesInsideTheGuardAndRestoresAfter) {
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
  ASSERT_FALSE(zvac::FlushDenormals::Active());
  EXPECT_GT(DenormalProduct(), 0.0f);
  {
    zvac::FlushDenormals outer;
    EXPECT_TRUE(zvac::FlushDenormals::Active());
    EXPECT_EQ(DenormalProduct(), 0.0f);
    {
      // A nested guard leaves the mode to the outer one.
      zvac::FlushDenormals inner;
      EXPECT_EQ(DenormalProduct(), 0.0f);
    }
    EXPECT_TRUE(zvac::FlushDenormals::Active());
  }
  EXPECT_FALSE(zvac::FlushDenormals::Active());
  EXPECT_GT(DenormalProduct(), 0.0f);
#else
  GTEST_SKIP() << "no flush control on this processor";
#endif
}

}  // namespace
