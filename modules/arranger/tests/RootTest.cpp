// The root's reports to the document controller: a click selects and
// reports the selection, the mouse callbacks get the hit pair, a batch of
// inserted objects becomes the selection, the right button copies and asks
// for a context menu, and the archive view tells the host where the mouse
// was let go without writing a picture of a clip not wholly in view.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "ArrangerSupport.h"
#include "RecordingController.h"
#include "arranger/items/ClipItems.h"
#include "arranger/items/DragGroup.h"
#include "arranger/items/TrackItems.h"
#include "arranger/view/ArrangerView.h"

namespace plivor {
namespace {

using Calls = std::vector<std::string>;

// A clip stand-in: selectable, with its body as its rect.
class TestClip : public CArrangeItem {
 public:
  bool IsBackground() override { return false; }
  bool IsSelectable() override { return true; }
  void Select() override { m_selected = true; }
  void Deselect() override { m_selected = false; }
  bool IsSelected() override { return m_selected; }
  bool GetBodyRect(CGLRect& body) override {
    body = m_rect;
    return true;
  }
  bool OnContextMenu(Float2 point) override {
    const quillet::ArrangerObjectPair pair = GetDocPair();
    GetContext()->m_root->ContextClick(quillet::GUID_AudioClip, &pair);
    return true;
  }
  bool m_selected = false;
};

std::vector<const quillet::ArrangerObjectPair*> g_hits;
extern "C" void KeepHit(const quillet::ArrangerObjectPair* pair) { g_hits.push_back(pair); }

class RootTest : public ::testing::Test {
 protected:
  RootTest() {
    root.SetController(&controller);
    root.SetLeftClickCallback(&KeepHit);
    root.SetRightClickCallback(&KeepHit);
    clip.SetContext(&view.GetContext());
    clip.SetOwner(&document);
    clip.Create(4, 0, 8, 2, &root, -1, false);
    root.GatherChildrenInRect(CGLRect(0, 0, 40, 10));
    g_hits.clear();
  }
  ~RootTest() override { root.RemoveChild(&clip, true); }

