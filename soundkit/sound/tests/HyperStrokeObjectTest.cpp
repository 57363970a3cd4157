/*
 * Checks that a HyperStrokeObject reports its type GUID and exactly three parameters with fixed
 * descriptions and defaults, keeps values set on them, and hands out from Clone an object carrying
 * its own copy of those values.
 */
#include <gtest/gtest.h>

#include <memory>

#include "interfaces/ZvGuids.h"
#include "sound/HyperStrokeObject.h"

namespace vandrel {
namespace {

using quillet::UNIPARAM;

TEST(HyperStrokeObject, CarriesPitchAccentAndSlideAndClonesThem) {
  HyperStrokeObject stroke;
  quillet::ZVGUID type{};
  stroke.GetGUID(type);
  EXPECT_EQ(type, quillet::GUID_HyperStroke);
  const struct {
    quillet::ZVGUID id;
    const char* description;
    double initial, set;
  } params[] = {{quillet::GUID_HyperStrokePitch, "Hyper Stroke Pitch", 1.0, 0.5},
                {quillet::GUID_HyperStrokeAccent, "Hyper Stroke Accent", 1.0, 1.5},
                {quillet::GUID_HyperStrokeSlide, "Hyper Stroke Slide", 0.0, -1.0}};
  ASSERT_EQ(stroke.GetParamCnt(), 3);
  for (int i = 0; i < 3; ++i) {
    const auto& p = params[i];
    EXPECT_STREQ(stroke.GetParamDescr(i), p.description);
    // Pre-filled with -9.0, a value none of the cases uses, so a GetParam that leaves v alone
    // fails the check.
    UNIPARAM v = UNIPARAM::FromDouble(-9.0);
    stroke.GetParam(p.id, v);
    EXPECT_EQ(v.dValue, p.initial) << p.description;
    stroke.SetParam(p.id, UNIPARAM::FromDouble(p.set));
  }
  EXPECT_EQ(ObjectParamFirst(stroke), 1.5);
  std::unique_ptr<quillet::IArrangeObj> copy(stroke.Clone());
  auto& clone = dynamic_cast<HyperStrokeObject&>(*copy);
  // Changing the original after cloning checks that the clone holds its own values: it must still
  // report 0.5, not 2.0.
  stroke.SetParam(quillet::GUID_HyperStrokePitch, UNIPARAM::FromDouble(2.0));
  for (const auto& p : params) {
    UNIPARAM v = UNIPARAM::FromDouble(-9.0);
    clone.GetParam(p.id, v);
    EXPECT_EQ(v.dValue, p.set) << p.description;
  }
}

}  // namespace
}  // namespace vandrel
