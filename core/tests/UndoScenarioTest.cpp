// Undo scenarios through the proxy: groups, undo and redo, objects that come
// back at new addresses, emptied objects, moves and what the host is told.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/SaveSupport.h"
#include "undo/DocProxy.h"

namespace quillet {

namespace test {
namespace {

using namespace testkit;

// What the host callbacks heard, in order.
struct Heard {
  // Each host callback appends one line here, so a test can compare the exact order of dispose,
  // reload, parameter and property notices against a vector of expected strings.
  static inline std::vector<std::string> calls;
  // One pair for each handle replacement, old address first. Undo and redo of a destroyed or
  // created object add a pair, and tests take the object's new address from the second member.
  static inline std::vector<std::pair<void*, void*>> handles;  // (old, new)
  // The reload callback's locations are kept apart from the text lines so they can be compared as
  // pointers.
  static inline std::vector<void*> reloaded;                   // locations
};

// Turns an address into its decimal integer text, so expected callback lines can be built from the
// same pointers the test holds.
std::string Ptr(const void* p) { return std::to_string(reinterpret_cast<std::uintptr_t>(p)); }

class UndoTest : public ::testing::Test {
 protected:
  // The recorders are static and outlive each test, so they are cleared before the callbacks are
  // installed; otherwise a test would see lines left by an earlier one.
  void SetUp() override {
    Heard::calls.clear();
    Heard::handles.clear();
    Heard::reloaded.clear();
    // The callbacks capture nothing and write only to the static recorders, which is how calls
    // made from inside the proxy reach the test.
    proxy.SetDisposeFunc([](void* parent, ZVGUID&, void* child) {
      Heard::calls.push_back("dispose " + Ptr(parent) + " " + Ptr(child));
    });
    proxy.SetReloadFunc([](void* parent, ZVGUID&, void* location) {
      Heard::calls.push_back("reload " + Ptr(parent));
      Heard::reloaded.push_back(location);
    });
    proxy.SetHandleReplacer([](void* oldHandle, void* newHandle) {
      Heard::handles.emplace_back(oldHandle, newHandle);
    });
    proxy.SetParamChangedFunc([](void*, ZVGUID&, ZVGUID&) { Heard::calls.push_back("param"); });
    proxy.SetPropChangedFunc([](void*, ZVGUID&, ZVGUID&) { Heard::calls.push_back("prop"); });
  }

  // Reads an object's integer volume through the proxy; the value-initialised UNIPARAM starts at
  // zero.
  int Volume(void* obj) {
    UNIPARAM v{};
    proxy.GetObjParam(obj, FakeVolumeParam, v);
    return v.iValue;
  }
  // A child is reached in two steps: from its index to its position, then from that position to
  // the object placed there.
  void* Child(void* parent, int i) {
    return proxy.GetArrangeObjAt(parent, proxy.GetChildPos(parent, i));
  }
  // Counts arrange facets on both the display and engine modules; zero means neither module still
  // holds any arrange object.
  int Facets() { return d.display->ArrangeFacetCount() + d.engine->ArrangeFacetCount(); }

