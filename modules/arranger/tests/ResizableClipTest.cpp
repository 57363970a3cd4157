// Clips whose edges are dragged by their handles: the limits of the
// material and of the neighbours, snapping, the offsets an audio clip takes
// from a drag and what the document controller hears; 3D clips keep the
// width they were given.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingController.h"
#include "arranger/items/ClipItems.h"
#include "arranger/items/TrackItems.h"
#include "arranger/view/ArrangerView.h"

namespace plivor {
namespace {

using Calls = std::vector<std::string>;

// Two audio tracks 2 high under the root of a document arranger.
class ResizableClipTest : public ::testing::Test {
 protected:
  ResizableClipTest() {
    view.GetContext().SetDocumentArranger(true);
    root.SetController(&controller);
    for (int i = 0; i < 2; ++i) {
      tracks[i].SetContext(&view.GetContext());
      tracks[i].SetOwner(&tracks[i]);
      tracks[i].Create(0.0f, 2.0f * i, 100.0f, 2.0f * i + 2, &root, -1, false);
    }
  }
  ~ResizableClipTest() override {
    for (auto& track : tracks) root.RemoveChild(&track, true);
  }
  template <class Clip = CAudioClipItem>
  Clip* Insert(int track, double position, double length, double offset) {
    auto* clip = new Clip;
    clip->SetOwner(clip);
    tracks[track].InsertArrangeObj(CArrangeItem::Facet(clip), position, length, offset);
    tracks[track].GetLane().Refresh();
    return clip;
  }
  // Presses the handle, moves the mouse to each x and lets go at the last.
  static void DragEdge(CGLBlock& handle, std::initializer_list<float> xs) {
    ASSERT_TRUE(handle.OnMouseDown(handle.m_rect.x0, 1.0f));
    float last = 0;
    for (float x : xs) handle.OnMouseMove(last = x, 1.0f);
    handle.OnMouseUp(last, 1.0f);
  }

