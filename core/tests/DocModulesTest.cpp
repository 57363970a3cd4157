// Module registration, player and arranger parameters, type descriptions.
#include "tests/DocSupport.h"

namespace quillet {

namespace test {
namespace {

using testkit::ParamSpec;

// These identifiers differ in their first word only, and the gathered lists below come out in that
// word's order: PNeg, then P1, then P2.
constexpr ZVGUID P1{0x00000001, 0, 0, 0};
constexpr ZVGUID P2{0x00000002, 0, 0, 0};
constexpr ZVGUID PNeg{0x80000000, 0, 0, 0};  // sorts before every word without the top bit
// No module lists this identifier; outputs are preset to it so that a call which leaves them alone
// can be told apart.
constexpr ZVGUID Unlisted{0x7777, 0, 0, 0};

// D, E, doc and log come from DocTest; Build replaces all four parameter lists before the pair is
// added.
class DocModules : public DocTest {
 protected:
  // A display module D and an engine module E with the given lists.
  void Build(std::vector<ParamSpec> dPlayer, std::vector<ParamSpec> ePlayer,
             std::vector<ParamSpec> dModule, std::vector<ParamSpec> eModule) {
    auto dc = testkit::StandardConfig("D");
    dc.playerParams = std::move(dPlayer);
    dc.moduleParams = std::move(dModule);
    // E gets EngineId so GetModule can tell the two apart; D keeps the identifier StandardConfig
    // gives when none is passed, testkit::FakeModuleId.
    auto ec = testkit::StandardConfig("E", EngineId);
    ec.playerParams = std::move(ePlayer);
    ec.moduleParams = std::move(eModule);
    AddPair(dc, ec);
  }
};

TEST_F(DocModules, RegistrationAndLookup) {
  Build({}, {}, {}, {});
  EXPECT_EQ(doc.AddDisplayModule(D), D) << "adding again answers the module";
  EXPECT_EQ(doc.GetModule(testkit::FakeModuleId), D);
  EXPECT_EQ(doc.GetModule(EngineId), E);
  EXPECT_EQ(doc.GetModule(Unlisted), nullptr);

  ZVGUID id = Unlisted;
  // GetModuleGUID writes into its output only when the address is a module of the document.
  doc.GetModuleGUID(E, id);
  EXPECT_EQ(id, EngineId);
  id = Unlisted;
  doc.GetModuleGUID(&id, id);  // not a module of the document
  EXPECT_EQ(id, Unlisted);

  doc.RemoveDisplayModule(E);  // E is an engine module: nothing changes
  EXPECT_EQ(doc.GetModule(EngineId), E);
  // Once removed, E is unknown to both lookups: GetModule answers null and GetModuleGUID leaves
  // its output alone.
  doc.RemoveEngineModule(E);
  EXPECT_EQ(doc.GetModule(EngineId), nullptr);
  id = Unlisted;
  doc.GetModuleGUID(E, id);
  EXPECT_EQ(id, Unlisted);
}

TEST_F(DocModules, PlayerParametersAreGatheredAndRoutedToTheFirstLister) {
  // D lists P2 and P1, E lists P1 and PNeg: three distinct identifiers, gathered in identifier
  // order.
  Build(
      {{P2, PT_INTEGER, "p2", UNIPARAM::FromInt(20)}, {P1, PT_INTEGER, "p1", UNIPARAM::FromInt(1)}},
      {{P1, PT_INTEGER, "p1", UNIPARAM::FromInt(2)}, {PNeg, PT_INTEGER, "n", UNIPARAM::FromInt(3)}},
      {}, {});
  ASSERT_EQ(doc.GetPlayerParamCnt(), 3) << "P1 counts once";
  const ZVGUID expected[] = {PNeg, P1, P2};
  for (int i = 0; i < 3; ++i) {
    ZVGUID id = Unlisted;
    doc.GetPlayerParamGUID(i, id);
    EXPECT_EQ(id, expected[i]) << i;
  }
  ZVGUID id = Unlisted;
  doc.GetPlayerParamGUID(3, id);
  EXPECT_EQ(id, Unlisted) << "an index at the count leaves it untouched";

  // D holds 1 and E holds 2 for P1; the read answers D's value because D is the first to list it.
  UNIPARAM v = UNIPARAM::FromInt(-5);
  doc.GetPlayerParam(P1, v);
  EXPECT_EQ(v.iValue, 1) << "read from the display module's player";
  v = UNIPARAM::FromInt(-5);
  doc.GetPlayerParam(Unlisted, v);
  EXPECT_EQ(v.iValue, -5);

  log->Clear();
  // Only D's player receives the write and E keeps 2; the unlisted write produces no log line at
  // all.
  doc.SetPlayerParam(P1, UNIPARAM::FromInt(9));
  doc.SetPlayerParam(Unlisted, UNIPARAM::FromInt(9));
  EXPECT_EQ(Lines(), std::vector<std::string>{"D.player.SetParam(00000001)"})
      << "written only there";
  EXPECT_EQ(D->Player().Value(P1).iValue, 9);
  EXPECT_EQ(E->Player().Value(P1).iValue, 2);

  log->Clear();
  // Realize, unlike the write, reaches every player, D before E.
  doc.RealizePlayerParam();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"D.player.Realize()", "E.player.Realize()"}));
}