  // Declared before proxy so it is constructed first: members initialise in declaration order, and
  // the proxy is bound to the document inside d.
  TestDoc d;
  CDocProxy proxy{*d};
};

TEST_F(UndoTest, OneUserActionIsOneGroupAndRedoAppliesItAgain) {
  proxy.BeginUndo();
  proxy.BeginUndo();  // twice without a change: still one group
  void* track = proxy.CreateArrangeObj(FakeTrackType);
  proxy.SetObjParam(track, FakeNameParam, UNIPARAM::FromText("Drums"));
  proxy.InsertArrangeObj(track, 0);
  const auto afterFirst = Describe(*d);
  // A BeginUndo after a change opens a new group. Both volume sets below fall into it, so one Undo
  // takes back 43 and 42 together.
  proxy.BeginUndo();
  proxy.SetObjParam(track, FakeVolumeParam, UNIPARAM::FromInt(42));
  proxy.SetObjParam(track, FakeVolumeParam, UNIPARAM::FromInt(43));  // joins that group
  const auto afterSecond = Describe(*d);

  proxy.Undo();
  EXPECT_EQ(Describe(*d), afterFirst);
  proxy.Undo();
  // Undoing the first group removes both the top-level placement and the created track, leaving no
  // facets.
  EXPECT_EQ(d->GetChildPosCnt(&*d), 0);
  EXPECT_EQ(Facets(), 0);
  EXPECT_EQ(proxy.CanUndo(), 0);
  EXPECT_EQ(proxy.CanRedo(), 1);

  proxy.Redo();
  EXPECT_EQ(Describe(*d), afterFirst);
  proxy.Redo();
  EXPECT_EQ(Describe(*d), afterSecond);
  EXPECT_EQ(proxy.CanRedo(), 0);
  // After everything is redone, the position differs from the fresh one, so the document reports
  // itself modified.
  EXPECT_EQ(proxy.IsModified(), 1);
}

TEST_F(UndoTest, ARecordingAfterUndoDropsTheUndoneSteps) {
  proxy.BeginUndo();
  void* track = proxy.CreateArrangeObj(FakeTrackType);
  proxy.BeginUndo();
  proxy.SetObjParam(track, FakeVolumeParam, UNIPARAM::FromInt(1));
  proxy.Undo();
  ASSERT_EQ(proxy.CanRedo(), 1);
  proxy.BeginUndo();
  // This recording follows an Undo, so the undone volume-1 step is dropped and Redo is no longer
  // possible.
  proxy.SetObjParam(track, FakeVolumeParam, UNIPARAM::FromInt(2));
  EXPECT_EQ(proxy.CanRedo(), 0);
  EXPECT_EQ(Volume(track), 2);
}

TEST_F(UndoTest, ATextParameterKeepsItsOwnCopies) {
  void* track = d->CreateArrangeObj(FakeTrackType);
  char buffer[16];
  std::strcpy(buffer, "new");
  // The buffer is overwritten after the set. After Undo and Redo the name must still read new, so
  // the step must hold its own text and not the caller's pointer.
  proxy.SetObjParam(track, FakeNameParam, UNIPARAM::FromText(buffer));
  std::strcpy(buffer, "XXX");
  proxy.Undo();
  proxy.Redo();
  UNIPARAM v{};
  proxy.GetObjParam(track, FakeNameParam, v);
  EXPECT_STREQ(v.text, "new");
}

TEST_F(UndoTest, ADestroyedObjectComesBackWithItsParametersAndSlots) {
  proxy.BeginUndo();
  void* track = proxy.CreateArrangeObj(FakeTrackType);
  void* clip = proxy.CreateArrangeObj(FakeClipType);
  proxy.SetObjParam(clip, FakeVolumeParam, UNIPARAM::FromInt(70));
  void* sample = proxy.CreatePropertyObj(FakeSampleType, "kick.wav");
  proxy.SetPropertyObj(clip, FakeWaveSlot, sample);
  void* at = proxy.InsertArrangeObj(clip, track, 2.0, 3.0, 0.5);
  proxy.InsertArrangeObj(track, 0);
  const auto built = Describe(*d);

  proxy.BeginUndo();
  // Removing the placement and destroying the clip form one group, so a single Undo brings both
  // back.
  proxy.RemoveArrangeObj(track, at);
  proxy.DestroyArrangeObj(clip);
  ASSERT_EQ(d->GetChildPosCnt(track), 0);

  proxy.Undo();
  // The clip is recreated at a new address. Exactly one replacement is reported, from the
  // destroyed address to the recreated one, and the parameters, the sample slot and the placement
  // must all follow it.
  ASSERT_EQ(Heard::handles.size(), 1u);
  EXPECT_EQ(Heard::handles[0].first, clip);
  void* back = Heard::handles[0].second;
  EXPECT_EQ(Child(track, 0), back);
  EXPECT_EQ(Volume(back), 70);
  EXPECT_EQ(proxy.GetPropertyObj(back, FakeWaveSlot), sample);
  EXPECT_EQ(Describe(*d), built);

  // The later steps act on the new address: redo removes and destroys it.
  proxy.Redo();
  EXPECT_EQ(d->GetChildPosCnt(track), 0);
  proxy.Undo();
  EXPECT_EQ(Describe(*d), built);
  // So do the earlier ones: undoing the first group leaves nothing behind.
  proxy.Undo();
  // Both arrange and property facets are gone, so the sample created in the first group is
  // released too.
  EXPECT_EQ(Facets(), 0);
  EXPECT_EQ(d.display->PropertyFacetCount(), 0);
}

TEST_F(UndoTest, RedoOfACreationRestoresItsValuesAndRemapsLaterSteps) {
  proxy.BeginUndo();
  void* track = proxy.CreateArrangeObj(FakeTrackType);
  proxy.BeginUndo();
  proxy.SetObjParam(track, FakeVolumeParam, UNIPARAM::FromInt(5));
  proxy.Undo();
  proxy.Undo();
  proxy.Redo();
  // Redoing the creation builds the track again at a new address and reports it once; the second
  // group must then apply its volume of 5 to that address.
  ASSERT_EQ(Heard::handles.size(), 1u);
  void* again = Heard::handles[0].second;
  EXPECT_EQ(Heard::handles[0].first, track);
  // 100 is the volume the track held before the second group set 5, so the recreated object
  // carries the values it had when it was created.
  EXPECT_EQ(Volume(again), 100);
  proxy.Redo();
  EXPECT_EQ(Volume(again), 5);
}

TEST_F(UndoTest, UndoOfEmptyingPutsTheChildrenBackInOrder) {
  void* track = d->CreateArrangeObj(FakeTrackType);
  d->InsertArrangeObj(track, 0);
  for (int volume : {1, 2, 3}) {
    void* clip = d->CreateArrangeObj(FakeClipType);
    d->SetObjParam(clip, FakeVolumeParam, UNIPARAM::FromInt(volume));
    // Volumes 1, 2 and 3 are placed at positions 4.0, 0.0 and 4.0 with lengths 2, 3 and 4. Volume
    // 2 sorts first, and volumes 1 and 3 share position 4.0.
    d->InsertArrangeObj(clip, track, volume == 2 ? 0.0 : 4.0, 1.0 + volume, 0.25 * volume);
  }
  const auto before = Describe(*d);
  proxy.BeginUndo();
  // Emptying removes all three placements in one step, which Undo must restore with their
  // positions, lengths and parameters.
  proxy.EmptyArrangeObj(track);
  ASSERT_EQ(d->GetChildPosCnt(track), 0);
  proxy.Undo();
  EXPECT_EQ(Describe(*d), before);  // equal positions (4.0) keep their order: 1 then 3
  EXPECT_EQ(Volume(Child(track, 1)), 1);
  EXPECT_EQ(Volume(Child(track, 2)), 3);
}

TEST_F(UndoTest, UndoOfAMoveDisposesThenReloadsAndRedoDoesItAgain) {
  void* track = d->CreateArrangeObj(FakeTrackType);
  void* clip = d->CreateArrangeObj(FakeClipType);
  void* at = d->InsertArrangeObj(clip, track, 0.0, 4.0, 0.0);
  proxy.BeginUndo();
  void* moved = proxy.MoveArrangeObj(track, at, 8.0, 4.0, 0.0);
  ASSERT_NE(moved, nullptr);
  // The recorders are cleared after the move, so the comparison below covers only what Undo tells
  // the host.
  Heard::calls.clear();
  Heard::reloaded.clear();

  proxy.Undo();
  // Undo first disposes of the moved clip under its parent and then asks the parent to reload; the
  // exact comparison fails if the order differs.
  const std::vector<std::string> expected = {"dispose " + Ptr(track) + " " + Ptr(clip),
                                             "reload " + Ptr(track)};
  EXPECT_EQ(Heard::calls, expected);
  void* back = d->GetChildPos(track, 0);
  EXPECT_EQ(Heard::reloaded, std::vector<void*>{back});
  EXPECT_EQ(d->GetPosition(track, back), 0.0);

  Heard::calls.clear();
  Heard::reloaded.clear();
  proxy.Redo();
  // Redo emits the same two notices in the same order and lands the clip at 8.0.
  EXPECT_EQ(Heard::calls, expected);
  EXPECT_EQ(Heard::reloaded, std::vector<void*>{d->GetChildPos(track, 0)});
  EXPECT_EQ(d->GetPosition(track, d->GetChildPos(track, 0)), 8.0);
}

TEST_F(UndoTest, RedoneTopLevelInsertsHandTheirNewLocationOn) {
  proxy.BeginUndo();
  void* first = proxy.CreateArrangeObj(FakeTrackType);
  void* second = proxy.CreateArrangeObj(FakeTrackType);
  proxy.SetObjParam(first, FakeNameParam, UNIPARAM::FromText("first"));
  void* at = proxy.InsertArrangeObj(first, 0);
  void* secondAt = proxy.InsertArrangeObj(second, 1);
  proxy.BeginUndo();
  proxy.MoveArrangeObj(at, 1);
  proxy.BeginUndo();
  // There are three groups: build, move and remove. After they are undone and redone, the move and
  // the remove must act on the locations the redone inserts produced, not on at and secondAt.
  proxy.RemoveArrangeObj(secondAt);
  const auto done = Describe(*d);

  proxy.Undo();
  proxy.Undo();
  proxy.Undo();
  EXPECT_EQ(d->GetChildPosCnt(&*d), 0);
  proxy.Redo();
  proxy.Redo();
  proxy.Redo();
  EXPECT_EQ(Describe(*d), done);
  // Only one top-level placement remains, matching the state before the undos.
  EXPECT_EQ(d->GetChildPosCnt(&*d), 1);
}

TEST_F(UndoTest, AMoveToAnotherParentGoesBackUnderItsSource) {
  void* from = d->CreateArrangeObj(FakeTrackType);
  void* to = d->CreateArrangeObj(FakeTrackType);
  void* clip = d->CreateArrangeObj(FakeClipType);
  void* at = d->InsertArrangeObj(clip, from, 1.0, 2.0, 0.5);
  const auto before = Describe(*d);
  proxy.BeginUndo();
  // The clip moves from one track to the other at 6.0. Undo must reinsert it under from at 1.0 and
  // leave to empty.
  proxy.MoveArrangeObjToOther(from, at, to, 6.0, 2.0, 0.5);
  ASSERT_EQ(d->GetChildPosCnt(to), 1);
  proxy.Undo();
  EXPECT_EQ(Describe(*d), before);
  EXPECT_EQ(d->GetChildPosCnt(to), 0);
  EXPECT_EQ(d->GetPosition(from, d->GetChildPos(from, 0)), 1.0);
  proxy.Redo();
  EXPECT_EQ(d->GetPosition(to, d->GetChildPos(to, 0)), 6.0);
}

}  // namespace
}  // namespace test

}  // namespace quillet
