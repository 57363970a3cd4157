// Arrange objects: creation, object parameters, deep copy, emptying,
// destruction.
#include "tests/DocSupport.h"

namespace quillet {

namespace test {
namespace {

using testkit::FakeClipType;
using testkit::FakeTrackType;
using testkit::FakeVolumeParam;
using testkit::ParamSpec;

// OnlyEngine is listed by E's track type alone and gathers ahead of the fake volume and name
// parameters; Untouched is listed by no module and presets outputs that must stay unchanged.
constexpr ZVGUID OnlyEngine{0x00000005, 0, 0, 0};
constexpr ZVGUID Untouched{0x7777, 0, 0, 0};

class DocObjects : public DocTest {
 protected:
  // E's track gets one extra double parameter, so a track gathers three distinct parameters: the
  // two both modules list plus gain.
  void SetUp() override {
    auto ec = testkit::StandardConfig("E", EngineId);
    // The engine's track lists one more parameter, of type double.
    ec.arrangeTypes[0].params.push_back({OnlyEngine, PT_DOUBLE, "gain", UNIPARAM::FromDouble(0.5)});
    AddPair(testkit::StandardConfig("D"), ec);
  }
};

TEST_F(DocObjects, CreationMakesOneFacetPerModuleThatKnowsTheType) {
  // Both modules know the track type, so each holds its own facet of the new object.
  void* track = doc.CreateArrangeObj(FakeTrackType);
  ASSERT_NE(Facet(D, track), nullptr);
  ASSERT_NE(Facet(E, track), nullptr);
  ZVGUID type;
  doc.GetObjGUID(track, type);
  EXPECT_EQ(type, FakeTrackType);

  // An unknown type still yields a handle that reports its type, but with no facet it has no
  // parameters and zero length.
  void* nobody = doc.CreateArrangeObj(Untouched);
  ASSERT_NE(nobody, nullptr) << "created even without facets";
  type = Untouched;
  doc.GetObjGUID(nobody, type);
  EXPECT_EQ(type, Untouched);
  EXPECT_EQ(doc.GetObjParamCnt(nobody), 0);
  EXPECT_EQ(doc.GetTotalLength(nobody), 0.0);

  log->Clear();
  doc.PlayArrangeObj(track);
  EXPECT_TRUE(Lines().empty()) << "playing an object does nothing";
}

TEST_F(DocObjects, ObjectParametersAreGatheredFromAllFacets) {
  void* track = doc.CreateArrangeObj(FakeTrackType);
  // Three identifiers after merging both facets' lists, in identifier order.
  ASSERT_EQ(doc.GetObjParamCnt(track), 3);
  const ZVGUID expected[] = {OnlyEngine, FakeVolumeParam, testkit::FakeNameParam};
  for (int i = 0; i < 3; ++i) {
    ZVGUID id = Untouched;
    doc.GetObjParamGUID(track, i, id);
    EXPECT_EQ(id, expected[i]) << i;
  }
  ZVGUID id = Untouched;
  // Index 3 equals the count and -1 is below the range; these and the foreign handle all leave id
  // untouched.
  doc.GetObjParamGUID(track, 3, id);
  doc.GetObjParamGUID(track, -1, id);
  doc.GetObjParamGUID(&id, 0, id);  // foreign handle
  EXPECT_EQ(id, Untouched);

  // Gain is double as E lists it, the name parameter is text, and an identifier no facet lists
  // falls back to PT_INTEGER.
  EXPECT_EQ(doc.GetObjParamType(track, OnlyEngine), PT_DOUBLE);
  EXPECT_EQ(doc.GetObjParamType(track, testkit::FakeNameParam), PT_TEXT);
  EXPECT_EQ(doc.GetObjParamType(track, Untouched), PT_INTEGER);

  // A set reaches every facet (module-address order), listed or not; a get
  // answers from the first facet that lists the identifier.
  const auto order = ByAddress({D, E});
  log->Clear();
  // D's facet does not list OnlyEngine, yet both facets log the write.
  doc.SetObjParam(track, OnlyEngine, UNIPARAM::FromDouble(0.75));
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{Facet(order[0], track)->Name() + ".SetParam(00000005)",
                                      Facet(order[1], track)->Name() + ".SetParam(00000005)"}));
  // The two facets are given different values directly, so the read shows which facet answers.
  Facet(order[0], track)->SetParam(FakeVolumeParam, UNIPARAM::FromInt(11));
  Facet(order[1], track)->SetParam(FakeVolumeParam, UNIPARAM::FromInt(55));
  UNIPARAM v{};
  doc.GetObjParam(track, FakeVolumeParam, v);
  EXPECT_EQ(v.iValue, 11) << "the facet of the lowest module address comes first";
  doc.GetObjParam(track, OnlyEngine, v);
  EXPECT_EQ(v.dValue, 0.75);
  // No facet lists Untouched, so the value keeps its preset.
  v = UNIPARAM::FromInt(-1);
  doc.GetObjParam(track, Untouched, v);
  EXPECT_EQ(v.iValue, -1);
}

TEST_F(DocObjects, GatheredParametersFollowAFacetThatListsOthers) {
  void* track = doc.CreateArrangeObj(FakeTrackType);
  ASSERT_EQ(doc.GetObjParamCnt(track), 3);
  // Behind the document's back, the engine facet now lists another identifier
  // in place of one it had: same count, other list.
  const ZVGUID other{0x00000003, 0, 0, 0};
  // E's last spec is swapped for other after the document has already counted the parameters once.
  auto specs = Facet(E, track)->Specs();
  specs.back() = {other, PT_TEXT, "other", UNIPARAM::FromText("t")};
  Facet(E, track)->SetSpecs(specs);
  ZVGUID id = Untouched;
  // Index 0 is now other, which sorts first, and its type is text: the document answers from the
  // facet's current list, not from the earlier count.
  doc.GetObjParamGUID(track, 0, id);
  EXPECT_EQ(id, other);
  EXPECT_EQ(doc.GetObjParamType(track, other), PT_TEXT);
  // And a facet that lists more is seen at once.
  specs.push_back({Untouched, PT_INTEGER, "more", UNIPARAM::FromInt(0)});
  Facet(E, track)->SetSpecs(specs);
  EXPECT_EQ(doc.GetObjParamCnt(track), 4);
}

TEST_F(DocObjects, AParameterTypeAndValueComeFromTheFirstListerGatheredOrNot) {
  // Both facets list one identifier with different types (and another with
  // different values): the facet of the lowest module address decides,
  // whether the document has gathered the object's parameters yet (a
  // loader's question after each set) or not.
  const ZVGUID shared{0x00000009, 0, 0, 0};
  const auto order = ByAddress({D, E});
  // The same checks run once straight after setup and once after GetObjParamCnt has gathered the
  // list, which then counts shared as a fourth entry.
  for (const bool gatheredFirst : {false, true}) {
    void* track = doc.CreateArrangeObj(FakeTrackType);
    // The lower-address facet lists shared as text and the other as double, so an answer of text
    // shows which facet decides.
    for (auto [module, type] : {std::pair{order[0], PT_TEXT}, std::pair{order[1], PT_DOUBLE}}) {
      auto specs = Facet(module, track)->Specs();
      specs.push_back({shared, type, "shared", UNIPARAM{}});
      Facet(module, track)->SetSpecs(specs);
    }
    if (gatheredFirst) {
      ASSERT_EQ(doc.GetObjParamCnt(track), 4);
    }
    EXPECT_EQ(doc.GetObjParamType(track, shared), PT_TEXT) << gatheredFirst;
    EXPECT_EQ(doc.GetObjParamType(track, Untouched), PT_INTEGER) << gatheredFirst;
    Facet(order[0], track)->SetParam(FakeVolumeParam, UNIPARAM::FromInt(11));
    Facet(order[1], track)->SetParam(FakeVolumeParam, UNIPARAM::FromInt(55));
    UNIPARAM v = UNIPARAM::FromInt(-1);
    doc.GetObjParam(track, FakeVolumeParam, v);
    EXPECT_EQ(v.iValue, 11) << gatheredFirst;
    v = UNIPARAM::FromInt(-1);
    doc.GetObjParam(track, Untouched, v);
    EXPECT_EQ(v.iValue, -1) << gatheredFirst;
    doc.SetObjParam(track, OnlyEngine, UNIPARAM::FromDouble(0.5));  // the gathering is stale now
    // After the set, the type and value of gain still come out right, whether or not a gathering
    // was done before.
    EXPECT_EQ(doc.GetObjParamType(track, OnlyEngine), PT_DOUBLE) << gatheredFirst;
    doc.GetObjParam(track, OnlyEngine, v);
    EXPECT_EQ(v.dValue, 0.5) << gatheredFirst;
  }
}

// Track, sample and unknown types give 3, 1 and 0 parameters; the facets made to count them are
// all released, so neither module keeps any.
TEST_F(DocObjects, ParametersOfATypeUseTemporaryFacets) {
  EXPECT_EQ(doc.GetObjTypeParamCnt(FakeTrackType), 3);
  EXPECT_EQ(doc.GetObjTypeParamCnt(testkit::FakeSampleType), 1);
  EXPECT_EQ(doc.GetObjTypeParamCnt(Untouched), 0);
  EXPECT_EQ(D->ArrangeFacetCount() + E->ArrangeFacetCount(), 0) << "all given back";
  EXPECT_EQ(D->PropertyFacetCount() + E->PropertyFacetCount(), 0);
  // D's log shows one property object created with an empty path, and an empty path never enters
  // the path registry.
  EXPECT_EQ(Lines("D.CreatePropertyObj(464b0200,)").size(), 1u) << "made with an empty path";
  EXPECT_EQ(doc.IsPropertyLoaded(""), -1) << "the registry is not touched";
}

TEST_F(DocObjects, RealizeParam) {
  void* track = doc.CreateArrangeObj(FakeTrackType);
  void* sample = doc.CreatePropertyObj(testkit::FakeSampleType, "/s/a.wav");
  // The sample's volume is set to 42 first, yet D's property facet reads 0 after RealizeParam.
  doc.SetObjParam(sample, FakeVolumeParam, UNIPARAM::FromInt(42));
  log->Clear();
  doc.RealizeParam(track);
  doc.RealizeParam(sample);
  const auto order = ByAddress({D, E});  // facets are visited in module-address order
  const std::string a = Facet(order[0], track)->Name(), b = Facet(order[1], track)->Name();
  const std::string ap = order[0]->PropertyFacetFor(sample)->Name();
  const std::string bp = order[1]->PropertyFacetFor(sample)->Name();
  // Arrange facets only realize; each property facet first receives one SetParam, then its
  // Realize.
  EXPECT_EQ(Lines(), (std::vector<std::string>{a + ".Realize()", b + ".Realize()",
                                               ap + ".SetParam(464b0400)", ap + ".Realize()",
                                               bp + ".SetParam(464b0400)", bp + ".Realize()"}));
  EXPECT_EQ(D->PropertyFacetFor(sample)->Value(FakeVolumeParam).iValue, 0)
      << "index 0 is set to integer 0";
}

// A track with three clips at 1, 2 and 3 (lengths 1.5, offsets 0.25).
class DocCopy : public DocObjects {
 protected:
  // Clips go in at positions 1, 2 and 3, each with length 1.5 and offset 0.25, all exact doubles
  // so EXPECT_EQ can compare them.
  void SetUp() override {
    DocObjects::SetUp();
    track = doc.CreateArrangeObj(FakeTrackType);
    for (int i = 0; i < 3; ++i) {
      clips[i] = doc.CreateArrangeObj(FakeClipType);
      doc.InsertArrangeObj(clips[i], track, 1.0 + i, 1.5, 0.25);
    }
  }
  void* track = nullptr;
  void* clips[3] = {};
};

TEST_F(DocCopy, CopyingATrackCopiesItsClips) {
  doc.SetObjParam(track, FakeVolumeParam, UNIPARAM::FromInt(77));
  void* copy = doc.CopyArrangeObj(track);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, track);
  UNIPARAM v{};
  doc.GetObjParam(copy, FakeVolumeParam, v);
  EXPECT_EQ(v.iValue, 77) << "parameters are copied";
  ASSERT_EQ(doc.GetChildPosCnt(copy), 3);
  for (int i = 0; i < 3; ++i) {
    // Child i of the copy is reached through its placement handle; position, length and offset
    // must match the source's placement i.
    void* location = doc.GetChildPos(copy, i);
    void* child = doc.GetArrangeObjAt(copy, location);
    EXPECT_NE(child, clips[i]) << "a new clip";
    EXPECT_EQ(doc.IsArrangeObjUsed(child), 1);
    EXPECT_EQ(doc.IsArrangeObjUsed(clips[i]), 1) << "the source keeps its usages";
    EXPECT_EQ(doc.GetPosition(copy, location), 1.0 + i);
    EXPECT_EQ(doc.GetLength(copy, location), 1.5);
    EXPECT_EQ(doc.GetOffset(copy, location), 0.25);
    // Every module holds the copied placement.
    for (FakeModule* m : {D, E}) EXPECT_TRUE(Facet(m, copy)->HoldsChild(Facet(m, child)));
  }
  EXPECT_TRUE(Lines(Facet(D, copy)->Name() + ".AddRef").empty())
      << "a copy is not a new use of the children";

