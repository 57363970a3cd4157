/*
 * Starts, draws and drops a group of dragged clips. StartDrag records the children in m_dragged
 * and hides the originals when they are moved, while copies leave them visible. During the drag,
 * each child near the view draws its allowed or refused ghost depending on whether a lane takes
 * it. CommitDrop resolves a target lane for each dragged clip, together with the clips it would
 * overlap, into a state map. BuildDropLists then turns that map into copied and moved drop
 * records, so it needs StartDrag to have filled m_dragged first.
 */
#include "arranger/items/DragGroup.h"

#include <GL/gl.h>

#include <algorithm>

#include "arranger/items/ArrangeItem.h"
#include "gltoolkit/GLState.h"

namespace plivor {

void CArrangerDragGroup::StartDrag(bool move) {
  m_dragged.clear();
  PrepareDragged(move);
  m_copy = !move;
  ChildrenBounds();
}

void CArrangerDragGroup::PrepareDragged(bool move) {
  for (CGLNode* clip : m_children) {
    clip->m_visible = !move;
    m_dragged.push_back(clip);
  }
}

CGLRect CArrangerDragGroup::GetDragRect() {
  CGLRect r = m_rect;
  // The drag rectangle follows the snapped offset, not the raw mouse movement.
  const Float2 offset = SnappedOffset();
  r.Offset(offset[0], offset[1]);
  return r;
}

void CArrangerDragGroup::DrawDragged(const CGLRect& visible) {
  for (CGLNode* clip : m_children) {
    // Children outside the visible rectangle are not drawn at all.
    if (!clip->Intersects(visible)) continue;
    CGLNode* target = nullptr;
    if (FindTarget(clip, target))
      clip->DrawDropAllowed();
    else
      clip->DrawDropRefused();
  }
}

void CArrangerDragGroup::CommitDrop() {
  m_copied.clear();
  m_moved.clear();
  if (m_copy) TellDeselected();
  StateMap states;
  ResolveDrop(states, m_dragged, m_copy, SnappedOffset());
  BuildDropLists(states);
}

void CArrangerDragGroup::ResolveDrop(StateMap& states, const NodeList& dragged, bool copy,
                                     Float2 offset) {
  const bool move = !copy;
  for (CGLNode* clip : dragged) {
    clip->m_visible = true;
    const Float2 anchor = clip->GetDragAnchor();
    CGLNode* target = nullptr;
    clip->FindTargetAt(SearchStart(), anchor[0] + offset[0], anchor[1] + offset[1], target);
    // A drop where no lane takes the clip is refused: a moved clip stays
    // where it was (a drag never deletes), a copy is not made.
    if (!target) continue;
    // The overlap window spans 0.95 of the minimum distance on each side of the new left edge.
    // Example: a distance of 1 at x = 10 covers 9.05 to 10.95.
    const float x = clip->m_rect.x0 + offset[0];
    const float g = m_minDistance * 0.95f;
    NodeList overlapped;
    target->CollectChildrenInXRange(x - g, x + g, overlapped);

    auto found = states.find(clip);
    if (found == states.end()) {
      states[clip] = {move ? kMoved : kCopied, target, x};
    } else {
      DropEntry& entry = found->second;
      // A clip that an earlier dragged clip had marked as overwritten becomes moved again when it
      // is itself dropped.
      if (move || entry.state == kOverwritten) entry.state = kMoved;
      entry.target = target;
      entry.position = x;
    }
    // During a move, a clip that lands near its own old place finds itself here and stays moved.
    // Another clip that is not moved or removed becomes overwritten. During a copy, a copied entry
    // in the window becomes moved.
    for (CGLNode* other : overlapped) {
      auto it = states.find(other);
      if (it == states.end()) {
        states[other] = {kOverwritten, nullptr, 0.0f};
      } else if (move && it->second.state != kMoved && it->second.state != kRemoved) {
        it->second.state = kOverwritten;
      } else if (!move && it->second.state == kCopied) {
        it->second.state = kMoved;
      }
    }
  }
}

namespace {

void* DocObjectOf(CGLNode* node) {
  auto* item = dynamic_cast<CArrangeItem*>(node);
  return item ? item->GetDocObject() : nullptr;
}

}  // namespace

void CArrangerDragGroup::BuildDropLists(StateMap& states) {
  for (auto& [clip, entry] : states) {
    // Each touched clip's lane refreshes again.
    if (clip->m_parent) clip->m_parent->RequestRefresh(true, 0);
    auto* item = dynamic_cast<CArrangeItem*>(clip);
    quillet::ArrangerDropRecord record;
    record.object = DocObjectOf(clip);
    record.fromTrack = item ? DocObjectOf(item->GetParent()) : nullptr;
    // The lane answers its track's document object.
    record.toTrack = DocObjectOf(entry.target);
    record.position = entry.position;
    // A removed or overwritten clip gets no target and position 0. It also leaves the group and is
    // deselected if it was a member.
    if (entry.state == kRemoved || entry.state == kOverwritten) {
      record.toTrack = nullptr;
      record.position = 0.0;
      auto it = std::find(m_children.begin(), m_children.end(), clip);
      if (it != m_children.end()) {
        m_children.erase(it);
        clip->Deselect();
      }
    }
    (entry.state == kCopied ? m_copied : m_moved).push_back(record);
  }
}

}  // namespace plivor
