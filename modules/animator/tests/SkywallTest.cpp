// The sky wall without a display: its parameters, the options a picture
// gets, how the picture keeps its proportions, and the programmes'
// texture coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "animator/AnimatorModule.h"
#include "animator/TextureObj.h"
#include "animator/graphics/TextureList.h"
#include "animator/objects/AnimSkywall.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvRand15.h"

namespace animator {
namespace {

using quillet::UNIPARAM;

TEST(Skywall, ParametersAreClamped) {
  CAnimSkywall wall;
  ASSERT_EQ(wall.GetParamCnt(), 8);
  EXPECT_STREQ(wall.GetParamDescr(5), "Alpha");
  EXPECT_FLOAT_EQ(wall.Alpha(), 5.0f);
  const struct {
    const quillet::ZVGUID* id;
    int32_t set, stored;
  } ints[] = {{&quillet::GUID_AnimLayers, 0, 1},    {&quillet::GUID_AnimLayers, 7, 4},
              {&quillet::GUID_AnimLayers, 3, 3},    {&quillet::GUID_AnimFunction, 9, 4},
              {&quillet::GUID_AnimFunction, -1, 0}, {&quillet::GUID_AnimFunction, 2, 2}};
  for (const auto& c : ints) {
    wall.SetParam(*c.id, UNIPARAM::FromInt(c.set));
    UNIPARAM v;
    wall.GetParam(*c.id, v);
    EXPECT_EQ(v.iValue, c.stored) << c.set;
  }
  wall.SetParam(quillet::GUID_AnimAlpha, UNIPARAM::FromDouble(-2.0));
  EXPECT_FLOAT_EQ(wall.Alpha(), 0.0f);
  EXPECT_STREQ(wall.ModuleSpecific26(quillet::GUID_TextureFront), "Bild");
}

TEST(Skywall, PicturesAreClampedOrTiledAndKeepTheirProportions) {
  CAnimatorDisplayModule module;
  CAnimTextureList& list = module.View().TextureList();
  const struct {
    const char* what;
    int32_t width, height, tiled;
    int32_t clamp, filter;
    double aspect;
  } cases[] = {
      {"single picture", 200, 100, 0, 1, 0, 2.0},
      {"tiled picture", 64, 64, 1, 0, 1, 1.0},
      {"no height counts as square", 64, 0, 0, 1, 0, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CAnimPicture picture;
    picture.Create(c.width, c.height, 3);
    CAnimTextureObj texture(list.NewNodeFromPicture(picture, 1, c.tiled, c.tiled, 1, 1));
    texture.Node()->uploaded = 1;
    CAnimSkywall wall;
    wall.SetPropertyObj(quillet::GUID_TextureFront, &texture);
    EXPECT_EQ(texture.Node()->clampH, c.clamp);
    EXPECT_EQ(texture.Node()->clampV, c.clamp);
    EXPECT_EQ(texture.Node()->filter, c.filter);
    EXPECT_EQ(texture.Node()->uploaded, 0);
    EXPECT_DOUBLE_EQ(wall.PictureAspect(), c.aspect);
  }
  // 2:1 in 4:3 scales only vertically, by 1.5; a tall one horizontally.
  double x = 0, y = 0;
  CAnimSkywall::TextureScale(2.0, 4.0 / 3.0, x, y);
  EXPECT_DOUBLE_EQ(x, 1.0);
  EXPECT_DOUBLE_EQ(y, 1.5);
  CAnimSkywall::TextureScale(0.5, 4.0 / 3.0, x, y);
  EXPECT_DOUBLE_EQ(x, 8.0 / 3.0);
  EXPECT_DOUBLE_EQ(y, 1.0);
}

TEST(Skywall, ProgrammesMoveTheTextureCoordinates) {
  zvac::ZvRand15 random(9);
  RenderContext c;
  c.random = &random;
  // Programme 0: each layer zoomed in a thirtieth further.
  CSkywallProgramme zoom(0);
  const int corner = 0;  // row 0, column 0: (-0.5, -0.5) from the centre
  for (int k = 0; k < 4; ++k)
    EXPECT_DOUBLE_EQ(zoom.At(corner, k)[0], -0.5 * (1.0 - k / 30.0) + 0.5);
  // Programme 1: a jitter of less than half a cell.
  CSkywallProgramme shimmer(1);
  shimmer.Update(c);
  const int p = 32 * 5 + 7;
  EXPECT_NEAR(shimmer.At(p, 2)[0], 7.0 / 31.0, 0.5 / 31.0 + 1e-12);
  EXPECT_NEAR(shimmer.At(p, 2)[1], 5.0 / 23.0, 0.5 / 23.0 + 1e-12);
  // Programme 4: home at the start, scattered while T mod 4 >= 2, easing.
  CSkywallProgramme jumps(4);
  EXPECT_DOUBLE_EQ(jumps.At(p, 0)[0], 7.0 / 31.0);
  c.time = 0.0;  // T = 2: scatter
  jumps.Update(c);
  EXPECT_DOUBLE_EQ(jumps.At(p, 0)[0], 7.0 / 31.0);  // w = 1 at the start
  c.time = 1.99;
  jumps.Update(c);
  const double scattered = jumps.At(p, 0)[0];
  EXPECT_NEAR(scattered, 7.0 / 31.0, 2.0 / 31.0 + 1e-9);
  // Deeper layers follow later.
  EXPECT_GT(std::fabs(jumps.At(p, 3)[0] - 7.0 / 31.0), 0.0);
  c.time = 2.0;  // T = 4: home again
  jumps.Update(c);
  c.time = 3.99;
  jumps.Update(c);
  EXPECT_NEAR(jumps.At(p, 0)[0], 7.0 / 31.0, 1e-3);
}

}  // namespace
}  // namespace animator
