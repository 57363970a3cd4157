// The lit box: light factors from the axes and the shared light direction,
// face colours between "from" and "to", axis lengths after scaling.
#include <gtest/gtest.h>

#include "arranger/view/LitBox.h"

namespace plivor {
namespace {

class LitBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { CLitBox::SetLightDirection({1.0f, 0.0f, 0.0f}); }
  void TearDown() override { CLitBox::SetLightDirection({1.0f, 0.0f, 0.0f}); }
};

TEST_F(LitBoxTest, LightAlongXColoursXFacesToOthersFrom) {
  CLitBox box;
  box.SetAlpha(0.8f);
  box.SetColours({0.1f, 0.2f, 0.3f, 1.0f}, {0.9f, 0.8f, 0.7f, 0.0f});
  box.UpdateLight();
  // Faces in drawing order: y-, x+, y+, x-, z+, z-.
  const bool lit[6] = {false, true, false, true, false, false};
  for (int face = 0; face < 6; ++face) {
    const CLitBox::Colour c = box.FaceColour(face);
    const CLitBox::Colour want = lit[face] ? CLitBox::Colour{0.9f, 0.8f, 0.7f, 0.8f}
                                           : CLitBox::Colour{0.1f, 0.2f, 0.3f, 0.8f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[i], want[i], 1e-6) << face << " " << i;
  }
}

TEST_F(LitBoxTest, HalfFactorUsesBoxAlphaNotColourAlpha) {
  CLitBox box;
  box.SetAlpha(0.3f);
  box.SetColours({0, 0, 0, 1}, {1, 0.5f, 0, 0.2f});
  // |x . L| / |x| = 0.5 for the x axis; the y axis has length 0.
  box.SetAxes({0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  CLitBox::SetLightDirection({0.5f, 0.0f, 0.8660254f});
  box.UpdateLight();
  const CLitBox::Colour c = box.FaceColour(1);  // across x
  EXPECT_NEAR(c[0], 0.5f, 1e-6);
  EXPECT_NEAR(c[1], 0.25f, 1e-6);
  EXPECT_NEAR(c[2], 0.0f, 1e-6);
  EXPECT_FLOAT_EQ(c[3], 0.3f);
  // The zero-length y axis gets factor 0 rather than a division by zero.
  EXPECT_EQ(box.GetLightFactor(0), 0.0f);
  EXPECT_NEAR(box.GetLightFactor(2), 0.8660254f, 1e-6);
}

TEST_F(LitBoxTest, LightDirectionIsNormalisedUnlessZero) {
  CLitBox::SetLightDirection({1.0f, 2.0f, 3.0f});
  CVector3 d = CLitBox::GetLightDirection();
  EXPECT_NEAR(d.x, 0.26726f, 1e-5);
  EXPECT_NEAR(d.y, 0.53452f, 1e-5);
  EXPECT_NEAR(d.z, 0.80178f, 1e-5);
  CLitBox::SetLightDirection({0.0f, 0.0f, 0.0f});
  d = CLitBox::GetLightDirection();
  EXPECT_EQ(d.Length(), 0.0f);
  CLitBox box;
  box.UpdateLight();
  EXPECT_EQ(box.GetLightFactor(1), 0.0f);
}

TEST_F(LitBoxTest, ScaleThenMirrorKeepsLengths) {
  CLitBox box;
  box.ScaleAxes(2.0f, 3.0f, 4.0f);
  box.MultiplyAxes(-1.0f, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(box.GetAxisLength(0), 2.0f);
  EXPECT_FLOAT_EQ(box.GetAxisLength(1), 3.0f);
  EXPECT_FLOAT_EQ(box.GetAxisLength(2), 4.0f);
  EXPECT_FLOAT_EQ(box.GetAxis(0).x, -2.0f);
}

}  // namespace
}  // namespace plivor