  CArrangerView view{nullptr};
  CArrangerRoot& root = view.GetRoot();
  test::RecordingController controller;
  CAudioTrackItem tracks[2];
};

TEST_F(ResizableClipTest, AudioEdgesStayInsideTheMaterial) {
  // Full length 16 at 8 with 4 cut away at the start: 12 played.
  CAudioClipItem* clip = Insert(0, 8.0, 12.0, 4.0);
  ASSERT_EQ(clip->m_children, (CGLNode::NodeList{&clip->m_leftHandle, &clip->m_rightHandle}));
  EXPECT_EQ(clip->GetFullLength(), 16.0f);
  EXPECT_EQ(clip->m_rect.x1, 20.0f);
  EXPECT_EQ(clip->m_rightHandle.m_rect.x1, 20.0f);
  EXPECT_EQ(clip->GetLowestEdges()[0], 4.0f);
  EXPECT_EQ(clip->GetHighestEdges()[2], 20.0f);
  EXPECT_EQ(clip->GetLowestEdges()[2], 8.75f);  // the minimum length
  EXPECT_EQ(clip->GetHighestEdges()[0], 19.25f);

  DragEdge(clip->m_leftHandle, {1.0f});
  EXPECT_EQ(clip->m_rect.x0, 4.0f);
  EXPECT_EQ(clip->GetOffset(), 0.0);

  DragEdge(clip->m_leftHandle, {10.0f});
  EXPECT_EQ(clip->m_rect.x0, 10.0f);
  EXPECT_EQ(clip->GetOffset(), 6.0);
  EXPECT_EQ(clip->m_leftHandle.m_rect.x0, 10.0f);
  EXPECT_EQ(controller.calls, (Calls{"MoveObject 4 16 0", "MoveObject 10 10 6"}));

  // The right edge: at most the material's end, 10 + 16 - 6.
  DragEdge(clip->m_rightHandle, {30.0f});
  EXPECT_EQ(clip->m_rect.x1, 20.0f);
  DragEdge(clip->m_rightHandle, {18.0f});
  EXPECT_EQ(clip->m_rect.x1, 18.0f);
  EXPECT_EQ(clip->GetRightOffset(), 2.0);
  EXPECT_EQ(clip->GetPlayedLength(), 8.0);
  EXPECT_EQ(clip->m_rightHandle.m_rect.x1, 18.0f);
  EXPECT_EQ(controller.calls.back(), "MoveObject 10 8 6");

  // The lane keeps the dragged extent.
  tracks[0].GetLane().Refresh();
  EXPECT_EQ(clip->m_rect.x0, 10.0f);
  EXPECT_EQ(clip->m_rect.x1, 18.0f);
}

TEST_F(ResizableClipTest, EdgesSnapThenStopAtNeighboursAndTheMinimumLength) {
  Insert(0, 0.0, 4.1, 0.0);
  Insert(0, 19.0, 2.0, 0.0);
  const struct {
    bool left;
    float mouse, edge;
  } cases[] = {
      {true, 10.13f, 10.25f}, {true, 10.12f, 10.0f},
      {true, 4.0f, 4.1f},     // snapped to 4, then held after the clip before
      {true, 40.0f, 18.25f},  // the minimum length before the right edge
      {false, 40.0f, 19.0f},  // the next clip's start
      {false, 8.2f, 8.75f},   // the minimum length after the left edge
  };
  for (const auto& c : cases) {
    // At 8, 6 of the material cut away; its end lies beyond the next clip.
    CAudioClipItem* clip = Insert(0, 8.0, 8.0, 6.0);
    quillet::UNIPARAM full;
    full.dValue = 40.0;
    clip->SetParam(quillet::GUID_ClipStartSize, full);
    tracks[0].GetLane().Refresh();
    ASSERT_EQ(clip->m_rect.x1, 19.0f);
    DragEdge(c.left ? clip->m_leftHandle : clip->m_rightHandle, {c.mouse});
    EXPECT_FLOAT_EQ(c.left ? clip->m_rect.x0 : clip->m_rect.x1, c.edge) << c.mouse;
    tracks[0].RemoveArrangeObj(CArrangeItem::Facet(clip));
    delete clip;
  }
}

TEST_F(ResizableClipTest, StartOffsetNeverDropsBelowZero) {
  // The material starts at 4.1, off the grid: the edge snaps to 4 or 4.25
  // but is then held at 4.1, so no material before the start is asked for.
  CAudioClipItem* clip = Insert(1, 8.1, 4.0, 4.0);
  DragEdge(clip->m_leftHandle, {3.0f});
  EXPECT_FLOAT_EQ(clip->m_rect.x0, 4.1f);
  EXPECT_GE(clip->GetOffset(), 0.0);
  EXPECT_NEAR(clip->GetOffset(), 0.0, 1e-5);
}

TEST_F(ResizableClipTest, MovingToAnotherTrackKeepsOffsetAndPlayedLength) {
  CAudioClipItem* clip = Insert(0, 8.0, 12.0, 4.0);
  DragEdge(clip->m_rightHandle, {18.0f});
  void* moved = tracks[0].MoveArrangeObjToOther(CArrangeItem::Facet(clip), &tracks[1], 30.0);
  EXPECT_EQ(moved, CArrangeItem::Facet(clip));
  EXPECT_EQ(clip->GetOffset(), 4.0);
  EXPECT_EQ(clip->GetPlayedLength(), 10.0);
  tracks[1].GetLane().Refresh();
  EXPECT_EQ(clip->m_rect.x0, 30.0f);
  EXPECT_EQ(clip->m_rect.x1, 40.0f);
  EXPECT_EQ(clip->m_rightHandle.m_rect.x1, 40.0f);
  EXPECT_EQ(tracks[1].GetTotalLength(), 40.0);
}

TEST_F(ResizableClipTest, A3DClipKeepsTheWidthItWasGiven) {
  CAnimObjTrackItem objects;
  objects.SetContext(&view.GetContext());
  objects.SetOwner(&objects);
  objects.Create(0.0f, 4.0f, 100.0f, 6.0f, &root, -1, false);
  auto* clip = new C3DSClipItem;
  clip->SetOwner(clip);
  objects.InsertArrangeObj(CArrangeItem::Facet(clip), 0.0, 4.0, 0.0);
  objects.GetLane().Refresh();
  DragEdge(clip->m_rightHandle, {10.0f});
  EXPECT_EQ(clip->GetFullLength(), 10.0f);
  objects.GetLane().Refresh();
  EXPECT_EQ(clip->m_rect.x1, 10.0f);
  EXPECT_EQ(controller.calls, (Calls{"MoveObject 0 10 0"}));
  root.RemoveChild(&objects, true);
}

TEST_F(ResizableClipTest, ArchiveClipsHaveNoHandles) {
  view.GetContext().SetDocumentArranger(false);
  CAudioClipItem* clip = Insert(0, 0.0, 4.0, 0.0);
  EXPECT_FALSE(clip->HasHandles());
  EXPECT_TRUE(clip->m_children.empty());
}

TEST(ResizableClipKinds, EachClassMakesItsKindWithItsTip) {
  const struct {
    CClipItem* clip;
    int32_t kind;
    std::string tip;
  } cases[] = {{new CAudioClipItem, 1, "AudioClip"}, {new CSkywallClipItem, 4, "Skywall"},
               {new CSkyboxClipItem, 4, "Skybox"},   {new CFluidsClipItem, 4, "AniFluids"},
               {new C3DSClipItem, 2, "3DSClip"},     {new CStarsClipItem, 2, "StarsClip"}};
  for (const auto& c : cases) {
    std::unique_ptr<CClipItem> clip(c.clip);
    std::unique_ptr<CArrangeItem> made(clip->CreateNew());
    quillet::ZVGUID a, b;
    clip->GetGUID(a);
    made->GetGUID(b);
    EXPECT_EQ(a, b) << c.tip;
    EXPECT_EQ(made->GetTypeFlags(), c.kind) << c.tip;
    EXPECT_EQ(made->GetAcceptMask(), c.kind << 8) << c.tip;
    EXPECT_EQ(clip->GetQuickTipKey(), c.tip);
  }
}

}  // namespace
}  // namespace plivor