  // Copies of copies, and a foreign handle.
  EXPECT_EQ(doc.GetChildPosCnt(doc.CopyArrangeObj(copy)), 3);
  EXPECT_EQ(doc.CopyArrangeObj(&v), nullptr);
}

TEST_F(DocCopy, TheFacetWithMostChildrenLaysOutTheCopy) {
  // The engine's facet reports a fourth placement the document never made:
  // the copy has as many children as the document can pair.
  Facet(E, track)->AddPhantomChild(9.0, 1.0, 0.0);
  void* copy = doc.CopyArrangeObj(track);
  EXPECT_EQ(doc.GetChildPosCnt(copy), 3) << "stops where the document's children run out";

  // With the display facet reporting fewer, the engine's facet still decides.
  void* extra = doc.CreateArrangeObj(FakeClipType);
  // A clip at 0.5 goes first in both facets; D then drops its first placement, leaving D with
  // three and E with five, and the copy still gets four children starting at 0.5.
  doc.InsertArrangeObj(extra, track, 0.5, 2.0, 0.0);
  Facet(D, track)->RemoveArrangeObj(Facet(D, track)->GetChildPos(0));
  copy = doc.CopyArrangeObj(track);
  EXPECT_EQ(doc.GetChildPosCnt(copy), 4);
  EXPECT_EQ(doc.GetPosition(copy, doc.GetChildPos(copy, 0)), 0.5);
}

