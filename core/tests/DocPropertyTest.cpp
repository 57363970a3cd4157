// Property objects by path, their reference counts, and property slots.
#include "tests/DocSupport.h"

namespace quillet {

namespace test {
namespace {

using testkit::FakeClipType;
using testkit::FakeSampleType;
using testkit::FakeTrackType;
using testkit::FakeWaveSlot;

// A slot identifier no facet lists, used to show that unlisted slots are refused and that an
// out-of-range read leaves its output alone.
constexpr ZVGUID OtherSlot{0x464b0301, 0, 0, 0};

class DocProperties : public DocTest {
 protected:
  // Every test starts with D and E, one clip and one sample registered under its path with no
  // references yet.
  void SetUp() override {
    AddPair();
    clip = doc.CreateArrangeObj(FakeClipType);
    sample = doc.CreatePropertyObj(FakeSampleType, "/s/kick.wav");
  }
  void* clip = nullptr;
  void* sample = nullptr;
};

TEST_F(DocProperties, ObjectsAreSharedByPath) {
  // A second create with a registered path answers the existing object, whatever type is asked.
  EXPECT_EQ(doc.CreatePropertyObj(FakeSampleType, "/s/kick.wav"), sample);
  EXPECT_EQ(doc.CreatePropertyObj(FakeTrackType, "/s/kick.wav"), sample) << "type not compared";
  EXPECT_EQ(doc.GetPropertyObj("/s/kick.wav"), sample);
  EXPECT_STREQ(doc.GetPropertyFilePath(sample), "/s/kick.wav");
  EXPECT_EQ(doc.GetPropertyObj("/s/KICK.wav"), nullptr) << "letter case matters";

  // Objects with an empty path are never registered: each create makes a new one, and path,
  // reference and load queries answer null, 0 and -1.
  void* a = doc.CreatePropertyObj(FakeSampleType, "");
  void* b = doc.CreatePropertyObj(FakeSampleType, "");
  EXPECT_NE(a, b) << "an empty path never matches";
  EXPECT_EQ(doc.GetPropertyObj(""), nullptr);
  EXPECT_EQ(doc.GetPropertyFilePath(a), nullptr);
  EXPECT_EQ(doc.GetNumPropertyObjRefs(a), 0);
  EXPECT_EQ(doc.IsPropertyLoaded(""), -1);

  ZVGUID type;
  doc.GetObjGUID(sample, type);
  EXPECT_EQ(type, FakeSampleType);
  EXPECT_EQ(PFacet(D, sample)->Path(), "/s/kick.wav");
}

TEST_F(DocProperties, ReferencesCountTheSlotsHoldingAnObject) {
  // IsPropertyLoaded answers -1 for an unregistered path and otherwise the reference count: 0 now,
  // 1 once a slot holds the sample.
  EXPECT_EQ(doc.IsPropertyLoaded("/s/kick.wav"), 0);
  EXPECT_EQ(doc.IsPropertyLoaded("/s/none.wav"), -1);
  log->Clear();
  doc.SetPropertyObj(clip, FakeWaveSlot, sample);
  EXPECT_EQ(doc.IsPropertyLoaded("/s/kick.wav"), 1);
  // Each module's clip facet holds that module's own facet of the sample, which has one reference.
  for (FakeModule* m : {D, E}) {
    EXPECT_EQ(Facet(m, clip)->Slot(FakeWaveSlot), PFacet(m, sample)) << m->Name();
    EXPECT_EQ(PFacet(m, sample)->Refs(), 1);
  }
  // A second clip makes two references; assigning the same object to the same slot adds none.
  void* second = doc.CreateArrangeObj(FakeClipType);
  doc.SetPropertyObj(second, FakeWaveSlot, sample);
  EXPECT_EQ(doc.GetNumPropertyObjRefs(sample), 2);
  doc.SetPropertyObj(second, FakeWaveSlot, sample);  // already there: nothing
  EXPECT_EQ(doc.GetNumPropertyObjRefs(sample), 2);

  doc.DestroyPropertyObj(sample);  // still held: nothing happens
  EXPECT_EQ(doc.GetPropertyObj("/s/kick.wav"), sample);

  // Clearing both slots brings the count and each facet's references back to 0.
  doc.SetPropertyObj(clip, FakeWaveSlot, nullptr);
  doc.SetPropertyObj(second, FakeWaveSlot, nullptr);
  doc.SetPropertyObj(second, FakeWaveSlot, nullptr);  // an empty slot: nothing to release
  EXPECT_EQ(doc.GetNumPropertyObjRefs(sample), 0);
  for (FakeModule* m : {D, E}) {
    EXPECT_EQ(Facet(m, clip)->Slot(FakeWaveSlot), nullptr) << "told to let go";
    EXPECT_EQ(PFacet(m, sample)->Refs(), 0);
  }
  // With no references left the destroy takes effect: path lookup and counts answer null and -1,
  // and no module keeps a property facet.
  doc.DestroyPropertyObj(sample);
  EXPECT_EQ(doc.GetPropertyObj("/s/kick.wav"), nullptr);
  EXPECT_EQ(doc.IsPropertyLoaded("/s/kick.wav"), -1);
  EXPECT_EQ(doc.GetNumPropertyObjRefs(sample), -1);
  EXPECT_EQ(D->PropertyFacetCount() + E->PropertyFacetCount(), 0);
}

TEST_F(DocProperties, ARefusedAssignmentChangesNothing) {
  // When every facet refuses, the slot stays empty and the sample gets no reference, so destroying
  // it removes it at once.
  Facet(D, clip)->SetAcceptsProperties(false);
  Facet(E, clip)->SetAcceptsProperties(false);
  doc.SetPropertyObj(clip, FakeWaveSlot, sample);
  EXPECT_EQ(doc.GetPropertyObj(clip, FakeWaveSlot), nullptr);
  EXPECT_EQ(doc.GetNumPropertyObjRefs(sample), 0) << "no reference for a slot that stays empty";
  doc.DestroyPropertyObj(sample);
  EXPECT_EQ(doc.GetPropertyObj("/s/kick.wav"), nullptr) << "so nothing keeps it alive";

  // A slot only some facets accept is assigned in those facets alone.
  void* snare = doc.CreatePropertyObj(FakeSampleType, "/s/snare.wav");
  // Only E accepts now: the document reports snare in the slot, D's facet slot stays empty and D's
  // facet of snare is never referenced.
  Facet(E, clip)->SetAcceptsProperties(true);
  doc.SetPropertyObj(clip, FakeWaveSlot, snare);
  EXPECT_EQ(doc.GetPropertyObj(clip, FakeWaveSlot), snare);
  EXPECT_EQ(Facet(D, clip)->Slot(FakeWaveSlot), nullptr);
  EXPECT_EQ(Facet(E, clip)->Slot(FakeWaveSlot), PFacet(E, snare));
  EXPECT_EQ(PFacet(D, snare)->Refs(), 0);
  // Emptying the slot releases E's reference and sends no Release to D's facet.
  doc.SetPropertyObj(clip, FakeWaveSlot, nullptr);
  EXPECT_TRUE(Lines(PFacet(D, snare)->Name() + ".Release").empty())
      << "never given, never released";
  EXPECT_EQ(PFacet(E, snare)->Refs(), 0);

  doc.SetPropertyObj(clip, FakeWaveSlot, &snare);   // not a property object
  doc.SetPropertyObj(&snare, FakeWaveSlot, snare);  // not an arrange object
  EXPECT_EQ(doc.GetNumPropertyObjRefs(snare), 0);
}

TEST_F(DocProperties, AReplacedObjectLetsGoOfTheSlot) {
  void* snare = doc.CreatePropertyObj(FakeSampleType, "/s/snare.wav");
  // Replacing sample with snare moves the one reference: snare gets it, sample drops to 0 in the
  // document and in every facet, and can then be destroyed.
  doc.SetPropertyObj(clip, FakeWaveSlot, sample);
  doc.SetPropertyObj(clip, FakeWaveSlot, snare);
  EXPECT_EQ(doc.GetPropertyObj(clip, FakeWaveSlot), snare);
  EXPECT_EQ(doc.GetNumPropertyObjRefs(snare), 1);
  EXPECT_EQ(doc.GetNumPropertyObjRefs(sample), 0) << "its reference went with the slot";
  for (FakeModule* m : {D, E}) {
    EXPECT_EQ(Facet(m, clip)->Slot(FakeWaveSlot), PFacet(m, snare));
    EXPECT_EQ(PFacet(m, sample)->Refs(), 0);
  }
  doc.DestroyPropertyObj(sample);
  EXPECT_EQ(doc.GetPropertyObj("/s/kick.wav"), nullptr);
}

TEST_F(DocProperties, CopiesAndDestroyedObjectsKeepCountsRight) {
  doc.SetPropertyObj(clip, FakeWaveSlot, sample);
  // The copied clip holds the same sample in its slot, adding a second reference.
  void* copy = doc.CopyArrangeObj(clip);
  EXPECT_EQ(doc.GetPropertyObj(copy, FakeWaveSlot), sample);
  EXPECT_EQ(doc.GetNumPropertyObjRefs(sample), 2);
  EXPECT_EQ(Facet(D, copy)->Slot(FakeWaveSlot), PFacet(D, sample));

  // Destroying each holder gives back its reference, one at a time, down to 0, after which the
  // sample can go.
  doc.DestroyArrangeObj(copy);
  EXPECT_EQ(doc.GetNumPropertyObjRefs(sample), 1);
  doc.DestroyArrangeObj(clip);
  EXPECT_EQ(doc.GetNumPropertyObjRefs(sample), 0);
  for (FakeModule* m : {D, E}) EXPECT_EQ(PFacet(m, sample)->Refs(), 0) << m->Name();
  doc.DestroyPropertyObj(sample);
  EXPECT_EQ(doc.GetPropertyObj("/s/kick.wav"), nullptr);
}

TEST_F(DocProperties, RenamingKeepsTheCount) {
  doc.SetPropertyObj(clip, FakeWaveSlot, sample);
  // A rename keeps the count, moves the registry entry to the new path and passes the new path to
  // the facets.
  doc.SetPropertyFilePath(sample, "/s/kick2.wav");
  EXPECT_EQ(doc.GetNumPropertyObjRefs(sample), 1);
  EXPECT_EQ(doc.GetPropertyObj("/s/kick2.wav"), sample);
  EXPECT_EQ(doc.GetPropertyObj("/s/kick.wav"), nullptr);
  EXPECT_EQ(PFacet(E, sample)->Path(), "/s/kick2.wav");

  // Onto a path another object has: refused, nothing changes.
  void* snare = doc.CreatePropertyObj(FakeSampleType, "/s/snare.wav");
  // A path held by another object is refused: count, path and facets stay as they were.
  doc.SetPropertyFilePath(sample, "/s/snare.wav");
  EXPECT_EQ(doc.GetNumPropertyObjRefs(sample), 1);
  EXPECT_STREQ(doc.GetPropertyFilePath(sample), "/s/kick2.wav");
  EXPECT_EQ(doc.GetPropertyObj("/s/snare.wav"), snare);
  EXPECT_EQ(PFacet(E, sample)->Path(), "/s/kick2.wav");

  // Renaming to its own path changes nothing; an unregistered handle is ignored and registers
  // nothing.
  doc.SetPropertyFilePath(sample, "/s/kick2.wav");  // its own path again
  EXPECT_EQ(doc.GetNumPropertyObjRefs(sample), 1);
  doc.SetPropertyFilePath(&snare, "/s/x.wav");  // not registered: nothing
  EXPECT_EQ(doc.GetPropertyObj("/s/x.wav"), nullptr);
}

TEST_F(DocProperties, SlotsAndDescriptions) {
  void* track = doc.CreateArrangeObj(FakeTrackType);
  EXPECT_EQ(doc.GetPropertySlotCnt(track), 1) << "listed by both facets, counted once";
  ZVGUID slot{};
  doc.GetPropertySlotGUID(track, 0, slot);
  EXPECT_EQ(slot, FakeWaveSlot);
  slot = OtherSlot;
  // Index 1 equals the slot count, so slot keeps OtherSlot.
  doc.GetPropertySlotGUID(track, 1, slot);
  EXPECT_EQ(slot, OtherSlot);

  // GetPropertyCnt counts filled slots rather than listed ones: 0 before the assignment, 1 after.
  EXPECT_EQ(doc.GetPropertyCnt(track), 0);
  doc.SetPropertyObj(track, FakeWaveSlot, sample);
  doc.SetPropertyObj(track, OtherSlot, sample);  // a slot no facet lists: refused
  EXPECT_EQ(doc.GetPropertyCnt(track), 1);
  doc.GetPropertyGUID(track, 0, slot);
  EXPECT_EQ(slot, FakeWaveSlot);
  EXPECT_EQ(doc.GetPropertyObj(track, FakeWaveSlot), sample);
  EXPECT_EQ(doc.GetPropertyObj(track, OtherSlot), nullptr);
  EXPECT_EQ(doc.GetPropertyDescr(track, FakeWaveSlot), nullptr);
  EXPECT_EQ(doc.GetPropertySlotCnt(sample), 0) << "a property object has no slots";
}

TEST_F(DocProperties, OnlyEngineModulesDecideWhatMayBeDropped) {
  void* track = doc.CreateArrangeObj(FakeTrackType);
  // A clip may go into a track, not a track into a clip, and a target that is no object answers 0.
  EXPECT_EQ(doc.ArrangeObjDropable(clip, track), 1);
  EXPECT_EQ(doc.ArrangeObjDropable(track, clip), 0);
  EXPECT_EQ(doc.ArrangeObjDropable(clip, &track), 0);

  // A target only the display module represents.
  auto dc = testkit::StandardConfig("V", ZVGUID{0x464b0012, 0, 0, 0});
  dc.arrangeTypes[0].type = ZVGUID{0x464b0103, 0, 0, 0};
  doc.AddDisplayModule(Make(dc));
  void* displayTrack = doc.CreateArrangeObj(ZVGUID{0x464b0103, 0, 0, 0});
  EXPECT_EQ(doc.ArrangeObjDropable(clip, displayTrack), 0);
}

// Destroying a property object whatever its count (as emptying the document
// does) lets every holder go first, so no facet keeps the property facet.
class ForcingDoc : public CDoc {
 public:
  // Casts the handle to CPropertyContainer for the protected destroy, which runs whatever the
  // reference count.
  void ForceDestroy(void* prop) {
    DestroyPropertyContainer(static_cast<CPropertyContainer*>(prop));
  }
};

TEST(DocPropertyDestruction, HoldersAreToldBeforeThePropertyObjectGoes) {
  // One engine module M; a clip and a track both hold the sample, so it has two references when
  // forced out.
  FakeModule m(testkit::StandardConfig("M"));
  ForcingDoc doc;
  doc.AddEngineModule(&m);
  void* clip = doc.CreateArrangeObj(FakeClipType);
  void* track = doc.CreateArrangeObj(FakeTrackType);
  void* sample = doc.CreatePropertyObj(FakeSampleType, "/s/kick.wav");
  doc.SetPropertyObj(clip, FakeWaveSlot, sample);
  doc.SetPropertyObj(track, FakeWaveSlot, sample);
  const int dangling = testkit::GetStats().danglingDestroys;

  doc.ForceDestroy(sample);
  EXPECT_EQ(testkit::GetStats().danglingDestroys, dangling) << "no facet held it when it went";
  // Both slots were emptied before the sample went, in M's facets and in the document's view.
  EXPECT_EQ(m.FacetFor(clip)->Slot(FakeWaveSlot), nullptr);
  EXPECT_EQ(m.FacetFor(track)->Slot(FakeWaveSlot), nullptr);
  EXPECT_EQ(doc.GetPropertyObj(clip, FakeWaveSlot), nullptr);
  EXPECT_EQ(doc.GetPropertyCnt(track), 0);
  EXPECT_EQ(doc.GetPropertyObj("/s/kick.wav"), nullptr);
  // EmptyAll leaves M with no arrange or property facets.
  doc.EmptyAll();
  EXPECT_EQ(m.ArrangeFacetCount() + m.PropertyFacetCount(), 0);
}

}  // namespace
}  // namespace test

}  // namespace quillet
