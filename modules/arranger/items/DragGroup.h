// The arranger's selection group. The document owns the clips, so a drag
// never takes them out of their lanes: moved clips hide while ghosts follow
// the mouse, and the drop is resolved into two lists of records (clips moved
// or removed, clips copied) that the root hands to the document controller.
#pragma once

#include <map>

#include "gltoolkit/nodes/GLRoot.h"
#include "interfaces/ArrangerRecords.h"

namespace plivor {

class CArrangerDragGroup : public CGLSelectionGroup {
 public:
  // What becomes of a clip at the drop (a clip dropped where no lane takes
  // it keeps its place: nothing is recorded for it).
  enum DropState { kRemoved = 1, kCopied = 2, kMoved = 3, kOverwritten = 4 };
  struct DropEntry {
    DropState state = kRemoved;
    CGLNode* target = nullptr;  // the lane it lands on
    float position = 0.0f;      // its new left edge
  };
  using StateMap = std::map<CGLNode*, DropEntry>;

  // Each dragged clip drawn at the offset: its full look over a lane that
  // takes it, dim elsewhere.
  void DrawDragged(const CGLRect& visible) override;
  // No copies of nodes: the document makes them.
  void CopySelection() override {}
  void Drop() override { CommitDrop(); }
  void StartDrag(bool move) override;
  void OnDragOffsetChanged() override {}
  // The group's rect at the snapped offset.
  CGLRect GetDragRect() override;

  // Moved clips disappear from their lanes while dragged; copied ones stay.
  virtual void PrepareDragged(bool move);
  void CommitDrop();
  // Decides for every dragged clip and every clip it lands on.
  void ResolveDrop(StateMap& states, const NodeList& dragged, bool copy, Float2 offset);
  void BuildDropLists(StateMap& states);

  const quillet::ArrangerDropList& GetMoved() const { return m_moved; }
  const quillet::ArrangerDropList& GetCopied() const { return m_copied; }
  bool IsCopying() const { return m_copy; }

  // A dropped clip replaces the clip that starts within 0.95 of this of its
  // new left edge.
  float m_minDistance = 0.75f;

 private:
  // The node the drop targets are searched from: the root the group serves.
  CGLNode* SearchStart() { return m_parent ? m_parent : GetRoot(); }

  NodeList m_dragged;
  quillet::ArrangerDropList m_copied;
  quillet::ArrangerDropList m_moved;
  bool m_copy = false;
};

}  // namespace plivor
