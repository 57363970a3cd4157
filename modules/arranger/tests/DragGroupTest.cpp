// The drop of a clip drag, resolved into the records the document
// controller receives: moved (or removed) and copied clips.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "arranger/items/BackgroundLayers.h"
#include "arranger/items/ClipItems.h"
#include "arranger/items/DragGroup.h"
#include "arranger/items/TrackItems.h"

namespace plivor {
namespace {

// (clip, to track, position); tracks and clips are their own document
// objects.
using Record = std::tuple<void*, void*, double>;

std::set<Record> AsSet(const quillet::ArrangerDropList& list) {
  std::set<Record> out;
  for (const auto& r : list) out.emplace(r.object, r.toTrack, r.position);
  return out;
}

// Two drum tracks 2 high, one above the other, under a plain root node,
// behind a background picture over the whole window that comes first in the
// root's list, as on the arranger screen.
class DragGroupTest : public ::testing::Test {
 protected:
  DragGroupTest() {
    root.m_rect = {0.0f, 0.0f, 100.0f, 4.0f};
    background.Create(-50.0f, -50.0f, 200.0f, 50.0f, &root, -1, false);
    tracks[0].Create(0.0f, 0.0f, 100.0f, 2.0f, &root, -1, false);
    tracks[1].Create(0.0f, 2.0f, 100.0f, 4.0f, &root, -1, false);
    for (auto& track : tracks) track.SetOwner(&track);
    group.m_parent = &root;
  }
  ~DragGroupTest() override {
    group.m_children.clear();
    for (auto& track : tracks) root.RemoveChild(&track, true);
    root.RemoveChild(&background, true);
  }
  CDrumClipItem* Clip(int track, double position, double length = 4.0) {
    auto* clip = new CDrumClipItem;
    clip->SetOwner(clip);
    tracks[track].InsertArrangeObj(CArrangeItem::Facet(clip), position, length, 0.0);
    tracks[track].GetLane().Refresh();
    return clip;
  }
  void Drag(std::vector<CGLNode*> clips, bool copy, float dx, float dy) {
    for (CGLNode* clip : clips) clip->Select();
    group.m_children = clips;
    group.StartDrag(!copy);
    for (CGLNode* clip : clips) EXPECT_EQ(clip->m_visible, copy);
    group.SetDragOffset(dx, dy);
    group.Drop();
    for (CGLNode* clip : clips) EXPECT_TRUE(clip->m_visible);
  }

  CGLNode root;
  CBackgroundLayer background;
  CDrumTrackItem tracks[2];
  CArrangerDragGroup group;
};

TEST_F(DragGroupTest, MovesLandOnLanesOrLeaveTheClipWhereItWas) {
  CDrumClipItem* a = Clip(0, 0.0);
  Drag({a}, false, 6.0f, 2.0f);  // onto the empty lower lane
  EXPECT_EQ(AsSet(group.GetMoved()), (std::set<Record>{{a, &tracks[1], 6.0}}));
  EXPECT_TRUE(group.GetCopied().empty());

  Drag({a}, false, 0.0f, 9.0f);  // below every lane: the drop is refused
  EXPECT_TRUE(group.GetMoved().empty());
  EXPECT_TRUE(a->IsSelected());  // the clip stays, and stays selected
  EXPECT_EQ(group.m_children, std::vector<CGLNode*>{a});

  Drag({a}, true, 0.0f, 9.0f);  // a copy onto no lane is no copy
  EXPECT_TRUE(group.GetMoved().empty());
  EXPECT_TRUE(group.GetCopied().empty());
}

TEST_F(DragGroupTest, ClipsLandedOnAreOverwrittenUnlessTheyMoveThemselves) {
  CDrumClipItem* a = Clip(0, 0.0);
  CDrumClipItem* b = Clip(0, 4.0);
  CDrumClipItem* c = Clip(1, 10.0);
  const float nearly = 0.5f;  // within 0.95 of the minimum distance (0.75)

  Drag({a}, false, 10.0f + nearly, 2.0f);  // onto c's place
  EXPECT_EQ(AsSet(group.GetMoved()),
            (std::set<Record>{{a, &tracks[1], 10.0 + nearly}, {c, nullptr, 0.0}}));

  Drag({a, b}, false, 4.0f, 0.0f);  // a onto b's place while b moves on
  EXPECT_EQ(AsSet(group.GetMoved()),
            (std::set<Record>{{a, &tracks[0], 4.0}, {b, &tracks[0], 8.0}}));

  Drag({a, b}, true, 4.0f, 0.0f);  // a copied onto b while b is copied on
  EXPECT_EQ(AsSet(group.GetMoved()), (std::set<Record>{{b, &tracks[0], 8.0}}));
  EXPECT_EQ(AsSet(group.GetCopied()), (std::set<Record>{{a, &tracks[0], 4.0}}));
  EXPECT_FALSE(a->IsSelected());  // the copies will be the new selection
}

TEST_F(DragGroupTest, DragRectFollowsTheSnappedOffset) {
  CDrumClipItem* a = Clip(0, 2.0);
  group.m_children = {a};
  group.SetGrid(0.25f, 0.0f);
  group.StartDrag(true);
  group.SetDragOffset(1.13f, 0.0f);
  EXPECT_FLOAT_EQ(group.GetDragRect().x0, 3.25f);
  group.SetDragOffset(1.12f, 0.0f);
  EXPECT_FLOAT_EQ(group.GetDragRect().x0, 3.0f);
}

}  // namespace
}  // namespace plivor