TEST_F(DocModules, ArrangerParametersAreReadFromTheFirstAndWrittenToAll) {
  // D lists P1 as a double; E lists P2 as text and P1 twice as integers, so two distinct
  // identifiers are counted and index 1 is P2.
  Build({}, {}, {{P1, PT_DOUBLE, "a", UNIPARAM::FromDouble(1.5)}},
        {{P2, PT_TEXT, "b", UNIPARAM::FromText("x")},
         {P1, PT_INTEGER, "a", UNIPARAM::FromInt(7)},
         {P1, PT_INTEGER, "again", UNIPARAM::FromInt(7)}});
  EXPECT_EQ(doc.GetArrangerParamCnt(), 2);
  ZVGUID id = Unlisted;
  doc.GetArrangerParamGUID(1, id);
  EXPECT_EQ(id, P2);

  UNIPARAM v{};
  doc.GetArrangerParam(P1, v);
  EXPECT_EQ(v.dValue, 1.5);
  EXPECT_EQ(doc.GetArrangerParamType(P1), PT_DOUBLE) << "the first lister's type";
  EXPECT_EQ(doc.GetArrangerParamType(P2), PT_TEXT) << "asked with E's index for it";
  // The type of an identifier nobody lists falls back to PT_INTEGER.
  EXPECT_EQ(doc.GetArrangerParamType(Unlisted), PT_INTEGER);

  log->Clear();
  // E logs two writes because it lists P1 twice.
  doc.SetArrangerParam(P1, UNIPARAM::FromInt(3));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"D.SetParam(00000001)", "E.SetParam(00000001)",
                                               "E.SetParam(00000001)"}))
      << "every lister, once per listing";
  log->Clear();
  doc.SetArrangerParam(Unlisted, UNIPARAM::FromInt(3));
  doc.RealizeArrangerParam();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"D.Realize()", "E.Realize()"}));
}

TEST_F(DocModules, WithoutModulesEverythingIsNeutral) {
  ZVGUID id = Unlisted;
  EXPECT_EQ(doc.GetPlayerParamCnt(), 0);
  EXPECT_EQ(doc.GetArrangerParamCnt(), 0);
  doc.GetPlayerParamGUID(0, id);
  doc.GetArrangerParamGUID(0, id);
  EXPECT_EQ(id, Unlisted);
  EXPECT_EQ(doc.GetArrangerParamType(P1), PT_INTEGER);
  EXPECT_EQ(doc.GetGUIDDescription(testkit::FakeTrackType), nullptr);
  EXPECT_EQ(doc.GetModule(testkit::FakeModuleId), nullptr);
  EXPECT_EQ(doc.GetArrangeObjCnt(), 0);
  EXPECT_EQ(doc.GetPropertyCnt(), 0);
}

// D's property type is described as Sound and E's track as Engine track; the track description
// asked for below still comes from D, the first module that lists it.
TEST_F(DocModules, DescriptionsOfTypesListedByAModule) {
  auto dc = testkit::StandardConfig("D");
  dc.propertyTypes[0].descr = "Sound";
  auto ec = testkit::StandardConfig("E", EngineId);
  ec.propertyTypes.clear();  // the property type is listed by the display module only
  ec.arrangeTypes[0].descr = "Engine track";
  doc.AddDisplayModule(Make(dc));
  doc.AddEngineModule(Make(ec));
  EXPECT_STREQ(doc.GetGUIDDescription(testkit::FakeSampleType), "Sound");
  EXPECT_STREQ(doc.GetGUIDDescription(testkit::FakeTrackType), "Track") << "the first module";
  EXPECT_EQ(doc.GetGUIDDescription(testkit::FakeVolumeParam), nullptr) << "parameters are no types";
  EXPECT_EQ(doc.GetGUIDDescription(EngineId), nullptr) << "nor are modules";

  // Types of all modules, distinct, in identifier order.
  ASSERT_EQ(doc.GetArrangeObjCnt(), 2);
  // Two arrange types are counted across both modules and index 1 is the clip type; the one
  // property type comes from D alone.
  ZVGUID type;
  doc.GetArrangeObjGUID(1, type);
  EXPECT_EQ(type, testkit::FakeClipType);
  ASSERT_EQ(doc.GetPropertyCnt(), 1);
  doc.GetPropertyGUID(0, type);
  EXPECT_EQ(type, testkit::FakeSampleType);
}

}  // namespace
}  // namespace test

}  // namespace quillet
