// L-system shapes grown from descriptions: seeds and their backs, the rule
// types' new vertices in the polygon frame, rotation, depth, the face limit,
// and descriptions that name nothing or overflow.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "animator/objects/AnimLSystem.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvException.h"

namespace animator {
namespace {

using quillet::UNIPARAM;

// Seed triangle (0,0,0), (100,0,0), (0,100,0) with no usable rule, so only the seed and its back
// are produced.
const char kTriangle[] = "#(3,9)*(0,0,0,0,3,0,0,0,100,0,0,0,100,0)";
// A quad of 100 × 100 in z = 0 replaced by rule 1, its back left as it is.
std::string QuadWith(const std::string& rule) {
  // In the seed the first field is the rule number, the fifth is the corner count 4, and then come
  // the corners of the 100 × 100 square in z = 0.
  return "#(" + rule + ") *(1,0,0,0,4, 0,0,0, 100,0,0, 100,100,0, 0,100,0)";
}

Vec3 At(const CLSystemShape& s, int32_t face, int32_t corner) {
  // The position of one corner of one face, found through the face's vertex index.
  return s.Vertices()[static_cast<size_t>(s.Faces()[static_cast<size_t>(face)].index[corner])]
      .position;
}

bool Near(const Vec3& a, const Vec3& b) { return (a - b).Length() < 1e-9; }

TEST(LSystem, ASeedWithoutRulesGivesItsTwoSides) {
  CLSystemShape shape;
  ASSERT_TRUE(shape.Generate(kTriangle, 7));
  ASSERT_EQ(shape.Faces().size(), 2u);
  EXPECT_TRUE(Near(At(shape, 0, 0), {0, 0, 0}));
  EXPECT_TRUE(Near(At(shape, 0, 1), {100, 0, 0}));
  EXPECT_TRUE(Near(At(shape, 0, 2), {0, 100, 0}));
  EXPECT_TRUE(Near(shape.Faces()[0].normal, {0, 0, 1}));
  // The back face uses the same vertices with the first two corners swapped, so its normal is (0,
  // 0, −1).
  EXPECT_TRUE(Near(At(shape, 1, 0), {100, 0, 0}));
  EXPECT_TRUE(Near(At(shape, 1, 1), {0, 0, 0}));
  EXPECT_TRUE(Near(shape.Faces()[1].normal, {0, 0, -1}));
  // Text without a '*' (or a '#') keeps the shape.
  EXPECT_FALSE(shape.Generate("#(3,0)", 7));
  EXPECT_FALSE(shape.Generate("*(0,0,0,0,3,1,1,1,2,2,2,3,3,3)", 7));
  EXPECT_EQ(shape.Faces().size(), 2u);
}

TEST(LSystem, AQuadInsetRaisesAHalfWidthTop) {
  CLSystemShape shape;
  ASSERT_TRUE(shape.Generate(QuadWith("4,3,0,0,300,0,0,0,500"), 7));
  // Four sides and the top (two faces each), and the back.
  EXPECT_EQ(shape.Faces().size(), 12u);
  // Seed 0..3, then the new vertices: centre + 100·(±0.25, ±0.25, 0.3).
  ASSERT_EQ(shape.Vertices().size(), 8u);
  // The centre is (50, 50, 0) and the side is 100, so (−0.25, −0.25, 0.3)·100 added to it gives
  // (25, 25, 30), and so on around the square.
  const Vec3 expected[4] = {{25, 25, 30}, {75, 25, 30}, {75, 75, 30}, {25, 75, 30}};
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(Near(shape.Vertices()[4 + k].position, expected[k])) << k;
  // The top is the last child: (4, 5, 6, 7), facing up.
  EXPECT_TRUE(Near(shape.Faces()[8].normal, {0, 0, 1}));
  EXPECT_TRUE(Near(At(shape, 8, 0), expected[0]));
}

TEST(LSystem, RuleTypesRotationAndTextureOffsets) {
  // The height of an equilateral triangle of side 1 is √3/2, and h is a third of that.
  const double h = std::sqrt(3.0) / 6.0;
  struct Case {
    const char* what;
    std::string description;
    size_t faces;
    std::vector<Vec3> newVertices;  // in the frame of a 100 × 100 quad (s = 100)
  };
  // The face counts are the front's faces plus the seed's back. A pattern past the table, or a
  // quad rule applied to a triangle, leaves the seed unchanged, so no new vertices are expected.
  const Case cases[] = {
      {"quad pyramid", QuadWith("4,0,0,0,500"), 4 + 2, {{50, 50, 50}}},
      {"ridge along the first edge",
       QuadWith("4,1,0,0,0,0,0,0,400"),
       6 + 2,
       {{30, 50, 0}, {70, 50, 0}}},
      {"ridge across", QuadWith("4,2,0,0,0,0,0,0,400"), 6 + 2, {{50, 30, 0}, {50, 70, 0}}},
      {"ridge turned a quarter about the normal",
       QuadWith("4,1,0,0,0,0,0,90,400"),
       6 + 2,
       {{50, 30, 0}, {50, 70, 0}}},
      {"pattern past the table keeps the quad", QuadWith("4,9,0,0,500"), 2 + 2, {}},
      {"triangle rule on a quad (inset)",
       QuadWith("3,1,0,0,0,0,0,0,600"),
       7 + 2,
       {{20, 50 - 60 * h, 0}, {80, 50 - 60 * h, 0}, {50, 50 + 120 * h, 0}}},
      {"quad rule on a triangle stays a triangle",
       "#(4,3,0,0,300,0,0,0,500) *(1,0,0,0,3,0,0,0,100,0,0,0,100,0)",
       2,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLSystemShape shape;
    ASSERT_TRUE(shape.Generate(c.description, 7));
    EXPECT_EQ(shape.Faces().size(), c.faces);
    // The new vertices come after the seed's, so the expected ones are compared with the end of
    // the vertex list.
    const size_t seed = shape.Vertices().size() - c.newVertices.size();
    for (size_t k = 0; k < c.newVertices.size(); ++k)
      EXPECT_TRUE(Near(shape.Vertices()[seed + k].position, c.newVertices[k]))
          << k << ": " << shape.Vertices()[seed + k].position.x << ", "
          << shape.Vertices()[seed + k].position.y << ", " << shape.Vertices()[seed + k].position.z;
  }
  // New vertices take the polygon's mean texture coordinate plus the offset.
  CLSystemShape shape;
  ASSERT_TRUE(
      shape.Generate("#(4,0,0,0,0,0,0,0,0,100,-50) *(1,0,200,400,4,0,0,0,1,0,0,1,1,0,0,1,0)", 1));
  // The seed's texture corners (0,0), (1,0), (1,1), (0,1) have the mean (0.5, 0.5). With the
  // offsets in the rule, the new vertex ends up at u 0.3, v 0.35.
  EXPECT_DOUBLE_EQ(shape.Vertices()[4].u, 0.3);
  EXPECT_DOUBLE_EQ(shape.Vertices()[4].v, 0.35);
}

TEST(LSystem, DepthLimitsHowOftenRulesApply) {
  // A triangle pyramid whose three sides use the rule again: 3^depth faces
  // on the front, the back as it is.
  const std::string text = "#(3,0,0,0,100,0,0,0,0,0,0,0,1,1,1) *(1,0,0,0,3,0,0,0,100,0,0,0,100,0)";
  for (int32_t depth : {1, 2, 4}) {
    CLSystemShape shape;
    ASSERT_TRUE(shape.Generate(text, depth));
    // Each level turns each side into three, so depth 1, 2 and 4 give 3, 9 and 81 front faces,
    // plus the one back face.
    EXPECT_EQ(shape.Faces().size(), static_cast<size_t>(std::pow(3, depth)) + 1) << depth;
  }
  CAnimLSystem object;
  // Depth below 1 becomes 1 and depth above 20 becomes 20; 7 is kept as it is.
  const int32_t clamps[][2] = {{0, 1}, {-4, 1}, {7, 7}, {20, 20}, {25, 20}};
  for (const auto& c : clamps) {
    object.SetParam(quillet::GUID_AnimDepth, UNIPARAM::FromInt(c[0]));
    EXPECT_EQ(object.Depth(), c[1]) << c[0];
  }
}

// Counts reports from a reporter that is a plain function, so it can see only globals.
int g_reports = 0;
void CountReport(const zvac::ZvReport&) { ++g_reports; }

TEST(LSystem, HugeShapesStopAtTheFaceLimitAndSayItOnce) {
  // Depth 20 with five children per rule would ask 5^20 polygons.
  g_reports = 0;
  const zvac::ZvReporter before = zvac::ZvSetReporter(CountReport);
  CLSystemShape shape;
  ASSERT_TRUE(shape.Generate(QuadWith("4,3,0,0,300,0,0,0,500,0,0,1,1,1,1,1"), 20));
  zvac::ZvSetReporter(before);
  EXPECT_TRUE(shape.Limited());
  // Growth stops once the limit is reached, so the count ends at the limit or a little above it,
  // within 1000.
  EXPECT_GE(shape.Faces().size(), CLSystemShape::kFaceLimit);
  EXPECT_LT(shape.Faces().size(), CLSystemShape::kFaceLimit + 1000);
  EXPECT_EQ(g_reports, 1);
  // Even when growth is cut short, every face index must point to an existing vertex.
  for (const CLSystemFace& f : shape.Faces())
    for (int32_t i : f.index) ASSERT_LT(static_cast<size_t>(i), shape.Vertices().size());
}

TEST(LSystem, OddDescriptionsStayHarmless) {
  struct Case {
    const char* what;
    std::string description;
    size_t faces;
    double firstX;  // x of the first vertex
  };
  const double max = std::numeric_limits<int32_t>::max();
  // Worked values: eleven nines saturate to INT32_MAX; "1-2" reads as −12, because a minus sign
  // anywhere makes the digits negative; a corner count of 5 gives no faces; an unclosed group
  // produces no faces but is still accepted.
  const Case cases[] = {
      {"ten digits saturate", "#()*(0,0,0,0,3,99999999999,0,0,1,0,0,0,1,0)", 2, max},
      {"minus anywhere", "#()*(0,0,0,0,3,1-2,0,0,1,0,0,0,1,0)", 2, -12},
      {"words and spaces ignored", "# rule (3,9) * seed ( 0 , 0,0,0,3, 5,0,0, 1,0,0, 0,1,0 )", 2,
       5},
      {"rule numbers naming no rule",
       "#(3,0,0,0,100,0,0,0,0,0,0,0,7,-1,0)*(5,9,0,0,3,0,0,0,1,0,0,0,1,0)", 2, 0},
      {"a '#' without a group", "# #(3,9) *(1,0,0,0,3,0,0,0,1,0,0,0,1,0)", 2, 0},
      {"a saturated quad pattern keeps the quad",
       "#(4,99999999999)*(1,0,0,0,4,0,0,0,1,0,0,1,1,0,0,1,0)", 4, 0},
      {"more than 17 integers", "#()*(0,0,0,0,3,0,0,0,1,0,0,0,1,0,0,0,0,9,9,9,9)", 2, 0},
      {"vertex count not 3 or 4", "#()*(0,0,0,0,5,0,0,0,1,0,0,0,1,0)", 0, 0},
      {"unclosed group", "#(3,0 *(0,0,0,0,3,0,0,0,1,0,0,0,1,0", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLSystemShape shape;
    ASSERT_TRUE(shape.Generate(c.description, 7));
    EXPECT_EQ(shape.Faces().size(), c.faces);
    if (!shape.Vertices().empty()) {
      EXPECT_DOUBLE_EQ(shape.Vertices()[0].position.x, c.firstX);
    }
  }
}

TEST(LSystem, TheObjectGrowsAtRealizeAndClonesWithoutItsPicture) {
  CAnimLSystem object;
  quillet::ZVGUID type;
  object.GetGUID(type);
  EXPECT_EQ(type, quillet::GUID_LSystemClip);
  EXPECT_TRUE(object.Shape().Faces().empty());
  EXPECT_STREQ(object.GetParamDescr(0), "Description");
  EXPECT_STREQ(object.GetParamDescr(1), "Depth");
  UNIPARAM text;
  text.text = kTriangle;
  // Setting the description does not grow the shape; only Realize does.
  object.SetParam(quillet::GUID_AnimFunction, text);
  EXPECT_TRUE(object.Shape().Faces().empty());
  object.Realize();
  EXPECT_EQ(object.Shape().Faces().size(), 2u);
  std::unique_ptr<quillet::IArrangeObj> clone(object.Clone());
  auto* copy = dynamic_cast<CAnimLSystem*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Shape().Faces().size(), 2u);
  // The clone has the same faces and the default depth of 7.
  EXPECT_EQ(copy->Depth(), 7);
  EXPECT_EQ(object.GetPropertySlotCnt(), 1);
  EXPECT_STREQ(object.ModuleSpecific26(quillet::GUID_TextureFront), "Textur");
}

}  // namespace
}  // namespace animator