  CArrangerView view{nullptr};
  CArrangerRoot& root = view.GetRoot();
  test::RecordingController controller;
  TestClip clip;
  int document = 0;
};

TEST_F(RootTest, ClickSelectsAndReportsTheSelectionAndTheHitPair) {
  root.OnMouseDown(5, 1, 0);
  root.OnMouseUp(5, 1, 0);
  EXPECT_EQ(controller.calls, (Calls{"ClearSelection", "AddToSelection"}));
  ASSERT_EQ(controller.pairs.size(), 1u);
  EXPECT_EQ(controller.pairs[0].object, &document);
  EXPECT_EQ(controller.pairs[0].track, nullptr);
  ASSERT_EQ(g_hits.size(), 1u);
  ASSERT_NE(g_hits[0], nullptr);
  EXPECT_EQ(g_hits[0]->object, &document);

  // Empty space: the selection empties, the callback gets null.
  controller.calls.clear();
  root.OnMouseDown(20, 5, 0);
  root.OnMouseUp(20, 5, 0);
  EXPECT_EQ(controller.calls, (Calls{"ClearSelection"}));
  EXPECT_EQ(g_hits.back(), nullptr);
}

TEST_F(RootTest, BatchOfInsertedTracksBecomesTheSelection) {
  // Closing a batch never opened: only the selection's emptying goes.
  root.MarkFollowingObjects(false);
  EXPECT_EQ(controller.calls, (Calls{"ClearSelection"}));

  CAudioTrackItem track;
  int trackDocument = 0;
  track.SetOwner(&trackDocument);
  controller.calls.clear();
  root.MarkFollowingObjects(true);
  void* handle = view.InsertTop(&track, -1);
  root.MarkFollowingObjects(false);
  EXPECT_EQ(controller.calls, (Calls{"ClearSelection", "AddToSelection"}));
  EXPECT_EQ(controller.pairs.back().object, &trackDocument);
  EXPECT_EQ(CArrangerRoot::OpenBatch(), nullptr);
  view.RemoveTop(handle);
  EXPECT_EQ(view.GetTopCount(), 0);
}

TEST_F(RootTest, DropHandsTheDragGroupsListsToTheControllerInOneCall) {
  ASSERT_NE(dynamic_cast<CArrangerDragGroup*>(root.GetGroup()), nullptr);
  root.OnDropped();
  // The redraw it asks for commits the time bar's loop; the selection then
  // becomes what the document inserted (nothing here).
  EXPECT_EQ(controller.calls,
            (Calls{"ShowNumber 0", "MoveAndCopyObjects 0 0", "SetLoop 0 0", "ClearSelection"}));
}

TEST_F(RootTest, ClipPreviewsOnDoubleClickAndAsksForItsContextMenu) {
  CDrumClipItem drum;
  drum.SetContext(&view.GetContext());
  drum.Create(20, 0, 24, 2, &root, -1, false);
  drum.OnDoubleClick(21, 1);
  EXPECT_TRUE(drum.OnContextMenu({21, 1}));
  EXPECT_EQ(controller.calls, (Calls{"PreviewObject", "ContextClick"}));
  root.RemoveChild(&drum, true);
}

TEST_F(RootTest, RightClickSelectsLikeACopyingPressAndAsksForTheMenu) {
  view.Resize(0, 0);
  root.OnRightMouseDown(5, 1, 0);
  EXPECT_EQ(root.m_pressFlags & MouseFlag::Copy, MouseFlag::Copy);
  EXPECT_TRUE(root.OnRightButtonUp(5, 1, 0));
  EXPECT_EQ(controller.calls, (Calls{"ClearSelection", "AddToSelection", "ContextClick"}));
  EXPECT_EQ(g_hits.size(), 1u);
  // Not on a selectable node: neither selection nor menu of a clip.
  controller.calls.clear();
  root.OnRightMouseDown(20, 5, 0);
  root.OnRightButtonUp(20, 5, 0);
  EXPECT_EQ(controller.calls, Calls{});
}

TEST_F(RootTest, ArchiveWritesNoPictureOfAClipPartlyOutOfView) {
  // (The release's archive drop, which asks the window system for the
  // cursor, is in the GL tests.)
  test::BaseFolder folder;
  view.SetArchive(true);
  // The clip reaches past the visible rect's right edge.
  root.GatherChildrenInRect(CGLRect(0, 0, 6, 10));
  root.OnMouseDown(5, 1, 0);
  EXPECT_EQ(controller.calls, (Calls{"ClearSelection", "AddToSelection"}));
  EXPECT_FALSE(root.GrabClipPicture(5, 1));
  EXPECT_TRUE(controller.drags.empty());
  EXPECT_EQ(root.ClipFilePath(), folder.Path("ArrangerConstants/Runtime/Clip.raw"));
  EXPECT_FALSE(std::filesystem::exists(root.ClipFilePath()));
  // The main program's Windows-style name lies in the runtime folder once,
  // as does a bare name.
  const std::pair<const char*, const char*> names[] = {
      {"ArrangerConstants\\Runtime\\clip.raw", "ArrangerConstants/Runtime/clip.raw"},
      {"arrangerconstants/RUNTIME/a.raw", "arrangerconstants/RUNTIME/a.raw"},
      {"b.raw", "ArrangerConstants/Runtime/b.raw"},
      {"Runtime\\c.raw", "ArrangerConstants/Runtime/Runtime/c.raw"}};
  for (const auto& [name, path] : names) {
    root.SetClipFileName(name);
    EXPECT_EQ(root.ClipFilePath(), folder.Path(path)) << name;
  }
  // A name that would leave the runtime folder is refused.
  root.GatherChildrenInRect(CGLRect(0, 0, 40, 10));
  root.SetClipFileName("../../Clip.raw");
  EXPECT_FALSE(root.GrabClipPicture(5, 1));
  EXPECT_TRUE(controller.drags.empty());
  root.SetDragPending(false);
}

}  // namespace
}  // namespace plivor
