// The object tree: placements, moves, positions, enumeration, cycles.
#include <cmath>

#include "tests/DocSupport.h"

namespace quillet {

namespace test {
namespace {

using testkit::FakeClipType;
using testkit::FakeTrackType;

// A type that only the display module makes facets for, as `SetUp` configures it; the engine makes
// none.
constexpr ZVGUID DisplayOnlyTrack{0x464b0102, 0, 0, 0};

// Fixture with display `D`, which also knows `DisplayOnlyTrack`, engine `E`, and three objects
// created but not yet placed.
class DocTree : public DocTest {
 protected:
  void SetUp() override {
    auto dc = testkit::StandardConfig("D");
    // `SetUp` copies the display module's first arrange type entry and changes only its type, so
    // `D` treats `DisplayOnlyTrack` like that first type.
    auto extra = dc.arrangeTypes[0];
    extra.type = DisplayOnlyTrack;
    dc.arrangeTypes.push_back(extra);
    AddPair(dc);
    track = doc.CreateArrangeObj(FakeTrackType);
    other = doc.CreateArrangeObj(FakeTrackType);
    clip = doc.CreateArrangeObj(FakeClipType);
  }
  // Positions of obj's children as the document enumerates them.
  std::vector<double> Positions(void* obj) {
    std::vector<double> out;
    // Child locations are enumerated by index from 0 to count-1, and `GetPosition` with the parent
    // gives each one's position.
    for (int i = 0; i < doc.GetChildPosCnt(obj); ++i)
      out.push_back(doc.GetPosition(obj, doc.GetChildPos(obj, i)));
    return out;
  }
  void* track = nullptr;
  void* other = nullptr;
  void* clip = nullptr;
};

// The same clip placed twice gives two distinct location handles; each placement counts as a use
// and adds one reference to the clip's facet in every module.
TEST_F(DocTree, OneClipPlacedTwiceUnderOneTrack) {
  void* first = doc.InsertArrangeObj(clip, track, 1.0, 2.0, 0.0);
  void* second = doc.InsertArrangeObj(clip, track, 5.0, 2.0, 0.0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(doc.IsArrangeObjUsed(clip), 2);
  EXPECT_EQ(doc.GetChildPosCnt(track), 2);
  for (FakeModule* m : {D, E}) {
    EXPECT_EQ(Facet(m, track)->Children().size(), 2u) << m->Name();
    EXPECT_EQ(Facet(m, clip)->Refs(), 2) << "one AddRef per placement";
  }
  ZvHandleArray parents;
  // Parents are listed once per placement, so `track` appears twice.
  EXPECT_EQ(doc.GetArrangeObjParents(clip, &parents), 2);
  EXPECT_EQ(parents, (ZvHandleArray{track, track}));

  // Removing one location leaves the other valid, while the removed handle now answers null.
  doc.RemoveArrangeObj(track, first);
  EXPECT_EQ(doc.IsArrangeObjUsed(clip), 1);
  EXPECT_EQ(Facet(E, clip)->Refs(), 1);
  EXPECT_EQ(doc.GetArrangeObjAt(track, second), clip);
  EXPECT_EQ(doc.GetArrangeObjAt(track, first), nullptr);
}

// Children are ordered by position, equal positions keep insertion order, and NaN sorts last.
// Positions 2, NaN, 1, 2, -0.5 therefore give clips 4, 2, 0, 3, 1.
TEST_F(DocTree, ChildrenComeInPositionOrderEqualPositionsAsInserted) {
  const double nan = std::nan("");
  std::vector<void*> clips;
  for (double pos : {2.0, nan, 1.0, 2.0, -0.5}) {
    clips.push_back(doc.CreateArrangeObj(FakeClipType));
    doc.InsertArrangeObj(clips.back(), track, pos, 1.0, 0.0);
  }
  ASSERT_EQ(doc.GetChildPosCnt(track), 5);
  const void* expected[] = {clips[4], clips[2], clips[0], clips[3], clips[1]};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(doc.GetArrangeObjAt(track, doc.GetChildPos(track, i)), expected[i]) << i;
  // Indexes outside 0 to 4 answer null instead of failing.
  EXPECT_EQ(doc.GetChildPos(track, 5), nullptr);
  EXPECT_EQ(doc.GetChildPos(track, -1), nullptr);
}

TEST_F(DocTree, AMoveAnswersANewLocation) {
  void* old = doc.InsertArrangeObj(clip, track, 1.0, 2.0, 0.5);
  // A move answers a new location handle, and the old handle stops being valid.
  void* moved = doc.MoveArrangeObj(track, old, 3.0, 4.0, 0.25);
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, old);
  EXPECT_EQ(doc.GetArrangeObjAt(track, old), nullptr);
  EXPECT_EQ(doc.GetArrangeObjAt(track, moved), clip);
  EXPECT_EQ(doc.GetPosition(track, moved), 3.0);
  EXPECT_EQ(doc.GetLength(track, moved), 4.0);
  EXPECT_EQ(doc.GetOffset(track, moved), 0.25);
  EXPECT_EQ(doc.IsArrangeObjUsed(clip), 1) << "a move is no new use";
  EXPECT_EQ(Facet(D, clip)->Refs(), 1);
  EXPECT_EQ(doc.MoveArrangeObj(track, old, 1.0, 1.0, 0.0), nullptr) << "the old one is gone";

  // To another parent: the facets keep length and offset.
  void* there = doc.MoveArrangeObjToOther(track, moved, other, 8.0, 99.0, 99.0);
  // The length 99 and offset 99 passed in are ignored: the result keeps 4.0 and 0.25 and takes
  // only position 8.0.
  ASSERT_NE(there, nullptr);
  EXPECT_EQ(doc.GetChildPosCnt(track), 0);
  EXPECT_EQ(doc.GetArrangeObjAt(other, there), clip);
  EXPECT_EQ(doc.GetPosition(other, there), 8.0);
  EXPECT_EQ(doc.GetLength(other, there), 4.0);
  EXPECT_EQ(doc.GetOffset(other, there), 0.25);
  for (FakeModule* m : {D, E}) {
    EXPECT_TRUE(Facet(m, track)->Children().empty());
    EXPECT_TRUE(Facet(m, other)->HoldsChild(Facet(m, clip)));
  }
  EXPECT_EQ(doc.MoveArrangeObjToOther(track, there, other, 1, 1, 0), nullptr)
      << "not a child of fromParent";
}

// When the new parent has no engine facet, `D` re-parents the clip, while `E` drops it and
// releases its reference; moving it back restores the engine's placement.
TEST_F(DocTree, MovingToAParentSomeModuleDoesNotRepresent) {
  void* displayOnly = doc.CreateArrangeObj(DisplayOnlyTrack);
  // This confirms that the engine made no facet for the display-only type.
  ASSERT_EQ(Facet(E, displayOnly), nullptr);
  void* at = doc.InsertArrangeObj(clip, track, 1.0, 2.0, 0.0);
  void* there = doc.MoveArrangeObjToOther(track, at, displayOnly, 4.0, 2.0, 0.0);
  ASSERT_NE(there, nullptr);
  EXPECT_TRUE(Facet(D, displayOnly)->HoldsChild(Facet(D, clip)));
  // The engine's old parent facet lets the clip go: no facet keeps a child
  // the document no longer places under it.
  EXPECT_TRUE(Facet(E, track)->Children().empty());
  EXPECT_EQ(Facet(E, clip)->Refs(), 0);
  // And back: the engine takes the placement up again.
  void* back = doc.MoveArrangeObjToOther(displayOnly, there, track, 6.0, 2.0, 0.5);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(Facet(E, track)->HoldsChild(Facet(E, clip)));
  EXPECT_EQ(Facet(E, clip)->Refs(), 1);
  EXPECT_EQ(doc.GetPosition(track, back), 6.0);
}

TEST_F(DocTree, ForeignLocationsGetNeutralAnswers) {
  void* under = doc.InsertArrangeObj(clip, track, 1.0, 2.0, 0.5);
  void* onTop = doc.InsertArrangeObj(track, 0);
  // A location asked about with the wrong parent, or at the wrong level, gets neutral answers:
  // position -1, zero length and offset, a null object, and removes or moves that do nothing.
  EXPECT_EQ(doc.GetPosition(other, under), -1.0) << "a location of another parent";
  EXPECT_EQ(doc.GetLength(other, under), 0.0);
  EXPECT_EQ(doc.GetOffset(other, under), 0.0);
  EXPECT_EQ(doc.GetArrangeObjAt(other, under), nullptr);
  // `GetPosition` without a parent is the top-level index, so a child location gets -1.
  EXPECT_EQ(doc.GetPosition(under), -1) << "only top-level locations have an index";
  EXPECT_EQ(doc.GetArrangeObjAt(under), nullptr);
  EXPECT_EQ(doc.MoveArrangeObj(under, 2), nullptr);
  doc.RemoveArrangeObj(under);  // a child location: ignored
  EXPECT_EQ(doc.IsArrangeObjUsed(clip), 1);
  doc.RemoveArrangeObj(other, under);  // not its child: ignored
  EXPECT_EQ(doc.IsArrangeObjUsed(clip), 1);
  // A top-level location asked about under a parent likewise gives -1.
  EXPECT_EQ(doc.GetPosition(track, onTop), -1.0);

  // The ILoaderTarget part is not the document object.
  ILoaderTarget* target = &doc;
  // `top` is the document's own address, which has one placement here; the `ILoaderTarget` pointer
  // is another address, so it lists nothing and refuses an insertion.
  EXPECT_EQ(doc.GetChildPosCnt(top), 1);
  EXPECT_EQ(doc.GetChildPosCnt(target), 0);
  EXPECT_EQ(doc.GetChildPos(target, 0), nullptr);
  EXPECT_EQ(doc.InsertArrangeObj(clip, target, 1, 1, 0), nullptr);
}

TEST_F(DocTree, TopLevelPlacements) {
  // Indexes shift as placements are added: `other` inserted at 0 pushes `a` to 1, and `track`
  // inserted at 5 lands at the end, index 2.
  void* a = doc.InsertArrangeObj(track, 0);
  void* b = doc.InsertArrangeObj(other, 0);  // goes before track in the modules
  void* c = doc.InsertArrangeObj(track, 5);  // placed twice
  EXPECT_EQ(doc.GetChildPosCnt(top), 3) << "locations, not objects";
  EXPECT_EQ(doc.GetPosition(a), 1);
  EXPECT_EQ(doc.GetPosition(b), 0);
  EXPECT_EQ(doc.GetPosition(c), 2);
  EXPECT_EQ(doc.GetArrangeObjAt(c), track);

  void* under = doc.InsertArrangeObj(track, other, 0.0, 1.0, 0.0);
  ZvHandleArray locations;
  // The return value counts every use of `track` (a, c and under), but only locations under the
  // given parent are collected; a null parent means the top level.
  EXPECT_EQ(doc.GetUsages(nullptr, track, &locations), 3) << "counts every usage";
  EXPECT_EQ(locations, (ZvHandleArray{a, c}));
  locations.clear();
  EXPECT_EQ(doc.GetUsages(other, track, &locations), 3);
  EXPECT_EQ(locations, ZvHandleArray{under});
  EXPECT_EQ(doc.GetUsages(nullptr, track, nullptr), 3);

  // Unlike a child move, a top-level move keeps its handle, and `D`'s top-level list then starts
  // with `track`'s facet.
  EXPECT_EQ(doc.MoveArrangeObj(a, 0), a) << "the same location";
  EXPECT_EQ(doc.GetPosition(a), 0);
  EXPECT_EQ(D->TopLevel()[0], Facet(D, track));

  doc.RemoveArrangeObj(a);
  EXPECT_EQ(doc.GetChildPosCnt(top), 2);
  EXPECT_EQ(doc.GetArrangeObjAt(a), nullptr);
  EXPECT_EQ(D->TopLevel().size(), 2u);
  EXPECT_EQ(Facet(D, track)->Refs(), 2) << "c and the placement under other";
}

// An insertion that would place an object under itself or any of its descendants answers null and
// leaves the use count as it was.
TEST_F(DocTree, CyclesAreRefused) {
  void* grandchild = doc.CreateArrangeObj(FakeClipType);
  doc.InsertArrangeObj(other, track, 0.0, 1.0, 0.0);       // track > other
  doc.InsertArrangeObj(grandchild, other, 0.0, 1.0, 0.0);  // other > grandchild
  const struct {
    const char* what;
    void* child;
    void* parent;
  } cases[] = {
      {"under itself", track, track},
      {"under its child", track, other},
      {"under its grandchild", track, grandchild},
      {"a child under its own child", other, grandchild},
  };
  for (const auto& c : cases) {
    const long used = doc.IsArrangeObjUsed(c.child);
    EXPECT_EQ(doc.InsertArrangeObj(c.child, c.parent, 1.0, 1.0, 0.0), nullptr) << c.what;
    EXPECT_EQ(doc.IsArrangeObjUsed(c.child), used) << c.what;
  }
  // Moving into one's own descendant is refused as well.
  void* sibling = doc.CreateArrangeObj(FakeTrackType);
  void* loc = doc.InsertArrangeObj(sibling, track, 2.0, 1.0, 0.0);
  doc.InsertArrangeObj(clip, sibling, 0.0, 1.0, 0.0);
  // `sibling`'s location cannot move under `clip`, a child of `sibling`, and it stays under
  // `track`.
  EXPECT_EQ(doc.MoveArrangeObjToOther(track, loc, clip, 0, 1, 0), nullptr);
  EXPECT_EQ(doc.GetArrangeObjAt(track, loc), sibling);
  // Sharing without a cycle stays allowed, and copying the tree ends.
  EXPECT_NE(doc.InsertArrangeObj(grandchild, sibling, 3.0, 1.0, 0.0), nullptr);
  // `track` then holds `other` and `sibling`, so its copy has two children; copying finishes
  // because shared objects form no loop.
  void* copy = doc.CopyArrangeObj(track);
  EXPECT_EQ(doc.GetChildPosCnt(copy), 2);
}

// Deep chains, built from the top and from the bottom as documents are read,
// are placed without a walk over every ancestor per level; closing the chain
// into a loop is still refused at either end.
TEST_F(DocTree, DeepChainsArePlacedAndTheirCyclesRefused) {
  // The chain is built twice: linking from the top down, and from the bottom up as a reader may
  // meet objects.
  constexpr int kDepth = 3000;
  for (const bool fromTop : {true, false}) {
    std::vector<void*> chain(kDepth);
    for (void*& obj : chain) obj = doc.CreateArrangeObj(FakeTrackType);
    for (int i = 1; i < kDepth; ++i) {
      // From the top, 1 goes under 0 first; from the bottom, 2999 goes under 2998 first.
      const int at = fromTop ? i : kDepth - i;
      ASSERT_NE(doc.InsertArrangeObj(chain[at], chain[at - 1], 0.0, 1.0, 0.0), nullptr) << at;
    }
    EXPECT_EQ(doc.InsertArrangeObj(chain.front(), chain.back(), 0.0, 1.0, 0.0), nullptr);
    // `chain[10]` is an ancestor of `chain[2990]`, so this placement would also close a loop.
    EXPECT_EQ(doc.InsertArrangeObj(chain[10], chain[kDepth - 10], 0.0, 1.0, 0.0), nullptr);
    // A shared object below both ends is no cycle.
    EXPECT_NE(doc.InsertArrangeObj(chain[kDepth - 1], chain[5], 1.0, 1.0, 0.0), nullptr);
    // `chain[2998]` still has one child, because the extra placement of `chain[2999]` went under
    // `chain[5]`.
    EXPECT_EQ(doc.GetChildPosCnt(chain[kDepth - 2]), 1);
  }
}

// Destroying an object removes every placement of it, top-level and child, from the document and
// from each module.
TEST_F(DocTree, DestroyingAnObjectEndsItsTopLevelPlacements) {
  // The counter is read first, so only destroys made during this test are compared.
  const int dangling = testkit::GetStats().danglingDestroys;
  doc.InsertArrangeObj(clip, 0);
  doc.InsertArrangeObj(clip, 1);
  doc.InsertArrangeObj(track, 2);
  doc.InsertArrangeObj(clip, track, 1.0, 1.0, 0.0);
  doc.DestroyArrangeObj(clip);
  // Of the three top-level locations, only `track`'s remains.
  EXPECT_EQ(doc.GetChildPosCnt(top), 1);
  EXPECT_EQ(doc.GetArrangeObjAt(doc.GetChildPos(top, 0)), track);
  EXPECT_EQ(doc.GetChildPosCnt(track), 0);
  for (FakeModule* m : {D, E}) {
    EXPECT_EQ(m->TopLevel(), std::vector<IArrangeObj*>{Facet(m, track)}) << m->Name();
    EXPECT_TRUE(Facet(m, track)->Children().empty());
  }
  EXPECT_EQ(testkit::GetStats().danglingDestroys, dangling)
      << "no module still had the facet placed when it was destroyed";
  // With its only child gone, `track`'s total length is zero.
  EXPECT_EQ(doc.GetTotalLength(track), 0.0);
  doc.EmptyAll();  // meets no destroyed object
}

}  // namespace
}  // namespace test

}  // namespace quillet