TEST_F(DocCopy, AFacetThatCannotBeCopiedLeavesItsModuleOut) {
  // N is a third module whose arrange types all refuse to be copied; the clip's copy still gets
  // D's facet but none from N.
  auto ec = testkit::StandardConfig("N", ZVGUID{0x464b0011, 0, 0, 0});
  for (auto& t : ec.arrangeTypes) t.clonable = false;
  FakeModule* n = Make(ec);
  doc.AddEngineModule(n);
  void* clip = doc.CreateArrangeObj(FakeClipType);
  void* copy = doc.CopyArrangeObj(clip);
  EXPECT_NE(Facet(D, copy), nullptr);
  EXPECT_EQ(Facet(n, copy), nullptr);
}

TEST_F(DocCopy, EmptyingEndsTheChildPlacementsOnly) {
  log->Clear();
  // Emptying ends the three placements: the clips stay objects but are no longer used, both track
  // facets lose their children, and the first clip's D facet is released once.
  doc.EmptyArrangeObj(track);
  EXPECT_EQ(doc.GetChildPosCnt(track), 0);
  for (void* clip : clips) {
    EXPECT_EQ(doc.IsArrangeObjUsed(clip), 0);
    EXPECT_NE(Facet(D, clip), nullptr) << "still an object of the document";
  }
  EXPECT_TRUE(Facet(D, track)->Children().empty());
  EXPECT_TRUE(Facet(E, track)->Children().empty());
  EXPECT_EQ(Lines(Facet(D, clips[0])->Name() + ".Release()").size(), 1u);
}

TEST_F(DocCopy, DestroyingAParentLetsItsChildrenGo) {
  const int dangling = testkit::GetStats().danglingDestroys;
  // The track is also placed at the top level, so destroying it must end that placement as well as
  // its own three.
  doc.InsertArrangeObj(track, 0);
  doc.DestroyArrangeObj(track);
  EXPECT_EQ(doc.GetChildPosCnt(top), 0) << "the top-level placement ended too";
  for (void* clip : clips) {
    EXPECT_EQ(doc.IsArrangeObjUsed(clip), 0);
    ZvHandleArray parents;
    // Each clip answers zero parents and an empty list once the track is gone.
    EXPECT_EQ(doc.GetArrangeObjParents(clip, &parents), 0);
    EXPECT_TRUE(parents.empty());
  }
  // The danglingDestroys count must not grow across the destroy.
  EXPECT_EQ(testkit::GetStats().danglingDestroys, dangling) << "no facet was still placed";
  EXPECT_EQ(D->TopLevel().size(), 0u);
  doc.DestroyArrangeObj(track);  // no longer an object: ignored
}

}  // namespace
}  // namespace test

}  // namespace quillet
